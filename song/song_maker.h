// The song output of the conversion run: the input song with the set-up in place of its dump.
#pragma once

#include "run/output_maker.h"
#include "song/song.h"

namespace song {

class SongMaker : public OutputMaker {
 public:
  Made Make(std::span<const std::uint8_t> input, const ConversionResult& setup,
            std::string_view displayName) override;
  // What the last Make made: the song's counts, the shift, the other tracks with a dump.
  const SongResult& Result() const { return result_; }

 private:
  SongResult result_;
};

// The message box text for a song that cannot be made, on the desktop.
std::string SongRefusalMessage(std::string_view displayName, std::string_view refusal);

}  // namespace song
