/*
 * Decides what of a MIDI file is sent and makes the timed list for it. An image without a header
 * chunk gives an empty list, and a raw send takes the events as they stand. Otherwise the image is
 * converted, and the outcome chooses between the converted set-up, the file's own events and a
 * failure text.
 */
#include "midi/send_file.h"

#include "run/convert_image.h"
#include "smf/image_scanner.h"

namespace midi {
namespace {

constexpr std::uint32_t kHeaderTag = 0x4D546864;  // MThd

}  // namespace

FileToSend PrepareSend(std::span<const std::uint8_t> image, const Preferences& preferences,
                       bool raw, std::optional<std::uint8_t> device, DumpObserver* observer) {
  FileToSend file;
  std::span<const std::uint8_t> header;
  // `file` still has its default kind here, kNotMidi.
  if (!ChunkScanner(image).Next(kHeaderTag, header)) return file;
  if (raw) {
    file.kind = FileToSend::Kind::kRaw;
    file.list = ListToSend(image, device);
    return file;
  }
  // A copy, because the caller's preferences are const and the output format and song are set for
  // this send.
  Preferences setup = preferences;
  setup.outputSMFFormat = 0;
  setup.outputSong = 0;
  ConversionContext context(setup);
  context.observer = observer;
  const ConversionResult converted = ConvertImage(context, image);
  switch (converted.outcome) {
    case ConversionResult::Outcome::Converted:
      file.kind = FileToSend::Kind::kSetup;
      file.list = ListToSend(converted.output, device);
      break;
    case ConversionResult::Outcome::NoBulkData:
      file.kind = FileToSend::Kind::kEvents;
      file.list = ListToSend(image, device);
      break;
    case ConversionResult::Outcome::OutOfMemory:
      file.kind = FileToSend::Kind::kNoSetup;
      file.failure = converted.failure;
      break;
  }
  return file;
}

}  // namespace midi
