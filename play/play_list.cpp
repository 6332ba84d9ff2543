/*
 * Turns the bytes of a file into a timed list of what will sound. PreparePlay tries its cases in
 * order, each leaving early with its PlayList filled in, and only a dump that converts and whose
 * song can be made reaches the end. Length reads such a list afterwards.
 */
#include "play/play_list.h"

#include "run/convert_image.h"
#include "smf/image_scanner.h"
#include "song/song.h"

namespace play {
namespace {

constexpr std::uint32_t kHeaderTag = 0x4D546864;  // MThd

}  // namespace

PlayList PreparePlay(std::span<const std::uint8_t> image, VqLevel level, bool original) {
  PlayList play;
  play.level = level;
  std::span<const std::uint8_t> header;
  if (!ChunkScanner(image).Next(kHeaderTag, header)) return play;

  ConversionContext context(PreferencesFor(level));
  // Runs even when `original` is set, because its outcome is what fills hasDump.
  const ConversionResult converted = ConvertImage(context, image);
  play.hasDump = converted.outcome != ConversionResult::Outcome::NoBulkData;
  if (original || !play.hasDump) {
    play.kind = PlayList::Kind::kAsItIs;
    play.list = midi::ListToSend(image);
    return play;
  }
  // Tested after the as-it-is return, so running out of memory here doesn't refuse a file asked
  // for as it is.
  if (converted.outcome == ConversionResult::Outcome::OutOfMemory) {
    play.kind = PlayList::Kind::kRefused;
    play.refusal = converted.failure;
    return play;
  }
  song::SongOptions options;
  options.level = converted.level;
  const song::SongResult made =
      song::MakeSong(image, converted.output, converted.dumpTrack, options);
  if (!made.made) {
    play.kind = PlayList::Kind::kRefused;
    play.refusal = made.refusal;
    return play;
  }
  play.kind = PlayList::Kind::kSong;
  play.startBars = made.startBars;
  play.bars = made.bars;
  play.list = midi::ListToSend(made.bytes);
  return play;
}

std::chrono::microseconds Length(const PlayList& list) {
  return list.list.messages.empty() ? std::chrono::microseconds(0) : list.list.messages.back().at;
}

}  // namespace play
