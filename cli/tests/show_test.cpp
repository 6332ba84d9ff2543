// pellum show: what each event is called, and the listing of a small file.
#include "cli/show.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/exit_status.h"
#include "smf/block.h"
#include "tests/support/hex.h"

namespace {

using testing_support::Hex;

TEST(DescribeEvent, NamesEveryKindOfEvent) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  const Case cases[] = {
      {"80 3C 40", "Note Off 60 velocity 64 ch 1"},
      {"9F 3C 64", "Note On 60 velocity 100 ch 16"},
      {"A2 3C 10", "Key Pressure 60 = 16 ch 3"},
      {"B0 07 64", "Control Change 7 = 100 ch 1 (Volume)"},
      {"B9 63 01", "Control Change 99 = 1 ch 10 (NRPN MSB)"},
      {"B0 66 01", "Control Change 102 = 1 ch 1"},
      {"C3 05", "Program Change 5 ch 4"},
      {"D0 7F", "Channel Pressure 127 ch 1"},
      {"E0 00 40", "Pitch Bend 8192 ch 1"},
      {"E0 7F 7F", "Pitch Bend 16383 ch 1"},
      {"F0 05 7E 7F 09 01 F7", "System Exclusive, 5 bytes (GM System On)"},
      {"F0 08 43 10 4C 00 00 7E 00 F7", "System Exclusive, 8 bytes (VQ System On)"},
      {"F0 09 43 10 4C 02 01 00 02 00 F7",
       "System Exclusive, 9 bytes (VQ Parameter Change 02 01 00 = 02 00)"},
      {"F0 08 43 15 4C 08 03 04 7F F7",
       "System Exclusive, 8 bytes (VQ Parameter Change 08 03 04 = 7F)"},
      {"F0 0B 43 00 4C 00 01 08 00 0B 50 1C F7",
       "System Exclusive, 11 bytes (VQ Bulk Dump 08 00 0B, 1 data byte)"},
      {"F0 07 7F 7F 04 01 64 64 F7", "System Exclusive, 7 bytes (Master Volume 100)"},
      {"F0 06 43 10 4C 00 00 F7", "System Exclusive, 6 bytes"},
      {"F0 0B 43 10 4C 00 00 7E 00 F7 00 00 00", "System Exclusive, 11 bytes"},
      {"F7 02 01 F7", "System Exclusive (continued or escaped), 2 bytes"},
      {"FF 2F 00", "End of Track"},
      {"FF 51 03 07 A1 20", "Tempo 120 bpm (500000 us per quarter note)"},
      {"FF 51 03 09 27 C0", "Tempo 100 bpm (600000 us per quarter note)"},
      {"FF 58 04 04 02 18 08", "Time Signature 4/4, 24 clocks per click, 8 32nds per quarter"},
      {"FF 58 04 06 03 24 08", "Time Signature 6/8, 36 clocks per click, 8 32nds per quarter"},
      {"FF 59 02 FE 01", "Key Signature 2 flats minor"},
      {"FF 59 02 01 00", "Key Signature 1 sharp major"},
      {"FF 03 05 50 69 61 6E 6F", "Track Name \"Piano\""},
      {"FF 01 03 41 0A 22", "Text \"A\\x0A\\x22\""},
      {"FF 21 01 02", "Port 2"},
      {"FF 7F 03 43 7B 00", "Sequencer Specific, 3 bytes"},
      {"FF 60 01 00", "Meta Event 60, 1 byte"},
      // Damaged events say what they can and never read past their bytes.
      {"FF 51 02 07 A1", "Tempo, 2 bytes"},
      {"FF 03 7F 41", "Track Name \"A\""},
      {"FF 58 81", "Time Signature, 0 bytes"},
      {"F0 83 00", "System Exclusive, 0 bytes"},
      {"FF", "System Message"},
      {"B0 07", "Control Change 7 = 0 ch 1 (Volume)"},
  };
  for (const Case& c : cases) {
    const auto bytes = Hex(c.bytes);
    EXPECT_EQ(cli::DescribeEvent(bytes), c.text) << c.bytes;
  }
}

TEST(RunShow, ListsTheHeaderAndEachEventAtItsAbsoluteTick) {
  const auto bytes = Hex(R"(
    4D 54 68 64 00 00 00 06  00 00 00 01 01 E0      # MThd format 0, 1 track, 480
    4D 54 72 6B 00 00 00 24                         # MTrk, 36 bytes
    00 FF 51 03 07 A1 20                            # tick 0: tempo
    83 60 B0 07 64                                  # tick 480: volume
    02 0A 40                                        # tick 482: running status, pan
    00 F0 0E 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D F7  # tick 482: 14 data bytes
    00 FF 2F 00                                     # tick 482: end
  )");
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("pellum-show-" + std::to_string(::getpid()) + ".mid"))
                               .string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::ostringstream out, errors;
  EXPECT_EQ(cli::RunShow({path}, out, errors), cli::kExitOk);
  std::filesystem::remove(path);
  EXPECT_EQ(errors.str(), "");
  const std::string expected =
      path +
      ": format 0, 1 track, division 480 ticks per quarter note\n"
      "Track 1: 5 events\n"
      "         0  FF 51 03 07 A1 20                     Tempo 120 bpm (500000 us per quarter "
      "note)\n"
      "       480  B0 07 64                              Control Change 7 = 100 ch 1 (Volume)\n"
      "       482  B0 0A 40                              Control Change 10 = 64 ch 1 (Pan)\n"
      "       482  F0 0E 01 02 03 04 05 06 07 08 09 0A   System Exclusive, 14 bytes\n"
      "            0B 0C 0D F7\n"
      "       482  FF 2F 00                              End of Track\n";
  EXPECT_EQ(out.str(), expected);
}

// The listing of a file of the given bytes.
std::string Shown(const std::vector<std::uint8_t>& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("pellum-show-" + std::to_string(::getpid()) + "-many.mid"))
                               .string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::ostringstream out, errors;
  EXPECT_EQ(cli::RunShow({path}, out, errors), cli::kExitOk);
  std::filesystem::remove(path);
  EXPECT_EQ(errors.str(), "");
  const std::string text = out.str();
  return text.substr(text.find(':'));  // without the path
}

TEST(RunShow, ListsEveryTrackTheHeaderCounts) {
  // 24 tracks, each a program change of its own number: every one is listed.
  auto header = [](const char* count) {
    return Hex(std::string("4D 54 68 64 00 00 00 06 00 01 ") + count + " 01 E0");
  };
  std::vector<std::uint8_t> bytes = header("00 18");
  for (int i = 0; i < 24; ++i) {
    auto chunk = Hex("4D 54 72 6B 00 00 00 07 00 C0 00 00 FF 2F 00");
    chunk[10] = static_cast<std::uint8_t>(i);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  const std::string all = Shown(bytes);
  EXPECT_NE(all.find(": format 1, 24 tracks,"), std::string::npos) << all;
  for (int i = 0; i < 24; ++i) {
    EXPECT_NE(all.find("Track " + std::to_string(i + 1) + ": 2 events\n         0  C0 " +
                       testing_support::ToHex({static_cast<std::uint8_t>(i)})),
              std::string::npos)
        << i;
  }
  EXPECT_EQ(all.find("not in the file"), std::string::npos);

  // A header that claims more than the file holds: one line for the one missing, one for many.
  bytes = header("00 02");
  const auto one = Hex("4D 54 72 6B 00 00 00 04 00 FF 2F 00");
  bytes.insert(bytes.end(), one.begin(), one.end());
  EXPECT_NE(Shown(bytes).find("\nTrack 2: not in the file\n"), std::string::npos);
  bytes = header("FF FF");
  bytes.insert(bytes.end(), one.begin(), one.end());
  const std::string claimed = Shown(bytes);
  EXPECT_NE(claimed.find(": format 1, 65535 tracks,"), std::string::npos) << claimed;
  EXPECT_NE(claimed.find("\nTrack 1: 1 event\n"), std::string::npos) << claimed;
  EXPECT_NE(claimed.find("\nTracks 2 to 65535: not in the file\n"), std::string::npos) << claimed;
}

TEST(RunShow, RefusesWhatIsNotAMidiFile) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("pellum-show-" + std::to_string(::getpid()) + ".txt"))
                               .string();
  std::ofstream(path) << "just some text, no chunks at all\n";
  std::ostringstream out, errors;
  EXPECT_EQ(cli::RunShow({path}, out, errors), cli::kExitNothingFound);
  std::filesystem::remove(path);
  EXPECT_EQ(errors.str(),
            "pellum: " + path + " is not a Standard MIDI File: it has no MThd header chunk\n");
}

}  // namespace
