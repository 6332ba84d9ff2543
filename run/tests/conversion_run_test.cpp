// The whole conversion run, from the chosen input file to the written output file.
#include "run/conversion_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "smf/smf_file.h"
#include "tests/support/hex.h"
#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/smf_writer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Hex;
using testing_support::ToHex;
using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

// Answers the dialogs from a script and records what the run showed.
class ScriptedUi : public RunUi {
 public:
  std::string input;   // empty: the open dialog is cancelled
  std::string output;  // empty: the save dialog is cancelled
  Strings shown;       // what the user saw, in order

  // A cancelled dialog is recorded too, so the list shows that it was offered even when nothing
  // was chosen.
  void ChooseInputFile(FileChoice& choice) override {
    choice.ok = input.empty() ? 0 : 1;
    choice.path = input;
    shown.push_back("open dialog");
  }
  void ChooseOutputFile(FileChoice& choice) override {
    choice.ok = output.empty() ? 0 : 1;
    choice.path = output;
    shown.push_back("save dialog");
  }
  void ShowProgress(std::string_view name) override {
    shown.push_back("progress: " + std::string(name));
  }
  void HideProgress() override { shown.push_back("progress closed"); }
  void ShowMessage(std::string_view text, std::string_view caption) override {
    shown.push_back(std::string(caption) + ": " + std::string(text));
  }
  // Only the path is kept; tests that care about the kind of failure read its status from the
  // report.
  void ShowFileError(const platform::FileResult& failure) override {
    shown.push_back("file error: " + failure.path);
  }
};

// The defaults, format 1 and 480 ticks a quarter note, are what a test gets unless the input's
// header is its subject.
dumpgen::SmfSpec Spec(std::vector<dumpgen::Track> tracks, std::uint16_t format = 1,
                      std::uint16_t division = 480) {
  dumpgen::SmfSpec spec;
  spec.format = format;
  spec.division = division;
  spec.tracks = std::move(tracks);
  return spec;
}

Bytes Bulk(std::uint32_t address, const Bytes& data) {
  return dumpgen::BulkBlock(0, address, data);
}

// A track holding a master volume change.
dumpgen::Track DumpTrack() { return {{{0, Bulk(0x000004, {0x64})}}}; }
// A note of 240 ticks and a tempo of 0x07A120 = 500000 microseconds a quarter note, but no bulk
// block: a run has to pass over this track.
dumpgen::Track NoteTrack() {
  return {{{0, Hex("90 3C 40")}, {240, Hex("80 3C 00")}, {0, Hex("FF 51 03 07 A1 20")}}};
}

class ConversionRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() /
             ("pellum-run-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // The stream is a temporary, so the file is flushed and closed at the end of that statement,
  // before a run opens it. A second call with the same name replaces the file.
  std::string WriteInput(const dumpgen::SmfSpec& spec, const char* name = "SONG.MID") {
    const Bytes bytes = dumpgen::BuildSmf(spec);
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  static Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // An empty `output` means out.mid in the test's folder, so a cancelled save dialog cannot be
  // scripted through here; tests of that set `ui` themselves. Each call makes a new run, while
  // `ui.shown` goes on growing from call to call.
  RunReport Convert(const std::string& input, std::string output = "") {
    ui.input = input;
    ui.output = output.empty() ? (folder / "out.mid").string() : output;
    ConversionRun run(ui, preferences);
    const RunReport report = run.Run();
    // Checked after every outcome, so the runs that fail or find no dump must give their blocks
    // back as well.
    EXPECT_EQ(run.Context().blocks.inUseCount, 0) << "the run frees every block";
    return report;
  }

  // Set these before calling Convert, which hands them to the run it makes.
  Preferences preferences;
  fs::path folder;
  ScriptedUi ui;
};

// The output file as hex, chunk by chunk.
Strings Chunks(const Bytes& file) {
  // Walks the file by the lengths the chunks declare: a header chunk of length 6 takes 8 + 6 = 14
  // bytes, so the next chunk starts at 14. A wrong length in the output therefore shows up as
  // wrongly split strings.
  Strings chunks;
  for (std::size_t at = 0; at + 8 <= file.size();) {
    const std::size_t length =
        (file[at + 4] << 24) | (file[at + 5] << 16) | (file[at + 6] << 8) | file[at + 7];
    // A chunk that declares more than the file holds is cut at the end of the file instead of read
    // past it.
    chunks.push_back(
        ToHex(Bytes(file.begin() + static_cast<long>(at),
                    file.begin() + static_cast<long>(std::min(file.size(), at + 8 + length)))));
    at += 8 + length;
  }
  return chunks;
}

// The dump is in the second track, so the first must be searched and left behind. The progress
// window has to close before the save dialog opens.
TEST_F(ConversionRunTest, Format0OutputHoldsTheWholeSetup) {
  const std::string input = WriteInput(Spec({NoteTrack(), DumpTrack()}));
  const RunReport report = Convert(input);
  ASSERT_EQ(report.outcome, RunReport::Outcome::Written);
  EXPECT_EQ(ui.shown,
            (Strings{"open dialog", "progress: SONG.MID", "progress closed", "save dialog"}));
  // Times are deltas in variable-length form: 83 60 is 3 * 128 + 96 = 480, and 78 adds 120 to
  // reach 600. The track length 0x31 = 49 counts all the bytes after it, the end of track
  // included.
  EXPECT_EQ(Chunks(ReadBytes(folder / "out.mid")),
            (Strings{"4D 54 68 64 00 00 00 06 00 00 00 01 01 E0",
                     "4D 54 72 6B 00 00 00 31 "
                     "00 FF 58 04 04 02 18 08 "              // time signature
                     "00 FF 51 03 07 A1 20 "                 // tempo
                     "00 F0 05 7E 7F 09 01 F7 "              // GM System On
                     "83 60 F0 08 43 10 4C 00 00 7E 00 F7 "  // VQ System On at 480
                     "78 F0 07 7F 7F 04 01 64 64 F7 "        // master volume at 600
                     "00 FF 2F 00"}));
  EXPECT_EQ(report.format, 0);
  EXPECT_EQ(report.trackCount, 1);
  // Time signature, tempo, the two System On messages and the master volume; the end of track is
  // not counted.
  EXPECT_EQ(report.setupEvents, 5u);
}

// The input has format 0 and 96 ticks a quarter note, yet the output has format 1 and 01 E0 = 480:
// neither is taken over from the input.
TEST_F(ConversionRunTest, Format1OutputHasAConductorTrackFirst) {
  preferences.outputSMFFormat = 1;
  const std::string input = WriteInput(Spec({DumpTrack()}, 0, 96));
  ASSERT_EQ(Convert(input).outcome, RunReport::Outcome::Written);
  // The same five events as in format 0, split over two tracks. The lengths 0x13 + 0x22 = 53 are 4
  // more than the 49 of the single track, because each track needs an end of track of its own.
  EXPECT_EQ(
      Chunks(ReadBytes(folder / "out.mid")),
      (Strings{"4D 54 68 64 00 00 00 06 00 01 00 02 01 E0",
               "4D 54 72 6B 00 00 00 13 00 FF 58 04 04 02 18 08 00 FF 51 03 07 A1 20 00 FF 2F 00",
               "4D 54 72 6B 00 00 00 22 00 F0 05 7E 7F 09 01 F7 83 60 F0 08 43 10 4C 00 00 7E 00 "
               "F7 78 F0 07 7F 7F 04 01 64 64 F7 00 FF 2F 00"}));
}

TEST_F(ConversionRunTest, OnlyTheFirstTrackWithADumpIsConverted) {
  // The value 10 occurs in this dump alone, so finding it in the output would prove that the last
  // track was read. The other dumps hold 64.
  dumpgen::Track second = {{{0, Bulk(0x000004, {0x10})}}};
  dumpgen::Track late = DumpTrack();
  late.events.insert(late.events.begin(), {0, Hex("FF 2F 00")});  // events after the end
  const std::string input = WriteInput(Spec({NoteTrack(), late, NoteTrack(), DumpTrack(), second}));
  ASSERT_EQ(Convert(input).outcome, RunReport::Outcome::Written);
  const Bytes out = ReadBytes(folder / "out.mid");
  const std::string text = ToHex(out);
  EXPECT_NE(text.find("F0 07 7F 7F 04 01 64 64 F7"), std::string::npos) << "track 3's dump";
  EXPECT_EQ(text.find("04 01 10 10"), std::string::npos) << "track 4 is never read";
}

TEST_F(ConversionRunTest, NoDumpShowsTheMessageAndWritesNothing) {
  const std::string input = WriteInput(Spec({NoteTrack(), NoteTrack()}), "plain.mid");
  const RunReport report = Convert(input);
  EXPECT_EQ(report.outcome, RunReport::Outcome::NoBulkData);
  // "Convert" is the caption; the rest is the message, with the file's name without its folder.
  EXPECT_EQ(ui.shown.back(), "Convert: No VQ Bulk data found.\n  plain.mid");
  EXPECT_EQ(std::count(ui.shown.begin(), ui.shown.end(), "save dialog"), 0);
  EXPECT_FALSE(fs::exists(folder / "out.mid"));
}

// One run object is used for both halves, so a run cancelled at the first dialog must leave it fit
// to run again.
TEST_F(ConversionRunTest, CancelledDialogsWriteNothing) {
  ui.input.clear();
  ConversionRun run(ui, preferences);
  EXPECT_EQ(run.Run().outcome, RunReport::Outcome::InputCancelled);
  // The list ends with the open dialog: no progress window and no message follow a cancelled
  // choice.
  EXPECT_EQ(ui.shown, (Strings{"open dialog"}));

  ui.shown.clear();
  ui.input = WriteInput(Spec({DumpTrack()}));
  ui.output.clear();
  EXPECT_EQ(run.Run().outcome, RunReport::Outcome::OutputCancelled);
  EXPECT_EQ(ui.shown.back(), "save dialog");
  EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "SONG.MID");
  // The input is the only entry left, so a cancelled save leaves no empty or temporary file behind
  // either.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(ConversionRunTest, UnreadableInputAndUnwritableOutputAreReported) {
  RunReport report = Convert((folder / "missing.mid").string());
  EXPECT_EQ(report.outcome, RunReport::Outcome::ReadFailed);
  EXPECT_EQ(report.failure.status, platform::FileStatus::CannotOpen);
  EXPECT_EQ(ui.shown.back(), "file error: " + (folder / "missing.mid").string());

  const std::string input = WriteInput(Spec({DumpTrack()}));
  // A folder that does not exist makes the write fail whatever rights the user running the test
  // has.
  report = Convert(input, (folder / "no folder" / "out.mid").string());
  EXPECT_EQ(report.outcome, RunReport::Outcome::WriteFailed);
  EXPECT_EQ(report.failure.status, platform::FileStatus::CannotWrite);
}

// A user interface that offers the save dialog again after a failed write: the set-up is kept
// and written to the next choice; cancelling then ends the run as the write did.
TEST_F(ConversionRunTest, AFailedWriteOffersTheSaveDialogAgainWhereTheUiAsks) {
  // Answers the save dialog from a list, so one run can meet a bad path first and a good one next.
  class RetryingUi final : public ScriptedUi {
   public:
    std::vector<std::string> outputs;  // answers in order; none left: Cancel
    void ChooseOutputFile(FileChoice& choice) override {
      // The base class turns an empty `output` into a cancelled dialog, so a list that has run out
      // ends the retries instead of repeating the last answer.
      output = outputs.empty() ? "" : outputs.front();
      if (!outputs.empty()) outputs.erase(outputs.begin());
      ScriptedUi::ChooseOutputFile(choice);
    }
    bool ChoosesAgainAfterWriteFailure() const override { return true; }
  } retrying;
  retrying.input = WriteInput(Spec({DumpTrack()}));
  const std::string blocked = (folder / "no folder" / "out.mid").string();
  retrying.outputs = {blocked, (folder / "out.mid").string()};
  RunReport report = ConversionRun(retrying, preferences).Run();
  EXPECT_EQ(report.outcome, RunReport::Outcome::Written);
  EXPECT_EQ(report.outputPath, (folder / "out.mid").string());
  EXPECT_EQ(report.setupEvents, 5u);
  // The second save dialog follows the error directly, with no open dialog or progress window
  // between them: the input is not read again.
  EXPECT_EQ(Strings(retrying.shown.end() - 3, retrying.shown.end()),
            (Strings{"save dialog", "file error: " + blocked, "save dialog"}));
  // An ordinary run of the same input gives the bytes to compare with, which shows that the failed
  // write did not change the set-up.
  ui.input = retrying.input;
  ui.output = (folder / "expected.mid").string();
  ASSERT_EQ(ConversionRun(ui, preferences).Run().outcome, RunReport::Outcome::Written);
  EXPECT_EQ(ReadBytes(folder / "out.mid"), ReadBytes(folder / "expected.mid"));

  // One bad path, then Cancel. The outcome must stay WriteFailed, with the blocked path in the
  // report, and not turn into OutputCancelled.
  retrying.outputs = {blocked};
  report = ConversionRun(retrying, preferences).Run();
  EXPECT_EQ(report.outcome, RunReport::Outcome::WriteFailed);
  EXPECT_EQ(report.failure.path, blocked);
}

// Converts b, then a, then b again, and compares the two results for b at each of the six pairs of
// format and level.
TEST_F(ConversionRunTest, SameInputGivesTheSameBytesAtEveryLevelAndFormat) {
  // A chorus send held from one run must not leak into the next.
  dumpgen::Track track = {{{0, Bulk(0x080112, {0x33})},
                           {0, Bulk(0x080213, {0x10})},
                           {0, Bulk(0x080200, Hex("05 00 00 09"))},
                           {0, Bulk(0x020110, Hex("11"))},
                           {0, Bulk(0x240000, Hex("11"))}}};
  const std::string first = WriteInput(Spec({track}), "a.mid");
  // a.mid is already written with all five blocks, so from here on the track, and with it b.mid,
  // lacks the block at 080112.
  track.events.erase(track.events.begin());
  const std::string second = WriteInput(Spec({track}), "b.mid");
  for (std::int16_t format : {0, 1}) {
    for (std::int16_t level : {0, 1, 2}) {
      preferences = {0, level, format};
      ASSERT_EQ(Convert(second, (folder / "x.mid").string()).outcome, RunReport::Outcome::Written);
      // Only the files written before and after this one are compared; this conversion is there to
      // leave something behind, if anything can be.
      ASSERT_EQ(Convert(first, (folder / "y.mid").string()).outcome, RunReport::Outcome::Written);
      ASSERT_EQ(Convert(second, (folder / "z.mid").string()).outcome, RunReport::Outcome::Written);
      EXPECT_EQ(ReadBytes(folder / "x.mid"), ReadBytes(folder / "z.mid")) << level << format;
      // The format is the 16-bit number at bytes 8 and 9, after the chunk's name and length; byte
      // 9 is its low half.
      EXPECT_EQ(ReadBytes(folder / "x.mid")[9], format);
    }
  }
  // An edited profile's values are clamped for the conversion.
  preferences = {0, 7, 3};
  ASSERT_EQ(Convert(second, (folder / "w.mid").string()).outcome, RunReport::Outcome::Written);
  // The loop ended with format 1 and level 2, and z.mid still holds that result. Level 7 clamps to
  // 2 and format 3 to 1, so the bytes must agree.
  EXPECT_EQ(ReadBytes(folder / "w.mid"), ReadBytes(folder / "z.mid"));
}

// Each input here is readable but wrong in its own way; none of them may end as a read failure.
TEST_F(ConversionRunTest, DamagedInputsConvertWhatTheyHold) {
  // A track count of 0x8000 or more is a count like any other: the tracks there are are read.
  dumpgen::SmfSpec large = Spec({DumpTrack()});
  // The header now claims 32769 tracks while the file holds one. Read as a signed 16-bit number
  // the count would be negative, and a loop over it would find no track.
  large.trackCount = 0x8001;
  EXPECT_EQ(Convert(WriteInput(large, "n.mid")).outcome, RunReport::Outcome::Written);
  // A truncated file: the dump block that is whole still counts.
  Bytes bytes = dumpgen::BuildSmf(Spec({DumpTrack()}));
  bytes.resize(bytes.size() - 3);
  std::ofstream(folder / "cut.mid", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  EXPECT_EQ(Convert((folder / "cut.mid").string()).outcome, RunReport::Outcome::Written);
  // Not a MIDI file at all.
  std::ofstream(folder / "text.mid") << "just some text, not a MIDI file\n";
  // A file that opens but is no MIDI file ends like one without a dump, not as ReadFailed.
  EXPECT_EQ(Convert((folder / "text.mid").string()).outcome, RunReport::Outcome::NoBulkData);
}

// Both kinds of slash count as separators on every platform, as a path may come from either.
TEST(DisplayName, IsThePartAfterTheLastSeparator) {
  EXPECT_EQ(DisplayName("C:\\MIDI\\SONG.MID"), "SONG.MID");
  EXPECT_EQ(DisplayName("/home/ann/midi/song.mid"), "song.mid");
  EXPECT_EQ(DisplayName("song.mid"), "song.mid");
  EXPECT_EQ(DisplayName("\\song.mid"), "\\song.mid") << "index 0 is never a separator";
  EXPECT_EQ(DisplayName("/song.mid"), "/song.mid");
  // An empty path has no last character to search from and must come back empty.
  EXPECT_EQ(DisplayName(""), "");
  EXPECT_EQ(NoBulkMessage("SONG.MID"), "No VQ Bulk data found.\n  SONG.MID");
}

}  // namespace
