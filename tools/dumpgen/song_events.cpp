/*
 * Builds MIDI messages as whole events, status byte first and no delta time. Channel and
 * controller values are masked to the bits their field has, while ParameterChange takes its
 * address and data as given. Only PartialDumpEvents yields timed events: it filters the list from
 * DumpBlocks and frames each kept block with BulkBlock.
 */
#include "tools/dumpgen/song_events.h"

#include "tools/dumpgen/bulk_block.h"

namespace dumpgen {
namespace {

std::uint8_t U8(unsigned value) { return static_cast<std::uint8_t>(value); }

}  // namespace

Bytes GmSystemOn() { return {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}; }

Bytes VqSystemOn(std::uint8_t device) {
  return {0xF0, 0x08, 0x43, U8(0x10 | (device & 0x0F)), 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
}

Bytes MasterVolumeMessage(std::uint8_t volume) {
  return {0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, U8(volume & 0x7F), 0xF7};
}

Bytes ParameterChange(std::uint8_t device, std::uint32_t address,
                      std::span<const std::uint8_t> data) {
  // Address 0x080104 goes out as 08 01 04, the cast dropping the bits above each byte. SysExEvent
  // adds F0 and the length, which counts the closing F7.
  Bytes body = {0x43,       U8(0x10 | (device & 0x0F)), 0x4C, U8(address >> 16), U8(address >> 8),
                U8(address)};
  body.insert(body.end(), data.begin(), data.end());
  body.push_back(0xF7);
  return SysExEvent(body);
}

Bytes ControlChange(std::uint8_t channel, std::uint8_t controller, std::uint8_t value) {
  return {U8(0xB0 | (channel & 0x0F)), U8(controller & 0x7F), U8(value & 0x7F)};
}

Bytes ProgramChange(std::uint8_t channel, std::uint8_t program) {
  return {U8(0xC0 | (channel & 0x0F)), U8(program & 0x7F)};
}

Bytes PitchBend(std::uint8_t channel, std::uint16_t value) {
  // The low seven bits go first, so the centre 8192 is sent as 00 40.
  return {U8(0xE0 | (channel & 0x0F)), U8(value & 0x7F), U8((value >> 7) & 0x7F)};
}

// The closing null parameter keeps a later data entry from changing the range.
std::vector<Bytes> PitchBendRange(std::uint8_t channel, std::uint8_t semitones) {
  return {ControlChange(channel, 101, 0), ControlChange(channel, 100, 0),
          ControlChange(channel, 6, semitones), ControlChange(channel, 101, 127),
          ControlChange(channel, 100, 127)};
}

// Leaves the parameter selected, so a later data entry on this channel still reaches it.
std::vector<Bytes> NonRegisteredParameter(std::uint8_t channel, std::uint8_t msb, std::uint8_t lsb,
                                          std::uint8_t value) {
  return {ControlChange(channel, 99, msb), ControlChange(channel, 98, lsb),
          ControlChange(channel, 6, value)};
}

std::vector<Bytes> NullParameter(std::uint8_t channel) {
  return {ControlChange(channel, 101, 127), ControlChange(channel, 100, 127)};
}

std::vector<Event> PartialDumpEvents(const DumpSettings& settings, DumpPart part,
                                     std::uint32_t firstDelta, std::uint32_t spacing) {
  std::vector<Event> events;
  for (const Block& block : DumpBlocks(settings)) {
    const auto high = block.address >> 16;
    const bool effect = high == 0x02 || high == 0x03;
    // The shift looks at the low nibble alone, so 08 10 xx would count as part 0 without the test
    // for less than 16.
    const bool ofPart = high == 0x08 && (part.parts >> ((block.address >> 8) & 0x0F) & 1) != 0 &&
                        ((block.address >> 8) & 0xFF) < 16;
    if (!(effect && part.effects) && !ofPart) continue;
    // Skipped blocks add no time: the first kept block gets `firstDelta` wherever it stands in the
    // dump.
    events.push_back({events.empty() ? firstDelta : spacing,
                      BulkBlock(settings.device, block.address, block.data)});
  }
  return events;
}

}  // namespace dumpgen
