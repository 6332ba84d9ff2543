// What an event is, in the words `pellum show` lists it with and explain names where a setting
// came from: "Control Change 7 = 100 ch 1 (Volume)", "Tempo 120 bpm", "End of Track", "System
// Exclusive, 11 bytes (VQ Parameter Change 08 00 07 = 64)".
#pragma once

#include <span>
#include <string>

namespace state {

// An event as the track reader gives it (status byte first, no delta time; a System Exclusive
// event and a meta event with their lengths).
std::string DescribeEvent(std::span<const std::uint8_t> event);

// An event as the play order gives it (PlayedEvent::bytes: a System Exclusive event without
// its length, a meta event with it).
std::string DescribePlayedEvent(std::span<const std::uint8_t> event);

}  // namespace state
