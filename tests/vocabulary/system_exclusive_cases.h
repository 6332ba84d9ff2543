// One set of System Exclusive messages, as they travel on a cable (F0 ... F7), with what the
// classifier reads in each and how `show` names it: the classifier's table test and the test
// that `show`, the model, the song and `send` agree on them both read these.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tone_state.h"
#include "tables/system_exclusive.h"

namespace testing_support {

struct SysExCase {
  std::string_view name;
  std::string_view bytes;  // annotated hex, F0 to F7
  tables::SysExKind kind;
  std::uint8_t device;
  bool hasAddress;
  std::uint32_t address;
  std::uint32_t count;
  std::string_view shown;  // what `show` adds in brackets; "" for nothing
  state::Outcome outcome;  // what the model makes of it
};

using K = tables::SysExKind;
using O = state::Outcome;

inline constexpr SysExCase kSysExCases[] = {
    {"BulkDumpBlock", "F0 43 00 4C 00 01 08 00 0B 64 11 F7", K::kBulkDump, 0, true, 0x08000B, 1,
     "VQ Bulk Dump 08 00 0B, 1 data byte", O::kFollowed},
    {"BulkDumpBlockOfDevice3WhoseCountPassesItsData", "F0 43 03 4C 00 05 08 00 0B 64 11 F7",
     K::kBulkDump, 3, true, 0x08000B, 5, "VQ Bulk Dump 08 00 0B, 5 data bytes", O::kCannotFollow},
    {"BulkDumpBlockCutShortBeforeItsAddress", "F0 43 00 4C 00 F7", K::kBulkDump, 0, false, 0, 0, "",
     O::kCannotFollow},
    {"ParameterChange", "F0 43 10 4C 08 00 0B 64 F7", K::kParameterChange, 0, true, 0x08000B, 0,
     "VQ Parameter Change 08 00 0B = 64", O::kFollowed},
    {"ParameterChangeToTheSystemOnAddressOfAnotherValue", "F0 43 10 4C 00 00 7E 01 F7",
     K::kParameterChange, 0, true, 0x00007E, 0, "VQ Parameter Change 00 00 7E = 01",
     O::kCannotFollow},
    {"VqSystemOnOfDevice5", "F0 43 15 4C 00 00 7E 00 F7", K::kVqSystemOn, 5, true, 0x00007E, 0,
     "VQ System On", O::kFollowed},
    {"DumpRequest", "F0 43 20 4C 08 00 00 F7", K::kDumpRequest, 0, true, 0x080000, 0,
     "VQ Dump Request 08 00 00", O::kNoEffect},
    {"ParameterRequest", "F0 43 3F 4C 00 00 04 F7", K::kParameterRequest, 15, true, 0x000004, 0,
     "VQ Parameter Request 00 00 04", O::kNoEffect},
    {"VqMessageOfAnotherKind", "F0 43 70 4C 00 00 00 F7", K::kOtherVqKind, 0, false, 0, 0, "",
     O::kCannotFollow},
    {"AnotherModel", "F0 43 10 49 00 00 00 00 F7", K::kOtherModel, 0, false, 0, 0, "",
     O::kOutsideModel},
    {"AnotherMaker", "F0 41 10 42 12 40 00 7F 00 41 F7", K::kOtherMaker, 0, false, 0, 0, "",
     O::kCannotFollow},
    {"GmSystemOnToAllDevices", "F0 7E 7F 09 01 F7", K::kGmSystemOn, 0x7F, false, 0, 0,
     "GM System On", O::kFollowed},
    {"GmSystemOnToDevice0", "F0 7E 00 09 01 F7", K::kGmSystemOn, 0x00, false, 0, 0,
     "GM System On, device ID 00", O::kFollowed},
    {"GmSystemOnToDevice10", "F0 7E 10 09 01 F7", K::kGmSystemOn, 0x10, false, 0, 0,
     "GM System On, device ID 10", O::kCannotFollow},
    {"MasterVolumeToAllDevices", "F0 7F 7F 04 01 00 64 F7", K::kMasterVolume, 0x7F, false, 0, 0,
     "Master Volume 100", O::kFollowed},
    {"MasterVolumeToDevice10", "F0 7F 10 04 01 00 64 F7", K::kMasterVolume, 0x10, false, 0, 0,
     "Master Volume 100, device ID 10", O::kCannotFollow},
    {"GmSystemOff", "F0 7E 7F 09 02 F7", K::kUniversal, 0x7F, false, 0, 0, "", O::kCannotFollow},
    {"IdentityRequest", "F0 7E 7F 06 01 F7", K::kUniversal, 0x7F, false, 0, 0, "",
     O::kOutsideModel},
    {"Empty", "F0 F7", K::kEmpty, 0, false, 0, 0, "", O::kCannotFollow},
};

}  // namespace testing_support
