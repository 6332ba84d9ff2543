/*
 * Falls through from two given paths, returned without a look at the disk, to a probe of a fixed
 * list in order.
 */
#include "play/soundfont.h"

#include <sys/stat.h>

namespace play {
namespace {

constexpr const char* kUsual[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",        "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",        "/usr/share/sounds/sf3/MuseScore_General.sf3",
    "/usr/share/sounds/sf2/MuseScore_General.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

}  // namespace

std::span<const char* const> UsualSoundFonts() { return kUsual; }

std::string FirstExisting(std::span<const char* const> places) {
  for (const char* place : places) {
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file counts, while a directory or a
    // dangling link is passed over.
    if (::stat(place, &status) == 0 && S_ISREG(status.st_mode)) return place;
  }
  return {};
}

std::string ChooseSoundFont(const std::string& given, const std::string& stored) {
  if (!given.empty()) return given;
  if (!stored.empty()) return stored;
  return FirstExisting(UsualSoundFonts());
}

}  // namespace play
