/*
 * Builds a capture's MIDI file in memory, then writes it out in one call. The track is assembled
 * first because its chunk header states its length. An empty image means failure, which the writer
 * reports before the path is touched.
 */
#include "midi/capture_file.h"

#include <climits>
#include <cstdint>
#include <ctime>

#include "smf/block.h"

namespace midi {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Starts at the highest byte wanted, so 500000 in 3 bytes gives 07 A1 20; higher bits are dropped.
void AppendBigEndian(Bytes& out, std::uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift & 0xFF));
  }
}

}  // namespace

std::vector<std::uint8_t> CaptureFileImage(std::span<const Message> messages) {
  Bytes track;
  track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03});
  AppendBigEndian(track, kCaptureTempo, 3);
  bool first = true;
  for (const Message& message : messages) {
    // Skipped before `first` is cleared, so an empty message neither uses up tick 0 nor makes
    // size() - 1 wrap.
    if (message.empty()) continue;
    AppendVarLen(track, first ? 0 : kCaptureSpacing);
    first = false;
    track.push_back(0xF0);
    // The length leaves out F0 but counts F7: an 11-byte message states 10.
    if (!AppendVarLen(track, message.size() - 1)) return {};
    track.insert(track.end(), message.begin() + 1, message.end());
  }
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  // The chunk's length field has 32 bits, and the cast below would cut a larger size.
  if (track.size() > UINT32_MAX) return {};

  Bytes image = {'M', 'T', 'h', 'd'};
  AppendBigEndian(image, 6, 4);
  AppendBigEndian(image, 0, 2);  // format 0
  AppendBigEndian(image, 1, 2);  // one track
  AppendBigEndian(image, kCaptureDivision, 2);
  image.insert(image.end(), {'M', 'T', 'r', 'k'});
  AppendBigEndian(image, static_cast<std::uint32_t>(track.size()), 4);
  image.insert(image.end(), track.begin(), track.end());
  return image;
}

platform::FileResult WriteCaptureFile(const std::string& path, std::span<const Message> messages) {
  const std::vector<std::uint8_t> image = CaptureFileImage(messages);
  if (image.empty()) {
    return platform::FileResult::Failure(platform::FileStatus::CannotWrite, path,
                                         "a message received is longer than a MIDI file holds");
  }
  return platform::ReplaceFile(path, image);
}

std::string DefaultCaptureName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[40];
  std::strftime(name, sizeof name, "capture-%Y%m%d-%H%M%S.mid", &local);
  return name;
}

}  // namespace midi
