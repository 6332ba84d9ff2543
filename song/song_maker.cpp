/*
 * Turns the result of MakeSong into either output bytes or a refusal with its message box text.
 */
#include "song/song_maker.h"

namespace song {

OutputMaker::Made SongMaker::Make(std::span<const std::uint8_t> input,
                                  const ConversionResult& setup, std::string_view displayName) {
  SongOptions options;
  // MakeSong may convert again at this level, so it must be the one setup.output was made at.
  options.level = setup.level;
  result_ = MakeSong(input, setup.output, setup.dumpTrack, options);
  Made made;
  if (result_.made) {
    made.bytes = std::move(result_.bytes);
    // Result() keeps the counts, without the bytes handed over above.
    result_.bytes.clear();
  } else {
    made.refusal = result_.refusal;
    made.message = SongRefusalMessage(displayName, result_.refusal);
  }
  return made;
}

// The refusal comes without a final full stop, as one is added here.
std::string SongRefusalMessage(std::string_view displayName, std::string_view refusal) {
  return "The song cannot be written with its set-up:\n  " + std::string(displayName) + ": " +
         std::string(refusal) +
         ".\n\nThe set-up file still works: choose \"set-up only\" in the Preferences.";
}

}  // namespace song
