// Which events of a song are its bulk dump, and which reset the tone generator.
#pragma once

#include <cstdint>
#include <span>

#include "song/song_reader.h"

namespace song {

// True when an event (its bytes, status included) is a block of the VQ bulk dump as the
// conversion recognises one: F0, its length, the maker 43, a device byte 0n and the model 4C.
// Short and damaged blocks count: the conversion finds the dump by this test alone.
bool IsBulkDumpBlock(std::span<const std::uint8_t> event);

// The same for an event of a song.
bool IsBulkDumpBlock(const Song& song, const SongEvent& event);

// True when a block holds its byte count and address (the conversion reads nothing of a
// shorter one).
bool HasAddress(const Song& song, const SongEvent& event);

// True when the track holds a block.
bool HoldsBulkDump(const Song& song, const SongTrack& track);

// The number of the first track that holds a block, or -1.
int FirstDumpTrack(const Song& song);

// True when an event is a System On that the model takes as a reset of the whole tone
// generator (state::TakesAsSystemOn): a VQ System On (the parameter change F0 43 1n 4C 00 00
// 7E 00 F7), or a GM System On (F0 7E dd 09 01 F7) for a device ID it answers to.
bool IsSystemOn(const Song& song, const SongEvent& event);
// The same for an event's bytes as a set-up file holds them (F0, the length, the data).
bool IsSystemOnMessage(std::span<const std::uint8_t> event);

}  // namespace song
