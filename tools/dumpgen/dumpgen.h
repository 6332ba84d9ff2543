// The generator of test and example MIDI files, for tests, fixtures and benchmarks.
//
//   smf_writer.h       Standard MIDI File writer: tracks, chunks, variable-length numbers
//   bulk_block.h       one bulk dump block as a System Exclusive event, with its checksum
//   tone_tables.h      the project's compiled-in tables in their used form
//   tone_generator.h   every block of a whole dump at power-on, and panel operations
//   dump_settings.h    a musician's changes, the resulting dump, the bundled example's changes
//   song_events.h      what a song sends to set the tone generator up, and partial dumps
//   generated_files.h  the example file and the benchmark inputs
//   real_song.h        songs as sequencers write them, with a dump where a person puts it
//   random.h           the fixed pseudo-random sequence the generated files use
//   random_dump.h      random dumps by seed, whole or in part
//
// Independent of the project's smf/ and convert/ code, so that it can check them; it reads
// only the tables (link pellum_dumpgen, which brings pellum_tables and pellum_platform).
#pragma once

#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/generated_files.h"
#include "tools/dumpgen/random.h"
#include "tools/dumpgen/random_dump.h"
#include "tools/dumpgen/real_song.h"
#include "tools/dumpgen/smf_writer.h"
#include "tools/dumpgen/song_events.h"
#include "tools/dumpgen/tone_generator.h"
#include "tools/dumpgen/tone_tables.h"
