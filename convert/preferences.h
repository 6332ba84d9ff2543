// The user preferences, as the profile stores them. The command and the desktop
// application each hold their own and hand them to the conversion.
#pragma once

#include <cstdint>

struct Preferences {
  std::int16_t inputVQBulkData = 0;  // 0 from SMF, 1 from MIDI (read by nothing but the dialog)
  std::int16_t outputVQLevel = 0;    // 0 STANDARD, 1 Level 2, 2 Level 3
  std::int16_t outputSMFFormat = 0;  // 0 or 1
  std::int16_t outputSong = 0;       // 0 the set-up file only, 1 the song with its set-up
};
