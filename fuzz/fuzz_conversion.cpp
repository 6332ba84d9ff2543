// Fuzz target: the whole conversion, from the bytes of an input file to the bytes of the output
// file. The first byte chooses the level (byte % 3: STANDARD, Level 2, Level 3); the rest is
// the file, converted in format 0 and in format 1.
//
// In memory through ConvertImage, the conversion that the run itself calls. Besides the
// sanitizers' findings it checks:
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
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "run/convert_image.h"

namespace {

constexpr const char* kTarget = "fuzz_conversion";
constexpr std::uint16_t kResolution = 480;

struct Conversion {
  bool bulkFound = false;
  fuzz::ParsedFile output;  // when bulkFound
};

Conversion Convert(ConversionContext& context, std::span<const std::uint8_t> input,
                   std::int16_t level, std::int16_t format) {
  context.preferences = Preferences{0, level, format};
  const ConversionResult converted = ConvertImage(context, input);
  const std::string where =
      " (level " + std::to_string(level) + ", format " + std::to_string(format) + ")";
  if (converted.outcome == ConversionResult::Outcome::OutOfMemory)
    fuzz::Fail(kTarget, "out of memory" + where);

  Conversion result;
  result.bulkFound = converted.outcome == ConversionResult::Outcome::Converted;
  if (!result.bulkFound) return result;
  result.output = fuzz::ParseMidiFile(converted.output);
  const fuzz::ParsedFile& file = result.output;
  if (!file.problem.empty()) fuzz::Fail(kTarget, "the output is broken: " + file.problem + where);
  if (!file.eightBitData.empty()) {
    fuzz::Fail(kTarget, "a data byte of 0x80 or more in " + file.eightBitData + where);
  }
  if (file.format != format || file.division != kResolution ||
      file.tracks.size() != static_cast<std::size_t>(format == 0 ? 1 : 2) ||
      converted.format != file.format || converted.trackCount != file.tracks.size()) {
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
  ConversionContext& context = fuzz::StartInput();
  const auto level = static_cast<std::int16_t>(data[0] % 3);
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  const Conversion format0 = Convert(context, input, level, 0);
  const Conversion format1 = Convert(context, input, level, 1);
  if (format0.bulkFound != format1.bulkFound) {
    fuzz::Fail(kTarget, "whether a bulk dump is found depends on the format");
  }
  if (format0.bulkFound) CheckFormatsAgree(format0.output, format1.output);
  fuzz::FinishInput(kTarget);
  return 0;
}
