// Which SoundFont a play uses: the one asked for, else the profile's (key SoundFont of section
// Preference), else the first General MIDI SoundFont found where Debian's packages put them.
#pragma once

#include <span>
#include <string>

namespace play {

// Where Debian's General MIDI SoundFonts lie, in the order they are preferred: the system's
// choice (an alternative), then the larger ones before the small.
std::span<const char* const> UsualSoundFonts();

// The first of `places` that exists, or "".
std::string FirstExisting(std::span<const char* const> places);

// The SoundFont to load, or "" when there is none (`given` and `stored` empty, none installed).
std::string ChooseSoundFont(const std::string& given, const std::string& stored);

// What to do when no SoundFont is found.
inline constexpr const char* kNoSoundFont =
    "no SoundFont found: install a General MIDI SoundFont (Debian's timgm6mb-soundfont or "
    "fluid-soundfont-gm), or name one with --soundfont FILE";

}  // namespace play
