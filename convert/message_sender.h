// The messages of a set-up, built one at a time and handed to the converter.
#pragma once

#include <cstdint>
#include <cstring>

#include "convert/converter.h"
#include "smf/block.h"

namespace bulk_dump {

// Builds one message block, hands it to AddSetupEvent and frees it. A block that cannot be had
// sends nothing (the refusal is on the conversion's context, which then reports it).
class MessageSender {
 public:
  MessageSender(Converter& converter, std::int16_t category)
      : converter_(converter), blocks_(converter.context->blocks), category_(category) {}

  void Control(std::uint8_t channel, std::uint8_t controller, std::uint8_t value) {
    BlockHandle message = BlockAlloc(blocks_, 3);
    if (message == nullptr) return;
    std::uint8_t* bytes = *message;
    bytes[0] = static_cast<std::uint8_t>(0xB0 + (channel & 0x0F));
    bytes[1] = controller;
    bytes[2] = value;
    Send(message);
  }

  void Program(std::uint8_t channel, std::uint8_t program) {
    BlockHandle message = BlockAlloc(blocks_, 3);
    if (message == nullptr) return;
    (*message)[0] = static_cast<std::uint8_t>(0xC0 + (channel & 0x0F));
    (*message)[1] = program;
    BlockResize(blocks_, message, 2);
    Send(message);
  }

  // F0, s + 7, 43, 10 + device, 4C, address high, mid, low + position, the data, F7.
  void ParameterChange(std::uint8_t device, const std::uint8_t address[3], std::uint32_t position,
                       const std::uint8_t* data, std::uint32_t size) {
    // The length is one byte of a variable-length number: at most 0x7F.
    if (size + 7 > 0x7F) {
      BlockNoteRefusal(blocks_);
      return;
    }
    BlockHandle message = BlockAlloc(blocks_, static_cast<std::int32_t>(size + 9));
    if (message == nullptr) return;
    std::uint8_t* bytes = *message;
    bytes[0] = 0xF0;
    bytes[1] = static_cast<std::uint8_t>(size + 7);
    bytes[2] = 0x43;
    bytes[3] = static_cast<std::uint8_t>(0x10 + device);
    bytes[4] = 0x4C;
    bytes[5] = address[0];
    bytes[6] = address[1];
    bytes[7] = static_cast<std::uint8_t>((address[2] + position) & 0xFF);
    std::memcpy(bytes + 8, data, size);
    bytes[8 + size] = 0xF7;
    Send(message);
  }

  // The universal master volume message, v as both LSB and MSB.
  void MasterVolume(std::uint8_t volume) {
    static constexpr std::uint8_t kMessage[9] = {0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0, 0, 0xF7};
    BlockHandle message = BlockAlloc(blocks_, sizeof kMessage);
    if (message == nullptr) return;
    std::memcpy(*message, kMessage, sizeof kMessage);
    (*message)[6] = volume;
    (*message)[7] = volume;
    Send(message);
  }

 private:
  void Send(BlockHandle message) {
    converter_.AddSetupEvent(converter_.context->tickStep, message, category_);
    BlockFree(blocks_, message);
  }

  Converter& converter_;
  BlockTable& blocks_;
  std::int16_t category_;
};

}  // namespace bulk_dump
