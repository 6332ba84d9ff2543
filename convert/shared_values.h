// The values that one conversion run shares between the run and the converter.
#pragma once

#include <cstdint>

class SmfHolder;

// The three user preferences, as the profile stores them.
struct Preferences {
  std::int16_t inputVQBulkData = 0;  // 0 from SMF, 1 from MIDI (read by nothing but the dialog)
  std::int16_t outputVQLevel = 0;    // 0 STANDARD, 1 Level 2, 2 Level 3
  std::int16_t outputSMFFormat = 0;  // 0 or 1
};

// What conversions read: 0, 0, 0 until the application or the command loads the profile.
extern Preferences preferences;

extern SmfHolder* inputHolder;       // the run's input file
extern SmfHolder* outputHolder;      // the run's output file; Finish writes format 1's track 0
extern std::uint16_t bulkFound;      // the verdict of the last converted track
extern std::uint16_t tickStep;       // ticks between set-up events: 2 at 480 per quarter, else 1
extern std::uint32_t pendingDelta;   // the delta time of the next event AddSetupEvent files
extern std::uint8_t heldChorusSend;  // the chorus send held for the reverb send; 0 at run start
