// pellum show: a readable listing of a MIDI file, event by event.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "cli/options.h"

namespace cli {

// A short description of one event as the track reader gives it (status byte first, no delta
// time): "Control Change 7 = 100 ch 1 (Volume)", "Tempo 120 bpm", "End of Track".
std::string DescribeEvent(std::span<const std::uint8_t> event);

// Lists the file's header and every event of every track with its absolute tick; gives the
// exit status. Needs the block table.
int RunShow(const ShowOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace cli
