// The user preferences, as the profile stores them. The command and the desktop
// application each hold their own and hand them to the conversion.
#pragma once

#include <cstdint>

#include "convert/vq_level.h"

struct Preferences {
  std::int16_t inputVQBulkData = 0;  // 0 from SMF, 1 from MIDI (read by nothing but the dialog)
  std::int16_t outputVQLevel = 0;    // stored: 0 STANDARD, 1 Level 2, 2 Level 3 (vq_level.h)
  std::int16_t outputSMFFormat = 0;  // 0 or 1
  std::int16_t outputSong = 0;       // 0 the set-up file only, 1 the song with its set-up
};

// The preferences of a conversion at `level` in `format` (0 or 1), as the profile would store
// them.
inline Preferences PreferencesFor(VqLevel level, std::int16_t format = 0) {
  return Preferences{0, StoredLevel(level), format, 0};
}
