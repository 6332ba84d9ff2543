// pellum show: the listing of a small file (what each event is called: state/event_words).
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

// The whole text is compared at once, so a change of a single space in a column fails the test.
TEST(RunShow, ListsTheHeaderAndEachEventAtItsAbsoluteTick) {
  // The delta 83 60 is 3 * 128 + 96 = 480, and the next delta, 2, has to be added to it to give
  // tick 482. The pan event has no status byte and takes B0 from the volume event before it.
  const auto bytes = Hex(R"(
    4D 54 68 64 00 00 00 06  00 00 00 01 01 E0      # MThd format 0, 1 track, 480
    4D 54 72 6B 00 00 00 24                         # MTrk, 36 bytes
    00 FF 51 03 07 A1 20                            # tick 0: tempo
    83 60 B0 07 64                                  # tick 480: volume
    02 0A 40                                        # tick 482: running status, pan
    00 F0 0E 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D F7  # tick 482: 14 data bytes
    00 FF 2F 00                                     # tick 482: end
  )");
  // The process id keeps test processes that run at the same time from sharing a file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("pellum-show-" + std::to_string(::getpid()) + ".mid"))
                               .string();
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before RunShow opens the file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::ostringstream out, errors;
  // EXPECT, unlike ASSERT, lets a failed test go on and remove its file.
  EXPECT_EQ(cli::RunShow({path}, out, errors), cli::kExitOk);
  std::filesystem::remove(path);
  EXPECT_EQ(errors.str(), "");
  // The tempo bytes 07 A1 20 are 500000, and 60000000 / 500000 = 120 bpm. Pan is listed with the
  // status B0 that the file leaves out. The exclusive event breaks after 12 bytes, and its count
  // of 14 takes in the F7 but not the F0 or the length byte.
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
  // The cut is at the first colon, so the temporary folder's path must not hold one. With no colon
  // at all, substr throws and the test fails.
  return text.substr(text.find(':'));  // without the path
}

TEST(RunShow, ListsEveryTrackTheHeaderCounts) {
  // 24 tracks, each a program change of its own number: every one is listed.
  auto header = [](const char* count) {
    return Hex(std::string("4D 54 68 64 00 00 00 06 00 01 ") + count + " 01 E0");
  };
  std::vector<std::uint8_t> bytes = header("00 18");
  for (int i = 0; i < 24; ++i) {
    // Eight bytes of chunk header, the delta and the status C0 come first, which puts the program
    // number at index 10.
    auto chunk = Hex("4D 54 72 6B 00 00 00 07 00 C0 00 00 FF 2F 00");
    chunk[10] = static_cast<std::uint8_t>(i);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  const std::string all = Shown(bytes);
  EXPECT_NE(all.find(": format 1, 24 tracks,"), std::string::npos) << all;
  for (int i = 0; i < 24; ++i) {
    // Tracks are listed from 1 while the programs run from 0: track 24 must show C0 17.
    EXPECT_NE(all.find("Track " + std::to_string(i + 1) + ": 2 events\n         0  C0 " +
                       testing_support::ToHex({static_cast<std::uint8_t>(i)})),
              std::string::npos)
        << i;
  }
  EXPECT_EQ(all.find("not in the file"), std::string::npos);

  // A header that claims more than the file holds: one line for the one missing, one for many.
  bytes = header("00 02");
  // The smallest track there is: an End of Track and nothing before it.
  const auto one = Hex("4D 54 72 6B 00 00 00 04 00 FF 2F 00");
  bytes.insert(bytes.end(), one.begin(), one.end());
  EXPECT_NE(Shown(bytes).find("\nTrack 2: not in the file\n"), std::string::npos);
  // FF FF is the highest count the two-byte field can hold. The 65534 tracks that are absent must
  // share one line.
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
  // The reason goes to the error stream and names the path as it was given.
  EXPECT_EQ(errors.str(),
            "pellum: " + path + " is not a Standard MIDI File: it has no MThd header chunk\n");
}

}  // namespace
