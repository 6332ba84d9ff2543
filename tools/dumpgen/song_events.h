// What a song may send before its dump, to set the tone generator up or to play: the resets,
// the universal master volume, parameter changes, and per channel the voices, controllers,
// pitch bend and pitch bend range. And a part of a dump: its effect blocks, or some parts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/smf_writer.h"

namespace dumpgen {

Bytes GmSystemOn();                              // F0 05 7E 7F 09 01 F7
Bytes VqSystemOn(std::uint8_t device = 0);       // F0 08 43 1n 4C 00 00 7E 00 F7
Bytes MasterVolumeMessage(std::uint8_t volume);  // F0 07 7F 7F 04 01 00 vv F7
// F0 <length> 43 1n 4C ah am al <data> F7.
Bytes ParameterChange(std::uint8_t device, std::uint32_t address,
                      std::span<const std::uint8_t> data);

Bytes ControlChange(std::uint8_t channel, std::uint8_t controller, std::uint8_t value);
Bytes ProgramChange(std::uint8_t channel, std::uint8_t program);
Bytes PitchBend(std::uint8_t channel, std::uint16_t value);  // 14 bits, 8192 the centre
// Registered parameter 0/0, the semitones as data entry, then the null parameter 127/127.
std::vector<Bytes> PitchBendRange(std::uint8_t channel, std::uint8_t semitones);
// Non-registered parameter msb/lsb (control changes 99 and 98), then the value as data entry
// (control change 6).
std::vector<Bytes> NonRegisteredParameter(std::uint8_t channel, std::uint8_t msb, std::uint8_t lsb,
                                          std::uint8_t value);
// The null parameter, registered 127/127: nothing selected for the next data entry.
std::vector<Bytes> NullParameter(std::uint8_t channel);

// Which blocks of the dump a partial dump holds.
struct DumpPart {
  bool effects = false;     // the reverb, chorus, variation, insertion and equaliser blocks
  std::uint16_t parts = 0;  // bit p: both blocks of part p (0-15)
};

// The blocks of the dump that `part` names, in the order the instrument sends them: the first
// at delta `firstDelta`, each further one `spacing` ticks after the one before.
std::vector<Event> PartialDumpEvents(const DumpSettings& settings, DumpPart part,
                                     std::uint32_t firstDelta = 0, std::uint32_t spacing = 4);

}  // namespace dumpgen
