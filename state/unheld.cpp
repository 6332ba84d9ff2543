// The model holds what its tables hold: the parameter memory of the blocks they describe, and
// per channel the values of tone_state.h's ChannelState. A message that reaches anything else
// is judged here, by one rule: it is OUTSIDE THE MODEL when what the tables show puts it apart
// from everything they hold, so that it can change nothing the model holds; it CANNOT BE
// FOLLOWED when it may change what they hold in a way the model cannot tell. A message whose
// effect on what the tables hold is not known is never taken as outside.
//
// Outside the model:
// - A VQ parameter change or bulk dump block all of whose bytes lie where no table holds a
//   byte, but for the system's addresses (high byte 00): display text and bitmaps (06 00 00
//   and on), the insertion effect past its tables (03 00 xx, 03 01 xx), a part's parameters
//   past its tables (08 pp 29-2F, 08 pp 6F-7F), parts above the 16th, A/D parts above the
//   second, drum set-ups above the fourth, a drum note's bytes past its table. The device
//   keeps one address for one parameter, and the parameters that load others (an effect type,
//   a part's voice and Part Mode) are the tables' own.
// - A message of the same maker for another model (F0 43 10 49 ..., F0 43 73 ...).
// - A control change that no parameter answers to, but for those below: pedals, portamento
//   control, general-purpose controllers, effect depths the tables do not map (67, 84, 95...).
//   They set a channel's value that the set-up never writes.
// - A data entry for the part's non-registered parameters of later models (01/24, 01/30-01/35)
//   and the drum note's (24/nn, 30-35/nn): the filter's high pass and the equaliser.
// - Universal messages for other kinds of devices or for timing: time code, show and machine
//   control, notation, sample and file dumps, hand-shaking, identity, visual control.
//
// Cannot be followed:
// - A write to the system's addresses that no table holds: the tone generator's commands lie
//   there (the System On at 00 00 7E; others may reset what the tables hold).
// - A write starting where no table holds a byte that runs on into bytes a table holds.
// - A write into part of a multi-byte parameter (one byte of an effect type, a master tune
//   cut short), or whose data is not whole parameters (tone_state.cpp).
// - A VQ message of a kind other than bulk dump, parameter change and their requests.
// - Another maker's System Exclusive, which may reset the tone generator or set anything.
// - Universal mode messages other than the GM System On (GM System Off, GM2 System On, DLS),
//   a GM System On or master volume addressed to a device number the tone generator never
//   has (F0 7E 10 09 01 F7: whether it takes it depends on a setting the model cannot see),
//   master tuning, global parameter control, tuning, controller destination and key-based
//   instrument control: they set what the tables hold by rules the model does not have.
// - Control changes 75-78, which some models take as the part's decay and the vibrato's rate,
//   depth and delay and others ignore; data increment and decrement (96, 97).
// - A data entry with no parameter selected (tone_state.cpp), and one for a registered or
//   non-registered parameter not named above: such a number may be another way to a parameter
//   the tables hold, as 01/20 is to the filter cutoff.
#include "state/unheld.h"

#include "tables/hex_text.h"

namespace state::unheld {
namespace {

ApplyResult Outside(MessageKind kind, std::string reason) {
  return {Outcome::kOutsideModel, kind, std::move(reason)};
}
ApplyResult Unknown(MessageKind kind, std::string reason) {
  return {Outcome::kCannotFollow, kind, std::move(reason)};
}

// The address after `address`, as the device counts: the low byte up to 7F, then the next mid
// byte, then the next high byte.
Address NextAddress(Address address) {
  if ((address & 0x7F) < 0x7F) return address + 1;
  if ((address & 0x7F00) < 0x7F00) return (address & 0x7F7F00) + 0x100;
  return ((address & 0x7F0000) + 0x10000) & 0x7F0000;
}

std::string Numbers(std::uint8_t msb, std::uint8_t lsb) {
  return tables::HexByte(msb) + "/" + tables::HexByte(lsb);
}

std::string Bytes(std::span<const std::uint8_t> body) {
  return " (F0 " + tables::HexText(body, 6) + ")";
}

constexpr std::uint8_t kNonRealTime = 0x7E;

ApplyResult Universal(std::span<const std::uint8_t> body) {
  constexpr MessageKind kind = MessageKind::kOtherSystemExclusive;
  const std::string bytes = Bytes(body);
  if (body.size() < 3)
    return Unknown(kind, "a universal System Exclusive message cut short" + bytes);
  const std::uint8_t subId = body[2];
  const std::uint8_t subId2 = body.size() > 3 ? body[3] : 0;
  if (body[0] == kNonRealTime) {
    switch (subId) {
      case 0x09:  // General MIDI
        if (subId2 == 0x01 && !AnswersToDevice(body[1])) {
          return Unknown(kind, "a GM System On for another device number" + bytes +
                                   ", which the tone generator takes or ignores by its own");
        }
        return Unknown(kind, "a universal mode message other than the GM System On" + bytes);
      case 0x01:  // sample dump header, data packet, request
      case 0x02:
      case 0x03:
      case 0x05:  // sample dump extensions
      case 0x07:  // file dump
      case 0x7B:  // end of file, wait, cancel, not acknowledged, acknowledged
      case 0x7C:
      case 0x7D:
      case 0x7E:
      case 0x7F:
        return Outside(kind, "a universal sample dump, file dump or hand-shaking message" + bytes);
      case 0x04:
        return Outside(kind, "a universal time code message" + bytes);
      case 0x06:
        return Outside(kind, "a universal identity request or reply" + bytes);
      case 0x0C:
        return Outside(kind, "a universal visual control message" + bytes);
      default:
        break;  // tuning, downloadable sounds, file reference and what later standards add
    }
  } else {
    switch (subId) {
      case 0x01:  // time code, show control, notation, cueing, machine control and responses
      case 0x02:
      case 0x03:
      case 0x05:
      case 0x06:
      case 0x07:
        return Outside(kind, "a universal time code, show or machine control message" + bytes);
      case 0x04:
        if (subId2 == 0x01 && !AnswersToDevice(body[1])) {
          return Unknown(kind, "a master volume for another device number" + bytes +
                                   ", which the tone generator takes or ignores by its own");
        }
        if (subId2 == 0x02) return Outside(kind, "a universal master balance" + bytes);
        break;  // master tuning, global parameter control
      default:
        break;  // tuning, controller destination, key-based instrument control
    }
  }
  return Unknown(kind,
                 "a universal System Exclusive message that may set what the model holds" + bytes);
}

}  // namespace

bool Held(Address address) { return FindBlock(address) != nullptr; }

bool AnswersToDevice(std::uint8_t device) { return device <= 0x0F || device == 0x7F; }

ApplyResult Write(MessageKind kind, Address address, std::size_t count) {
  const std::string what = kind == MessageKind::kBulkDump
                               ? "a VQ bulk dump block at " + tables::AddressText(address)
                               : "a VQ parameter change to " + tables::AddressText(address);
  if ((address >> 16) == 0x00) {
    return Unknown(kind, what +
                             ", an address of the system no table holds, where the tone "
                             "generator's commands lie");
  }
  Address at = address;
  for (std::size_t k = 0; k < count; ++k, at = NextAddress(at)) {
    if (Held(at)) {
      return Unknown(kind, what + ", an address no table holds, whose bytes run on into " +
                               tables::AddressText(at));
    }
  }
  return Outside(kind, what + ", an address no table holds");
}

ApplyResult Controller(std::uint8_t controller) {
  constexpr MessageKind kind = MessageKind::kControlChange;
  const std::string what = "control change " + std::to_string(controller);
  if (controller >= 75 && controller <= 78) {
    return Unknown(kind, what +
                             ", which some models take as the part's decay or the vibrato's "
                             "rate, depth or delay and others ignore");
  }
  if (controller == 96 || controller == 97) {
    return Unknown(kind, what +
                             ", which steps the selected parameter by an amount the model "
                             "cannot tell");
  }
  return Outside(kind, what);
}

ApplyResult NonRegistered(std::uint8_t msb, std::uint8_t lsb) {
  constexpr MessageKind kind = MessageKind::kControlChange;
  const std::string what = "a data entry for non-registered parameter " + Numbers(msb, lsb);
  const bool laterPart = msb == 0x01 && (lsb == 0x24 || (lsb >= 0x30 && lsb <= 0x35));
  const bool laterDrum = msb == 0x24 || (msb >= 0x30 && msb <= 0x35);
  if (laterPart || laterDrum) return Outside(kind, what + ", which no table holds");
  return Unknown(kind, what + ", which the model does not hold");
}

ApplyResult Registered(std::uint8_t msb, std::uint8_t lsb) {
  return Unknown(MessageKind::kControlChange, "a data entry for registered parameter " +
                                                  Numbers(msb, lsb) +
                                                  ", which the model does not hold");
}

ApplyResult SystemExclusive(const tables::SysExMessage& message,
                            std::span<const std::uint8_t> body) {
  constexpr MessageKind kind = MessageKind::kOtherSystemExclusive;
  switch (message.kind) {
    case tables::SysExKind::kEmpty:
      return Unknown(kind, "an empty System Exclusive message");
    case tables::SysExKind::kOtherModel:
      return Outside(kind, "a message for another model" + Bytes(body));
    case tables::SysExKind::kOtherMaker:
      return Unknown(kind, "another maker's System Exclusive" + Bytes(body));
    case tables::SysExKind::kGmSystemOn:
    case tables::SysExKind::kMasterVolume:
    case tables::SysExKind::kUniversal:
      return Universal(body);
    default:
      // A VQ message of a kind the model does not know, or one the model takes itself.
      return Unknown(kind, "a VQ message of a kind the model does not know" + Bytes(body));
  }
}

}  // namespace state::unheld
