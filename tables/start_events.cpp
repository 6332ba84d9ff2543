// The start events that open every converted track, and the time resolution of the output.
#include <array>

#include "tables/byte_writer.h"
#include "tables/families.h"
#include "tables/stored_form.h"

namespace tables {
namespace {

// Time signature 4/4, 24 MIDI clocks per click, 8 thirty-second notes per quarter note.
constexpr auto kTimeSignature = ToStoredForm(HexTable<7>("FF 58 04 04 02 18 08"));

// Tempo: 500000 microseconds per quarter note.
constexpr auto kTempo = ToStoredForm(HexTable<6>("FF 51 03 07 A1 20"));

// GM System On as a System Exclusive event: F0, length 5, data.
constexpr auto kGmSystemOn = ToStoredForm(HexTable<7>("F0 05 7E 7F 09 01 F7"));

// VQ System On: parameter change of device 0 to address 00 00 7E, value 00.
constexpr auto kVqSystemOn = ToStoredForm(HexTable<10>("F0 08 43 10 4C 00 00 7E 00 F7"));

// Element Reserve: parameter change to address 08 pp 00 with value vv. The part pp (byte 6)
// and the value vv (byte 8) are 0 here and filled in when the message is sent.
constexpr auto kResetReservedNotes = ToStoredForm(HexTable<10>("F0 08 43 10 4C 08 00 00 00 F7"));

// Time resolution: a length byte 3 and the text "480".
constexpr auto kTimeResolution = ToStoredForm(HexTable<4>("03 34 38 30"));

constexpr platform::ResourceEntry kEntries[] = {
    {"VQEX_METAEV_TIMESIG", kTimeSignature, kUsedFormOf<kTimeSignature>},
    {"VQEX_METAEV_TEMPO", kTempo, kUsedFormOf<kTempo>},
    {"VQEX_SYSEX_GMSYSTEMON", kGmSystemOn, kUsedFormOf<kGmSystemOn>},
    {"VQEX_SYSEX_VQSYSTEMON", kVqSystemOn, kUsedFormOf<kVqSystemOn>},
    {"VQEX_SYSEX_RESETVQRSVNOTE", kResetReservedNotes, kUsedFormOf<kResetReservedNotes>},
    {"STR_VQTIMERESOLUTION", kTimeResolution, kUsedFormOf<kTimeResolution>},
};
static_assert(std::size(kEntries) == kStartEventTableCount);

}  // namespace

std::span<const platform::ResourceEntry> StartEventTables() { return kEntries; }

}  // namespace tables
