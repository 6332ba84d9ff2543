// Fuzz target: the song with its set-up, from the bytes of an input file. The first byte
// chooses the level (byte % 3); the rest is the file, converted into its format 0 set-up and
// then rewritten as the song.
//
// Besides the sanitizers' findings it checks, for every song that is made:
//   - the strict reader reads it back whole;
//   - its header is the input's, and it holds the input's tracks;
//   - every track but the dump track holds the input's events (their number), and the dump
//     track the input's without the blocks it removed, with the set-up's events in their place
//     and the System Ons at its start when they went there;
// and that a song that is not made says why.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "run/convert_image.h"
#include "song/dump_blocks.h"
#include "song/song.h"
#include "song/song_reader.h"

namespace {

constexpr const char* kTarget = "fuzz_song";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const VqLevel level = kLevels[data[0] % 3];
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  ConversionContext context(PreferencesFor(level));
  const ConversionResult setup = ConvertImage(context, input);
  if (setup.outcome != ConversionResult::Outcome::Converted) return 0;

  song::SongOptions options;
  options.level = level;
  const song::SongResult made = song::MakeSong(input, setup.output, setup.dumpTrack, options);
  if (!made.made) {
    if (made.refusal.empty()) fuzz::Fail(kTarget, "a song was refused without a reason");
    return 0;
  }
  const song::SongReading in = song::ReadSong(input);
  const song::SongReading out = song::ReadSong(made.bytes);
  if (!in.song) fuzz::Fail(kTarget, "a song was made of a file the reader refuses");
  if (!out.song) fuzz::Fail(kTarget, "the song does not read back: " + out.refusal);
  if (!std::equal(made.bytes.begin(), made.bytes.begin() + 14, input.begin())) {
    fuzz::Fail(kTarget, "the song's header is not the input's");
  }
  const auto& inTracks = in.song->tracks;
  const auto& outTracks = out.song->tracks;
  if (inTracks.size() != outTracks.size()) fuzz::Fail(kTarget, "the song lost or gained tracks");
  for (std::size_t t = 0; t < inTracks.size(); ++t) {
    std::uint64_t expected = inTracks[t].eventCount;
    if (static_cast<int>(t) == setup.dumpTrack) {
      expected = expected - made.removedBlocks + made.setupEvents + made.startEvents;
    }
    if (outTracks[t].eventCount != expected) {
      fuzz::Fail(kTarget, "track " + std::to_string(t) + " holds " +
                              std::to_string(outTracks[t].eventCount) + " events, not " +
                              std::to_string(expected));
    }
  }
  return 0;
}
