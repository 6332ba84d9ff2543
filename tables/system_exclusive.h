// What a System Exclusive message is, in this program's vocabulary: the one classifier of the
// messages it knows, asked by the converter, the model, the song, `show`, `send` and the
// capture. It reads only the header, with bounds; what a kind means is each reader's own.
//
//   bulk dump block      43 0n 4C <count hi7> <count lo7> <ah> <am> <al> <data...> <sum> F7
//   parameter change     43 1n 4C <ah> <am> <al> <data...> F7
//   VQ System On         43 1n 4C 00 00 7E 00 F7
//   dump request         43 2n 4C <ah> <am> <al> F7
//   parameter request    43 3n 4C <ah> <am> <al> F7
//   GM System On         7E dd 09 01 F7
//   master volume        7F dd 04 01 <ll> <mm> F7
//
// n is the device number (0-15), dd a universal message's device ID (7F: all devices).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tables {

enum class SysExKind : std::uint8_t {
  kBulkDump,
  kParameterChange,
  kVqSystemOn,
  kDumpRequest,
  kParameterRequest,
  kOtherVqKind,   // 43 kn 4C with a kind nibble of none of the above
  kGmSystemOn,    // any device ID: whether the tone generator answers is the reader's rule
  kMasterVolume,  // the same
  kUniversal,     // any other universal message (7E or 7F first)
  kOtherModel,    // 43 and another model (or too short to name one)
  kOtherMaker,
  kEmpty,  // nothing between F0 and F7
};

// "VQ bulk dump block", "GM System On", "another model's message"...
std::string_view SysExKindName(SysExKind kind);

// True for the kinds whose device byte carries the VQ device number n: the VQ's own messages.
constexpr bool IsVqMessage(SysExKind kind) {
  return kind == SysExKind::kBulkDump || kind == SysExKind::kParameterChange ||
         kind == SysExKind::kVqSystemOn || kind == SysExKind::kDumpRequest ||
         kind == SysExKind::kParameterRequest;
}

struct SysExMessage {
  SysExKind kind = SysExKind::kEmpty;
  // The VQ device number n (0-15) of a VQ message; the device ID dd of a universal message.
  std::uint8_t device = 0;
  bool ended = false;  // the last byte is F7
  // VQ messages whose header holds the address; for a bulk block the count too.
  bool hasAddress = false;
  std::uint32_t count = 0;                     // bulk dump block: the data byte count it states
  std::uint32_t address = 0;                   // high << 16 | mid << 8 | low
  std::span<const std::uint8_t> addressBytes;  // the three address bytes
  // What follows the address, to the end of the bytes given (a bulk block's checksum and an
  // F7 included).
  std::span<const std::uint8_t> data;
};

// `body` is what follows F0 (and, in a file, the length): the message's bytes up to its end,
// the F7 included where there is one.
SysExMessage ClassifySystemExclusive(std::span<const std::uint8_t> body);

}  // namespace tables
