/*
 * Builds a Standard MIDI File in memory and hands the bytes to platform::ReplaceFile.
 * CaptureFileImage puts the track together first, because the chunk header in front of it must
 * state its length, then joins header chunk and track. Fixed-width numbers go through
 * AppendBigEndian, tick gaps and message lengths through AppendVarLen.
 */
#include "midi/capture_file.h"

#include <ctime>

namespace midi {
namespace {

using Bytes = std::vector<std::uint8_t>;

void AppendBigEndian(Bytes& out, std::uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift & 0xFF));
  }
}

// Writes seven bits per byte, highest group first, with the top bit set on every byte but the
// last: 200 becomes 0x81 0x48. Four bytes at most, so `value` must stay below 2^28.
void AppendVarLen(Bytes& out, std::uint32_t value) {
  int shift = 21;
  while (shift > 0 && (value >> shift) == 0) shift -= 7;
  for (; shift > 0; shift -= 7) out.push_back(static_cast<std::uint8_t>(0x80 | (value >> shift)));
  out.push_back(static_cast<std::uint8_t>(value & 0x7F));
}

}  // namespace

std::vector<std::uint8_t> CaptureFileImage(std::span<const Message> messages) {
  Bytes track;
  track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03});
  AppendBigEndian(track, kCaptureTempo, 3);
  bool first = true;
  for (const Message& message : messages) {
    // Without a first byte, size() - 1 below would wrap around. `first` is left as it is, so the
    // next message still gets tick 0.
    if (message.empty()) continue;
    AppendVarLen(track, first ? 0 : kCaptureSpacing);
    first = false;
    track.push_back(0xF0);
    AppendVarLen(track, static_cast<std::uint32_t>(message.size() - 1));
    track.insert(track.end(), message.begin() + 1, message.end());
  }
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});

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
  return platform::ReplaceFile(path, CaptureFileImage(messages));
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
