/*
 * Sorts one System Exclusive body into a kind by its leading bytes, and picks out the device,
 * address and data where the form has them. The classifier strips a closing F7 to test for
 * emptiness and to match the universal forms, but hands the VQ branch the whole body, so VQ data
 * keeps its F7. The result holds spans and no copies, so the caller's bytes must outlive it.
 */
#include "tables/system_exclusive.h"

#include <algorithm>

#include "smf/byte_cursor.h"
#include "tables/device_layout.h"

namespace tables {
namespace {

constexpr std::uint8_t kEndOfExclusive = 0xF7;
constexpr std::uint8_t kNonRealTime = 0x7E;
constexpr std::uint8_t kRealTime = 0x7F;

// The bytes of `body` without its F7, compared with a form whose byte 1 is the device.
bool Matches(std::span<const std::uint8_t> payload, std::span<const std::uint8_t> form) {
  // The size test must come first: it keeps the later reads in bounds, given a form of at least
  // two bytes. Byte 1 is skipped, so 7E 10 09 01 matches the form 7E 00 09 01.
  return payload.size() == form.size() && payload[0] == form[0] &&
         std::equal(form.begin() + 2, form.end(), payload.begin() + 2);
}

// Needs a body of at least three bytes, which the caller has checked. The kind is set before the
// address is read, so a message cut short still reports its kind and device, with hasAddress
// false.
SysExMessage Vq(std::span<const std::uint8_t> body, SysExMessage message) {
  const std::uint8_t nibble = body[1] >> 4;
  message.device = body[1] & 0x0F;
  ByteCursor cursor(body.subspan(3));
  switch (nibble) {
    case kBulkDumpNibble: {
      message.kind = SysExKind::kBulkDump;
      const auto count = cursor.Next14();
      const auto address = cursor.NextBytes(3);
      if (!count || !address) return message;
      message.count = *count;
      message.addressBytes = *address;
      break;
    }
    case kParameterChangeNibble:
    case kDumpRequestNibble:
    case kParameterRequestNibble: {
      message.kind = nibble == kParameterChangeNibble ? SysExKind::kParameterChange
                     : nibble == kDumpRequestNibble   ? SysExKind::kDumpRequest
                                                      : SysExKind::kParameterRequest;
      const auto address = cursor.NextBytes(3);
      if (!address) return message;
      message.addressBytes = *address;
      break;
    }
    default:
      message.kind = SysExKind::kOtherVqKind;
      return message;
  }
  message.hasAddress = true;
  // Address bytes 08 01 00 give 0x080100.
  message.address = std::uint32_t{message.addressBytes[0]} << 16 |
                    std::uint32_t{message.addressBytes[1]} << 8 | message.addressBytes[2];
  message.data = cursor.Rest();
  // 00 00 7E = 00: the VQ System On.
  static constexpr std::uint8_t kSystemOnData[] = {0x00, kEndOfExclusive};
  // The four-iterator comparison also checks the length, so extra data bytes or a missing F7 leave
  // the message a plain parameter change.
  if (message.kind == SysExKind::kParameterChange && message.address == kVqSystemOnAddress &&
      std::equal(message.data.begin(), message.data.end(), std::begin(kSystemOnData),
                 std::end(kSystemOnData))) {
    message.kind = SysExKind::kVqSystemOn;
  }
  return message;
}

}  // namespace

std::string_view SysExKindName(SysExKind kind) {
  switch (kind) {
    case SysExKind::kBulkDump:
      return "VQ bulk dump block";
    case SysExKind::kParameterChange:
      return "VQ parameter change";
    case SysExKind::kVqSystemOn:
      return "VQ System On";
    case SysExKind::kDumpRequest:
      return "VQ dump request";
    case SysExKind::kParameterRequest:
      return "VQ parameter request";
    case SysExKind::kOtherVqKind:
      return "VQ message of another kind";
    case SysExKind::kGmSystemOn:
      return "GM System On";
    case SysExKind::kMasterVolume:
      return "master volume";
    case SysExKind::kUniversal:
      return "universal message";
    case SysExKind::kOtherModel:
      return "another model's message";
    case SysExKind::kOtherMaker:
      return "another maker's message";
    case SysExKind::kEmpty:
      break;
  }
  return "empty System Exclusive message";
}

SysExMessage ClassifySystemExclusive(std::span<const std::uint8_t> body) {
  SysExMessage message;
  message.ended = !body.empty() && body.back() == kEndOfExclusive;
  // A body of F7 alone gives an empty payload: its kind stays kEmpty, with ended true.
  const std::span<const std::uint8_t> payload = message.ended ? body.first(body.size() - 1) : body;
  if (payload.empty()) return message;  // kEmpty
  const std::uint8_t maker = body[0];
  if (maker == kMakerId) {
    if (body.size() >= 3 && body[2] == kModelId) return Vq(body, message);
    message.kind = SysExKind::kOtherModel;
    return message;
  }
  if (maker != kNonRealTime && maker != kRealTime) {
    message.kind = SysExKind::kOtherMaker;
    return message;
  }
  message.kind = SysExKind::kUniversal;
  if (payload.size() >= 2) message.device = payload[1];
  static constexpr std::uint8_t kGmSystemOn[] = {kNonRealTime, 0x00, 0x09, 0x01};
  static constexpr std::uint8_t kMasterVolume[] = {kRealTime, 0x00, 0x04, 0x01, 0x00, 0x00};
  // Without its F7 a universal message may be incomplete, so it stays kUniversal.
  if (!message.ended) return message;
  if (Matches(payload, kGmSystemOn)) {
    message.kind = SysExKind::kGmSystemOn;
  } else if (payload.size() == std::size(kMasterVolume) &&
             Matches(payload.first(4), std::span(kMasterVolume).first(4))) {
    message.kind = SysExKind::kMasterVolume;
    message.data = payload.subspan(4);  // ll mm
  }
  return message;
}

}  // namespace tables
