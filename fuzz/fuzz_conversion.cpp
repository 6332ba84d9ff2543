// Fuzz target: the whole conversion, from the bytes of an input file to the bytes of the output
// file. The first byte chooses the level (byte % 3: STANDARD, Level 2, Level 3); the rest is
// the file, converted in format 0 and in format 1.
//
// In memory, the way the conversion run does it: the input holder's file is loaded from the
// image as SmfHolder::ReadFile loads it, the output holder's header is set as the run sets it,
// ConversionRun::ConvertTracks runs with inputHolder and outputHolder published, and the output
// image is built. Besides the sanitizers' findings it checks:
//   - whether a bulk dump was found does not depend on the format;
//   - every output is a well-made MIDI file (fuzz::ParseMidiFile) of the chosen format with
//     480 ticks per quarter note: format 0 one track, format 1 two, and no message in it
//     with a data byte of 0x80 or more;
//   - format 1 is format 0 split in two: its first track holds the two events that open
//     format 0's track, its second track the rest;
//   - no block is left in use.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "convert/shared_values.h"
#include "fuzz/fuzz_support.h"
#include "run/conversion_run.h"
#include "smf/smf_file.h"

namespace {

constexpr const char* kTarget = "fuzz_conversion";
constexpr std::uint16_t kResolution = 480;

// ConvertTracks asks nothing of the user interface.
class SilentUi : public RunUi {
 public:
  void ChooseInputFile(FileChoice& choice) override { choice.ok = 0; }
  void ChooseOutputFile(FileChoice& choice) override { choice.ok = 0; }
  void ShowProgress(std::string_view) override {}
  void HideProgress() override {}
  void ShowMessage(std::string_view, std::string_view) override {}
  void ShowFileError(const platform::FileResult&) override {}
};

struct DeleteHolder {
  void operator()(SmfHolder* holder) const { holder->Delete(); }
};
using OwnedHolder = std::unique_ptr<SmfHolder, DeleteHolder>;

OwnedHolder NewHolder() {
  OwnedHolder holder(new SmfHolder);
  holder->Create();
  return holder;
}

// The output header as the run sets it before the tracks are converted.
void SetUpOutput(SmfFile* output, std::int16_t format) {
  HeaderChunk* header = output->GetHeader();
  header->SetField(2, kResolution);
  header->SetField(0, static_cast<std::uint16_t>(format));
  if (format > 0) {
    output->InsertTrack(1);
    header->SetField(1, 2);
  }
  output->UpdateFromHeader();
}

struct Conversion {
  bool bulkFound = false;
  fuzz::ParsedFile output;  // when bulkFound
};

Conversion Convert(std::span<const std::uint8_t> input, std::int16_t level, std::int16_t format) {
  heldChorusSend = 0;
  tickStep = 2;
  preferences = Preferences{0, level, format};

  OwnedHolder in = NewHolder();
  OwnedHolder out = NewHolder();
  {
    fuzz::OwnedBlock image(fuzz::BlockWith(input));
    in->GetFile()->LoadImage(image.get());
  }
  SetUpOutput(out->GetFile(), format);
  inputHolder = in.get();
  outputHolder = out.get();
  SilentUi ui;
  ConversionRun(ui).ConvertTracks(in.get(), out.get(), static_cast<std::uint16_t>(level + 1));
  inputHolder = nullptr;
  outputHolder = nullptr;

  Conversion result;
  result.bulkFound = bulkFound != 0;
  if (!result.bulkFound) return result;
  fuzz::OwnedBlock built(out->GetFile()->BuildImage());
  const fuzz::Bytes bytes = fuzz::BytesOf(built.get());
  result.output = fuzz::ParseMidiFile(bytes);
  const fuzz::ParsedFile& file = result.output;
  const std::string where =
      " (level " + std::to_string(level) + ", format " + std::to_string(format) + ")";
  if (!file.problem.empty()) fuzz::Fail(kTarget, "the output is broken: " + file.problem + where);
  if (!file.eightBitData.empty()) {
    fuzz::Fail(kTarget, "a data byte of 0x80 or more in " + file.eightBitData + where);
  }
  if (file.format != format || file.division != kResolution ||
      file.tracks.size() != static_cast<std::size_t>(format == 0 ? 1 : 2)) {
    fuzz::Fail(kTarget, "the output header is wrong" + where);
  }
  return result;
}

void CheckFormatsAgree(const fuzz::ParsedFile& format0, const fuzz::ParsedFile& format1) {
  const auto& whole = format0.tracks[0];
  const auto& conductor = format1.tracks[0];
  const auto& rest = format1.tracks[1];
  const bool agree = whole.size() >= 2 && conductor.size() == 3 &&
                     std::equal(conductor.begin(), conductor.begin() + 2, whole.begin()) &&
                     std::equal(rest.begin(), rest.end(), whole.begin() + 2, whole.end());
  if (!agree) fuzz::Fail(kTarget, "formats 0 and 1 hold different events");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::StartInput();
  const auto level = static_cast<std::int16_t>(data[0] % 3);
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  const Conversion format0 = Convert(input, level, 0);
  const Conversion format1 = Convert(input, level, 1);
  if (format0.bulkFound != format1.bulkFound) {
    fuzz::Fail(kTarget, "whether a bulk dump is found depends on the format");
  }
  if (format0.bulkFound) CheckFormatsAgree(format0.output, format1.output);
  fuzz::FinishInput(kTarget);
  return 0;
}
