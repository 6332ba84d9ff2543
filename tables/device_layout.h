// The tone generator's layout as every part of the program addresses it: the bytes its own
// System Exclusive messages start with, the addresses with rules of their own, the offsets of
// a part's and a drum note's parameters, and the real power-on values of the bytes that the
// description tables mark "always sent" (0xFF) in a part's head block.
#pragma once

#include <cstdint>
#include <optional>

namespace tables {

// F0 43 kn 4C ...: the maker, the device byte (the message's kind in its high nibble, the
// device number 0-15 in its low one) and the model.
inline constexpr std::uint8_t kMakerId = 0x43;
inline constexpr std::uint8_t kModelId = 0x4C;
inline constexpr std::uint8_t kBulkDumpNibble = 0x0;
inline constexpr std::uint8_t kParameterChangeNibble = 0x1;
inline constexpr std::uint8_t kDumpRequestNibble = 0x2;
inline constexpr std::uint8_t kParameterRequestNibble = 0x3;

// Addresses (high << 16 | mid << 8 | low) with rules of their own.
inline constexpr std::uint32_t kSystemBlock = 0x000000;
inline constexpr std::uint32_t kVqSystemOnAddress = 0x00007E;  // a parameter change of 00 there
inline constexpr std::uint8_t kMasterVolumeOffset = 0x04;      // in the system block
inline constexpr std::uint32_t kVariationBlock = 0x020140;
inline constexpr std::uint8_t kVariationConnectionOffset = 0x1A;  // in the variation block
inline constexpr std::uint32_t kMultiPartBlock = 0x080000;        // 08 pp 00: part pp's head
inline constexpr std::uint32_t kTenthPartBlock = 0x080900;  // the tenth part has tables of its own
inline constexpr std::uint32_t kStandardKit = 0x7F0000;     // bank MSB 7F, LSB 0, program 0

inline constexpr int kPartCount = 16;
inline constexpr int kTenthPart = 9;  // parts are numbered 0-15

// Offsets of a part's parameters from its head, 08 pp 00 to 08 pp 6E: the head block holds
// 0x00-0x28, the second block 0x30-0x6E.
namespace part_head {
inline constexpr std::uint8_t kElementReserve = 0x00;
inline constexpr std::uint8_t kBankMsb = 0x01;  // then bank LSB 0x02 and program 0x03
inline constexpr std::uint8_t kBankLsb = 0x02;
inline constexpr std::uint8_t kProgram = 0x03;
inline constexpr std::uint8_t kReceiveChannel = 0x04;
inline constexpr std::uint8_t kMonoPoly = 0x05;
inline constexpr std::uint8_t kPartMode = 0x07;  // 0 normal, 2-5 drum set-up 1-4
inline constexpr std::uint8_t kVolume = 0x0B;
inline constexpr std::uint8_t kPan = 0x0E;  // 0x40 centre, 0x00 random
inline constexpr std::uint8_t kChorusSend = 0x12;
inline constexpr std::uint8_t kReverbSend = 0x13;
inline constexpr std::uint8_t kVariationSend = 0x14;
inline constexpr std::uint8_t kBendPitch = 0x23;  // 0x40 + the pitch bend range in semitones
inline constexpr std::uint8_t kSecondBlock = 0x30;
}  // namespace part_head

// Offsets of the parameters of one drum note, 3s nn 00 to 3s nn 0F.
namespace drum_note {
inline constexpr std::uint8_t kPitchCoarse = 0x00;
inline constexpr std::uint8_t kPitchFine = 0x01;
inline constexpr std::uint8_t kLevel = 0x02;
inline constexpr std::uint8_t kPan = 0x04;
inline constexpr std::uint8_t kReverbSend = 0x05;
inline constexpr std::uint8_t kChorusSend = 0x06;
inline constexpr std::uint8_t kVariationSend = 0x07;
inline constexpr std::uint8_t kLastByte = 0x0F;
}  // namespace drum_note

// The power-on value of a byte of part `part`'s head block that its table marks "always
// sent": the first voice (7F 00 00, the standard kit, for the tenth part), the part's own
// receive channel, volume 100, pan centre, reverb send 40, chorus and variation send 0.
// Nothing for a byte the table gives a value of its own.
constexpr std::optional<std::uint8_t> AlwaysSentPowerOn(int part, std::uint32_t offset) {
  using namespace part_head;
  switch (offset) {
    case kBankMsb:
      return part == kTenthPart ? 0x7F : 0x00;
    case kBankLsb:
    case kProgram:
    case kChorusSend:
    case kVariationSend:
      return 0x00;
    case kReceiveChannel:
      return static_cast<std::uint8_t>(part);
    case kVolume:
      return 100;
    case kPan:
      return 0x40;
    case kReverbSend:
      return 40;
    default:
      return std::nullopt;
  }
}

}  // namespace tables
