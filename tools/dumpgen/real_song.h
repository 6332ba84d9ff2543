// Songs as sequencers write them, with a recorded bulk dump put in where a person puts it.
//
// A seed makes one song, the same on every run: format 1, 4 to 24 tracks (more than 16 in
// about a third), a conductor track and instrument tracks, some channels played by two tracks.
// Before the dump the song sets itself up, spread over several tracks: now and then a GM or VQ
// System On at the start, voices by bank select and program change or by parameter changes one
// byte at a time (08 pp 01, 08 pp 02, 08 pp 03), volume, pan, sends, pitch bend range, the
// filter and envelope by control changes 71-74 and by non-registered parameters 01/20, 01/21,
// 01/63, 01/64, 01/66, now and then a part layered on another's channel, and the messages of real
// songs that no table of the tone generator holds (display text, parameters of later models, other
// models' messages, pedals). Then the dump, whole or partial, where a person puts it, and the
// music: notes, controllers, bends.
//
// About one song in fifty sends, before its dump and after its last System On, one event that
// may change the set-up in a way nobody can tell: another maker's System Exclusive, a universal
// mode message other than the GM System On, a data entry with nothing selected, or a control
// change 75-78 (the decay and the vibrato on some models, nothing on others). The song says
// which, so that a check can expect the song refused for that event and every other written.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/dumpgen/smf_writer.h"

namespace dumpgen {

// What a song holds before its dump, and how it is laid out.
enum class SongKind : std::uint8_t {
  // Followed by a model of the tone generator.
  kSystemOn,          // a GM or VQ System On at the start
  kProgramChange,     // a voice by bank select and program change
  kVoiceByteByByte,   // a voice by parameter changes to 08 pp 01, 08 pp 02, 08 pp 03
  kPartNrpn,          // non-registered parameters 01/20, 01/21, 01/63, 01/64, 01/66
  kSoundControllers,  // control changes 71-74
  kPitchBendRange,    // registered parameter 0/0
  kEffectType,        // a parameter change of an effect type
  kLayeredParts,      // a part's receive channel set to another played channel (08 pp 04)
  // Outside what the tables hold: they change nothing a set-up writes.
  kDisplayText,      // parameter changes at 06 00 00 on
  kInsertionPast,    // parameter changes to 03 00 30-03 01 xx
  kPartPast,         // part parameters 08 pp 72-08 pp 77
  kPartAbove16,      // parameter changes to parts 17-32 (08 10 xx-08 1F xx)
  kOtherModel,       // F0 43 10 49 ... and F0 43 73 ...
  kEqNrpn,           // non-registered parameters 01/30-01/35
  kDrumNrpnOutside,  // drum non-registered parameters 30-34/nn and 24/nn
  kPedals,           // control changes 67, 84, 95
  // Cannot be followed (at most one of these, see `RealSong::cannotFollow`).
  kOtherMaker,           // another maker's System Exclusive (F0 41 ...)
  kUniversalMode,        // a universal mode message other than the GM System On
  kUnselectedDataEntry,  // a data entry with no parameter selected
  kController75To78,     // control changes 75-78
  // The layout.
  kNotesAtTickZero,  // a note at tick 0
  kPartialDump,      // the dump holds some blocks only
  kMusicAfterDump,   // filter sweeps and control changes 75-78 in the music after the dump
};
inline constexpr int kSongKindCount = static_cast<int>(SongKind::kMusicAfterDump) + 1;

// "program change", "voice byte by byte", ...: a kind's name for reports.
std::string_view SongKindName(SongKind kind);

// Where the dump was put.
enum class DumpPlace : std::uint8_t {
  kAfterSetUp,  // after the song's own set-up, in one of its tracks
  kOwnTrack,    // after the song's own set-up, in a track that holds nothing else
  kVeryStart,   // at tick 0, before the song's own set-up
};
std::string_view DumpPlaceName(DumpPlace place);

struct RealSong {
  Bytes bytes;
  int trackCount = 0;
  int dumpTrack = 0;  // 0 for the first track
  std::uint32_t dumpTick = 0;
  DumpPlace place = DumpPlace::kAfterSetUp;
  std::uint32_t kinds = 0;  // bit per SongKind
  bool Holds(SongKind kind) const { return (kinds >> static_cast<int>(kind) & 1) != 0; }

  // The event that cannot be followed, when the song sends one: before the dump, after every
  // System On of the song.
  struct Unfollowable {
    SongKind kind = SongKind::kOtherMaker;
    int track = 0;  // 0 for the first track
    std::uint32_t tick = 0;
  };
  std::vector<Unfollowable> cannotFollow;  // empty, or one event
};

// The song of `seed`.
RealSong MakeRealSong(std::uint64_t seed);

}  // namespace dumpgen
