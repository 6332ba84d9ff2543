#include "convert/parameter_messages.h"

#include "convert/conversion_context.h"
#include "convert/description_table.h"
#include "convert/message_sender.h"

namespace bulk_dump {
namespace {

// ---- the special parameters ----

// The voice: control changes 0 and 32 and a program change. Below Level 3 a voice that only
// Level 3 has is sent with bank LSB 0; the part's program keeps the LSB received.
ParameterOutcome SendBankAndProgram(Converter& converter, MessageSender& send,
                                    const Parameter& parameter, const Walk& walk,
                                    std::uint8_t channel, bool& bankLsbCleared) {
  const std::uint8_t bankMsb = parameter.value[0];
  const std::uint8_t bankLsb = parameter.value[1];
  const std::uint8_t program = parameter.value[2];
  const bool level3Only = walk.level != VqLevel::kLevel3 &&
                          IsLevel3Program(converter.context->blocks, bankMsb, bankLsb, program);
  send.Control(channel, 0, bankMsb);
  send.Control(channel, 32, level3Only ? 0 : bankLsb);
  send.Program(channel, program);
  bankLsbCleared = level3Only && bankLsb != 0;
  converter.partProgram[walk.key.part] =
      (std::uint32_t{bankMsb} << 16) | (std::uint32_t{bankLsb} << 8) | program;
  return ParameterOutcome::kSent;
}

// A bend pitch control of 0x40 and up is the pitch bend range: registered parameter 0/0 with
// the semitones as data entry, among the channel messages whatever the table says.
void SendPitchBendRange(Converter& converter, std::uint8_t channel, std::uint8_t value) {
  MessageSender channelMessages(converter, kCategoryChannel);
  channelMessages.Control(channel, 101, 0);
  channelMessages.Control(channel, 100, 0);
  channelMessages.Control(channel, 6, static_cast<std::uint8_t>(value - 0x40));
}

// The receive channel is recorded for the channel remapping, and sent only when it is not the
// part's own.
ParameterOutcome SendReceiveChannel(Converter& converter, MessageSender& send,
                                    const Parameter& parameter, const Walk& walk) {
  const std::uint8_t part = walk.key.part;
  converter.channelMap[part] = parameter.first();
  // Against a baseline it is sent whenever it changed: the state may hold another channel.
  if (parameter.first() == part && converter.context->baseline == nullptr) {
    return ParameterOutcome::kNotSent;
  }
  send.ParameterChange(walk.block.device, walk.block.address, parameter.position, parameter.value,
                       parameter.size);
  return ParameterOutcome::kSent;
}

// ---- the channel-message mapping ----

// A mapping word with bits 15 and 7 set is a control change (with the chorus send held for the
// reverb send, and the variation send only with a variation connection); bit 15 alone a
// registered, bit 7 alone a non-registered parameter (the note as its LSB in a drum set-up).
ParameterOutcome SendMappedMessages(Converter& converter, MessageSender& send, std::uint16_t word,
                                    std::uint8_t channel, std::uint8_t value, const Walk& walk) {
  if ((word & 0x8080) == 0x8080) {
    if (word == kHoldChorusSend) {
      converter.context->heldChorusSend = value;
      return ParameterOutcome::kHeld;
    }
    if (word == kVariationSend && converter.variationConnection == 0) {
      return ParameterOutcome::kNotSent;
    }
    const auto controller = static_cast<std::uint8_t>(word & 0x7F);
    send.Control(channel, controller, controller == 0x7E ? 1 : value);  // 126 mono: always 1
    // Pan, then expression; against a baseline the expression the state holds stays.
    if (controller == 0x0A && converter.context->baseline == nullptr) {
      send.Control(channel, 11, 127);
    }
    if (word == kReverbSendThenChorus) send.Control(channel, 93, converter.context->heldChorusSend);
    return ParameterOutcome::kSent;
  }
  if ((word & 0x8000) != 0) {
    converter.rpnUsed[channel & 0x0F] = 1;
    send.Control(channel, 101, static_cast<std::uint8_t>((word >> 8) & 0x7F));
    send.Control(channel, 100, static_cast<std::uint8_t>(word & 0x7F));
    send.Control(channel, 6, value);
    return ParameterOutcome::kSent;
  }
  if ((word & 0x0080) != 0) {
    converter.rpnUsed[channel & 0x0F] = 1;
    send.Control(channel, 99, static_cast<std::uint8_t>((word >> 8) & 0x7F));
    send.Control(channel, 98,
                 walk.key.drumBlock ? walk.key.note : static_cast<std::uint8_t>(word & 0x7F));
    send.Control(channel, 6, value);
    return ParameterOutcome::kSent;
  }
  return ParameterOutcome::kNotSent;
}

// ---- the System Exclusive forms ----

// What reaches no channel message goes out as a parameter change, but for the master volume
// (its universal message) and a drum set-up's last byte equal to the byte before it.
ParameterOutcome SendSystemExclusive(Converter& converter, MessageSender& send,
                                     const Parameter& parameter, const Walk& walk) {
  const std::uint32_t index = parameter.tableIndex;
  const std::uint8_t value = parameter.first();
  if (walk.variationBlock && index == kVariationConnection) converter.variationConnection = value;
  // A block that starts at the last byte holds no byte before it to compare with (the address
  // byte in front of the data is none): the byte is sent.
  if (walk.key.drumBlock && index == kDrumLastByte && parameter.position > 0 &&
      value == walk.block.data[parameter.position - 1]) {
    return ParameterOutcome::kNotSent;
  }
  if (walk.systemBlock && index == kMasterVolume) {
    send.MasterVolume(value);
    return ParameterOutcome::kSent;
  }
  send.ParameterChange(walk.block.device, walk.block.address, parameter.position, parameter.value,
                       parameter.size);
  return ParameterOutcome::kSent;
}

}  // namespace

// A changed parameter that the level sends: its category and channel, then the first rule that
// applies. A drum set-up that no part plays goes out as parameter changes among the drum
// set-up changes.
ParameterOutcome SendChangedParameter(Converter& converter, const Parameter& parameter,
                                      const Walk& walk, bool& bankLsbCleared) {
  const std::uint32_t index = parameter.tableIndex;
  const std::uint8_t value = parameter.first();
  auto category = static_cast<std::int16_t>(walk.table.levelCategory[index] >> 4);
  std::uint8_t channel = walk.key.part;
  bool withoutPart = false;
  if (walk.key.drumBlock) {
    withoutPart = walk.drumPart < 0;
    if (withoutPart) {
      category = kCategoryDrum;
    } else {
      channel = static_cast<std::uint8_t>(walk.drumPart);
    }
  }
  MessageSender send(converter, category);

  if (walk.headBlock && index == kBankAndProgram) {
    return SendBankAndProgram(converter, send, parameter, walk, channel, bankLsbCleared);
  }
  if (walk.headBlock && index == kBendPitchControl && value >= 0x40) {
    SendPitchBendRange(converter, channel, value);
    return ParameterOutcome::kSent;
  }
  if (walk.headBlock && index == kReceiveChannel) {
    return SendReceiveChannel(converter, send, parameter, walk);
  }
  const std::uint16_t word = walk.table.Mapping(index);
  const bool randomPan = walk.headBlock && index == kPan && value == 0;  // no control change for it
  if (word != 0 && !withoutPart && !randomPan) {
    return SendMappedMessages(converter, send, word, channel, value, walk);
  }
  return SendSystemExclusive(converter, send, parameter, walk);
}

}  // namespace bulk_dump
