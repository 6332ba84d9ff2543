// Random dumps, the same for the same seed on every platform: what a musician may change on
// the tone generator before asking it for a dump (effect types, voices and kits, several parts
// in one drum set-up, drum notes, any byte of any block), and the dump as a file, whole or in
// part, with now and then a block sent in pieces.
#pragma once

#include <cstdint>

#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/smf_writer.h"

namespace dumpgen {

DumpSettings RandomDumpSettings(std::uint64_t seed);

// Format 0, one track: the dump of RandomDumpSettings(seed), its blocks 4 ticks apart in the
// order the instrument sends them. One file in three leaves blocks out (a part's head block
// too, so that a drum set-up may follow a part the dump does not hold); one drum note's block
// in eight is sent as two or three blocks of consecutive addresses.
Bytes RandomDumpFile(std::uint64_t seed);

}  // namespace dumpgen
