// The parameter names: one row per parameter start of every description table, as in
// tables/names/parameter-names.tsv (block, entry, size, name, format).
#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "tables/names.h"
#include "tables/text_pool.h"

namespace tables {
namespace {

using F = ValueFormat;

// clang-format off
constexpr ParameterName kParameterNames[] = {
    // 000000 system
    {0x000000, 0x00, 4, "Master Tune", F::kNibbles},
    {0x000000, 0x04, 1, "Master Volume", F::kNumber},
    {0x000000, 0x05, 1, "Master Attenuator", F::kNumber},
    {0x000000, 0x06, 1, "Transpose", F::kSigned64},

    // 020100 reverb
    {0x020100, 0x00, 2, "Reverb Type", F::kEffectType},
    {0x020100, 0x02, 1, "Reverb Parameter 1", F::kNumber},
    {0x020100, 0x03, 1, "Reverb Parameter 2", F::kNumber},
    {0x020100, 0x04, 1, "Reverb Parameter 3", F::kNumber},
    {0x020100, 0x05, 1, "Reverb Parameter 4", F::kNumber},
    {0x020100, 0x06, 1, "Reverb Parameter 5", F::kNumber},
    {0x020100, 0x07, 1, "Reverb Parameter 6", F::kNumber},
    {0x020100, 0x08, 1, "Reverb Parameter 7", F::kNumber},
    {0x020100, 0x09, 1, "Reverb Parameter 8", F::kNumber},
    {0x020100, 0x0A, 1, "Reverb Parameter 9", F::kNumber},
    {0x020100, 0x0B, 1, "Reverb Parameter 10", F::kNumber},
    {0x020100, 0x0C, 1, "Reverb Return", F::kNumber},
    {0x020100, 0x0D, 1, "Reverb Pan", F::kPan},

    // 020110 reverb, second block
    {0x020110, 0x00, 1, "Reverb Parameter 11", F::kNumber},
    {0x020110, 0x01, 1, "Reverb Parameter 12", F::kNumber},
    {0x020110, 0x02, 1, "Reverb Parameter 13", F::kNumber},
    {0x020110, 0x03, 1, "Reverb Parameter 14", F::kNumber},
    {0x020110, 0x04, 1, "Reverb Parameter 15", F::kNumber},
    {0x020110, 0x05, 1, "Reverb Parameter 16", F::kNumber},

    // 020120 chorus
    {0x020120, 0x00, 2, "Chorus Type", F::kEffectType},
    {0x020120, 0x02, 1, "Chorus Parameter 1", F::kNumber},
    {0x020120, 0x03, 1, "Chorus Parameter 2", F::kNumber},
    {0x020120, 0x04, 1, "Chorus Parameter 3", F::kNumber},
    {0x020120, 0x05, 1, "Chorus Parameter 4", F::kNumber},
    {0x020120, 0x06, 1, "Chorus Parameter 5", F::kNumber},
    {0x020120, 0x07, 1, "Chorus Parameter 6", F::kNumber},
    {0x020120, 0x08, 1, "Chorus Parameter 7", F::kNumber},
    {0x020120, 0x09, 1, "Chorus Parameter 8", F::kNumber},
    {0x020120, 0x0A, 1, "Chorus Parameter 9", F::kNumber},
    {0x020120, 0x0B, 1, "Chorus Parameter 10", F::kNumber},
    {0x020120, 0x0C, 1, "Chorus Return", F::kNumber},
    {0x020120, 0x0D, 1, "Chorus Pan", F::kPan},
    {0x020120, 0x0E, 1, "Send Chorus To Reverb", F::kNumber},

    // 020130 chorus, second block
    {0x020130, 0x00, 1, "Chorus Parameter 11", F::kNumber},
    {0x020130, 0x01, 1, "Chorus Parameter 12", F::kNumber},
    {0x020130, 0x02, 1, "Chorus Parameter 13", F::kNumber},
    {0x020130, 0x03, 1, "Chorus Parameter 14", F::kNumber},
    {0x020130, 0x04, 1, "Chorus Parameter 15", F::kNumber},
    {0x020130, 0x05, 1, "Chorus Parameter 16", F::kNumber},

    // 020140 variation
    {0x020140, 0x00, 2, "Variation Type", F::kEffectType},
    {0x020140, 0x02, 2, "Variation Parameter 1", F::kWord},
    {0x020140, 0x04, 2, "Variation Parameter 2", F::kWord},
    {0x020140, 0x06, 2, "Variation Parameter 3", F::kWord},
    {0x020140, 0x08, 2, "Variation Parameter 4", F::kWord},
    {0x020140, 0x0A, 2, "Variation Parameter 5", F::kWord},
    {0x020140, 0x0C, 2, "Variation Parameter 6", F::kWord},
    {0x020140, 0x0E, 2, "Variation Parameter 7", F::kWord},
    {0x020140, 0x10, 2, "Variation Parameter 8", F::kWord},
    {0x020140, 0x12, 2, "Variation Parameter 9", F::kWord},
    {0x020140, 0x14, 2, "Variation Parameter 10", F::kWord},
    {0x020140, 0x16, 1, "Variation Return", F::kNumber},
    {0x020140, 0x17, 1, "Variation Pan", F::kPan},
    {0x020140, 0x18, 1, "Send Variation To Reverb", F::kNumber},
    {0x020140, 0x19, 1, "Send Variation To Chorus", F::kNumber},
    {0x020140, 0x1A, 1, "Variation Connection", F::kConnection},
    {0x020140, 0x1B, 1, "Variation Part", F::kPart},
    {0x020140, 0x1C, 1, "MW Variation Control Depth", F::kSigned64},
    {0x020140, 0x1D, 1, "Bend Variation Control Depth", F::kSigned64},
    {0x020140, 0x1E, 1, "CAT Variation Control Depth", F::kSigned64},
    {0x020140, 0x1F, 1, "AC1 Variation Control Depth", F::kSigned64},
    {0x020140, 0x20, 1, "AC2 Variation Control Depth", F::kSigned64},

    // 020170 variation, second block
    {0x020170, 0x00, 1, "Variation Parameter 11", F::kNumber},
    {0x020170, 0x01, 1, "Variation Parameter 12", F::kNumber},
    {0x020170, 0x02, 1, "Variation Parameter 13", F::kNumber},
    {0x020170, 0x03, 1, "Variation Parameter 14", F::kNumber},
    {0x020170, 0x04, 1, "Variation Parameter 15", F::kNumber},
    {0x020170, 0x05, 1, "Variation Parameter 16", F::kNumber},

    // 024000 equaliser
    {0x024000, 0x00, 1, "EQ Type", F::kEqType},
    {0x024000, 0x01, 1, "EQ Gain 1", F::kSigned64},
    {0x024000, 0x02, 1, "EQ Frequency 1", F::kNumber},
    {0x024000, 0x03, 1, "EQ Q 1", F::kTenths},
    {0x024000, 0x04, 1, "EQ Shape 1", F::kEqShape},
    {0x024000, 0x05, 1, "EQ Gain 2", F::kSigned64},
    {0x024000, 0x06, 1, "EQ Frequency 2", F::kNumber},
    {0x024000, 0x07, 1, "EQ Q 2", F::kTenths},
    {0x024000, 0x08, 1, "Reserved", F::kHex},
    {0x024000, 0x09, 1, "EQ Gain 3", F::kSigned64},
    {0x024000, 0x0A, 1, "EQ Frequency 3", F::kNumber},
    {0x024000, 0x0B, 1, "EQ Q 3", F::kTenths},
    {0x024000, 0x0C, 1, "Reserved", F::kHex},
    {0x024000, 0x0D, 1, "EQ Gain 4", F::kSigned64},
    {0x024000, 0x0E, 1, "EQ Frequency 4", F::kNumber},
    {0x024000, 0x0F, 1, "EQ Q 4", F::kTenths},
    {0x024000, 0x10, 1, "Reserved", F::kHex},
    {0x024000, 0x11, 1, "EQ Gain 5", F::kSigned64},
    {0x024000, 0x12, 1, "EQ Frequency 5", F::kNumber},
    {0x024000, 0x13, 1, "EQ Q 5", F::kTenths},
    {0x024000, 0x14, 1, "EQ Shape 5", F::kEqShape},

    // 030000 insertion effect
    {0x030000, 0x00, 2, "Insertion Type", F::kEffectType},
    {0x030000, 0x02, 1, "Insertion Parameter 1", F::kNumber},
    {0x030000, 0x03, 1, "Insertion Parameter 2", F::kNumber},
    {0x030000, 0x04, 1, "Insertion Parameter 3", F::kNumber},
    {0x030000, 0x05, 1, "Insertion Parameter 4", F::kNumber},
    {0x030000, 0x06, 1, "Insertion Parameter 5", F::kNumber},
    {0x030000, 0x07, 1, "Insertion Parameter 6", F::kNumber},
    {0x030000, 0x08, 1, "Insertion Parameter 7", F::kNumber},
    {0x030000, 0x09, 1, "Insertion Parameter 8", F::kNumber},
    {0x030000, 0x0A, 1, "Insertion Parameter 9", F::kNumber},
    {0x030000, 0x0B, 1, "Insertion Parameter 10", F::kNumber},
    {0x030000, 0x0C, 1, "Insertion Part", F::kPart},
    {0x030000, 0x0D, 1, "MW Insertion Control Depth", F::kSigned64},
    {0x030000, 0x0E, 1, "Bend Insertion Control Depth", F::kSigned64},
    {0x030000, 0x0F, 1, "CAT Insertion Control Depth", F::kSigned64},
    {0x030000, 0x10, 1, "AC1 Insertion Control Depth", F::kSigned64},
    {0x030000, 0x11, 1, "AC2 Insertion Control Depth", F::kSigned64},

    // 030020 insertion effect, second block
    {0x030020, 0x00, 1, "Insertion Parameter 11", F::kNumber},
    {0x030020, 0x01, 1, "Insertion Parameter 12", F::kNumber},
    {0x030020, 0x02, 1, "Insertion Parameter 13", F::kNumber},
    {0x030020, 0x03, 1, "Insertion Parameter 14", F::kNumber},
    {0x030020, 0x04, 1, "Insertion Parameter 15", F::kNumber},
    {0x030020, 0x05, 1, "Insertion Parameter 16", F::kNumber},

    // 080000 multi part, head block (the tenth part: 080900)
    {0x080000, 0x00, 1, "Element Reserve", F::kNumber},
    {0x080000, 0x01, 3, "Bank Select MSB/LSB And Program", F::kProgram},
    {0x080000, 0x04, 1, "Receive Channel", F::kChannel},
    {0x080000, 0x05, 1, "Mono/Poly Mode", F::kMonoPoly},
    {0x080000, 0x06, 1, "Same Note Number Key On Assign", F::kKeyAssign},
    {0x080000, 0x07, 1, "Part Mode", F::kPartMode},
    {0x080000, 0x08, 1, "Note Shift", F::kSigned64},
    {0x080000, 0x09, 2, "Detune", F::kNibbles},
    {0x080000, 0x0B, 1, "Volume", F::kNumber},
    {0x080000, 0x0C, 1, "Velocity Sense Depth", F::kNumber},
    {0x080000, 0x0D, 1, "Velocity Sense Offset", F::kNumber},
    {0x080000, 0x0E, 1, "Pan", F::kPan},
    {0x080000, 0x0F, 1, "Note Limit Low", F::kNote},
    {0x080000, 0x10, 1, "Note Limit High", F::kNote},
    {0x080000, 0x11, 1, "Dry Level", F::kNumber},
    {0x080000, 0x12, 1, "Chorus Send", F::kNumber},
    {0x080000, 0x13, 1, "Reverb Send", F::kNumber},
    {0x080000, 0x14, 1, "Variation Send", F::kNumber},
    {0x080000, 0x15, 1, "Vibrato Rate", F::kSigned64},
    {0x080000, 0x16, 1, "Vibrato Depth", F::kSigned64},
    {0x080000, 0x17, 1, "Vibrato Delay", F::kSigned64},
    {0x080000, 0x18, 1, "Filter Cutoff Frequency", F::kSigned64},
    {0x080000, 0x19, 1, "Filter Resonance", F::kSigned64},
    {0x080000, 0x1A, 1, "EG Attack Time", F::kSigned64},
    {0x080000, 0x1B, 1, "EG Decay Time", F::kSigned64},
    {0x080000, 0x1C, 1, "EG Release Time", F::kSigned64},
    {0x080000, 0x1D, 1, "MW Pitch Control", F::kSigned64},
    {0x080000, 0x1E, 1, "MW Filter Control", F::kSigned64},
    {0x080000, 0x1F, 1, "MW Amplitude Control", F::kSigned64},
    {0x080000, 0x20, 1, "MW LFO PMod Depth", F::kNumber},
    {0x080000, 0x21, 1, "MW LFO FMod Depth", F::kNumber},
    {0x080000, 0x22, 1, "MW LFO AMod Depth", F::kNumber},
    {0x080000, 0x23, 1, "Bend Pitch Control", F::kSigned64},
    {0x080000, 0x24, 1, "Bend Filter Control", F::kSigned64},
    {0x080000, 0x25, 1, "Bend Amplitude Control", F::kSigned64},
    {0x080000, 0x26, 1, "Bend LFO PMod Depth", F::kNumber},
    {0x080000, 0x27, 1, "Bend LFO FMod Depth", F::kNumber},
    {0x080000, 0x28, 1, "Bend LFO AMod Depth", F::kNumber},

    // 080030 multi part, second block (the tenth part: 080930)
    {0x080030, 0x00, 1, "Receive Pitch Bend", F::kSwitch},
    {0x080030, 0x01, 1, "Receive Channel Aftertouch", F::kSwitch},
    {0x080030, 0x02, 1, "Receive Program Change", F::kSwitch},
    {0x080030, 0x03, 1, "Receive Control Change", F::kSwitch},
    {0x080030, 0x04, 1, "Receive Poly Aftertouch", F::kSwitch},
    {0x080030, 0x05, 1, "Receive Note Message", F::kSwitch},
    {0x080030, 0x06, 1, "Receive RPN", F::kSwitch},
    {0x080030, 0x07, 1, "Receive NRPN", F::kSwitch},
    {0x080030, 0x08, 1, "Receive Modulation", F::kSwitch},
    {0x080030, 0x09, 1, "Receive Volume", F::kSwitch},
    {0x080030, 0x0A, 1, "Receive Pan", F::kSwitch},
    {0x080030, 0x0B, 1, "Receive Expression", F::kSwitch},
    {0x080030, 0x0C, 1, "Receive Hold 1", F::kSwitch},
    {0x080030, 0x0D, 1, "Receive Portamento", F::kSwitch},
    {0x080030, 0x0E, 1, "Receive Sostenuto", F::kSwitch},
    {0x080030, 0x0F, 1, "Receive Soft Pedal", F::kSwitch},
    {0x080030, 0x10, 1, "Receive Bank Select", F::kSwitch},
    {0x080030, 0x11, 1, "Scale Tuning C", F::kSigned64},
    {0x080030, 0x12, 1, "Scale Tuning C#", F::kSigned64},
    {0x080030, 0x13, 1, "Scale Tuning D", F::kSigned64},
    {0x080030, 0x14, 1, "Scale Tuning D#", F::kSigned64},
    {0x080030, 0x15, 1, "Scale Tuning E", F::kSigned64},
    {0x080030, 0x16, 1, "Scale Tuning F", F::kSigned64},
    {0x080030, 0x17, 1, "Scale Tuning F#", F::kSigned64},
    {0x080030, 0x18, 1, "Scale Tuning G", F::kSigned64},
    {0x080030, 0x19, 1, "Scale Tuning G#", F::kSigned64},
    {0x080030, 0x1A, 1, "Scale Tuning A", F::kSigned64},
    {0x080030, 0x1B, 1, "Scale Tuning A#", F::kSigned64},
    {0x080030, 0x1C, 1, "Scale Tuning B", F::kSigned64},
    {0x080030, 0x1D, 1, "CAT Pitch Control", F::kSigned64},
    {0x080030, 0x1E, 1, "CAT Filter Control", F::kSigned64},
    {0x080030, 0x1F, 1, "CAT Amplitude Control", F::kSigned64},
    {0x080030, 0x20, 1, "CAT LFO PMod Depth", F::kNumber},
    {0x080030, 0x21, 1, "CAT LFO FMod Depth", F::kNumber},
    {0x080030, 0x22, 1, "CAT LFO AMod Depth", F::kNumber},
    {0x080030, 0x23, 1, "PAT Pitch Control", F::kSigned64},
    {0x080030, 0x24, 1, "PAT Filter Control", F::kSigned64},
    {0x080030, 0x25, 1, "PAT Amplitude Control", F::kSigned64},
    {0x080030, 0x26, 1, "PAT LFO PMod Depth", F::kNumber},
    {0x080030, 0x27, 1, "PAT LFO FMod Depth", F::kNumber},
    {0x080030, 0x28, 1, "PAT LFO AMod Depth", F::kNumber},
    {0x080030, 0x29, 1, "AC1 Controller Number", F::kNumber},
    {0x080030, 0x2A, 1, "AC1 Pitch Control", F::kSigned64},
    {0x080030, 0x2B, 1, "AC1 Filter Control", F::kSigned64},
    {0x080030, 0x2C, 1, "AC1 Amplitude Control", F::kSigned64},
    {0x080030, 0x2D, 1, "AC1 LFO PMod Depth", F::kNumber},
    {0x080030, 0x2E, 1, "AC1 LFO FMod Depth", F::kNumber},
    {0x080030, 0x2F, 1, "AC1 LFO AMod Depth", F::kNumber},
    {0x080030, 0x30, 1, "AC2 Controller Number", F::kNumber},
    {0x080030, 0x31, 1, "AC2 Pitch Control", F::kSigned64},
    {0x080030, 0x32, 1, "AC2 Filter Control", F::kSigned64},
    {0x080030, 0x33, 1, "AC2 Amplitude Control", F::kSigned64},
    {0x080030, 0x34, 1, "AC2 LFO PMod Depth", F::kNumber},
    {0x080030, 0x35, 1, "AC2 LFO FMod Depth", F::kNumber},
    {0x080030, 0x36, 1, "AC2 LFO AMod Depth", F::kNumber},
    {0x080030, 0x37, 1, "Portamento Switch", F::kSwitch},
    {0x080030, 0x38, 1, "Portamento Time", F::kNumber},
    {0x080030, 0x39, 1, "Pitch EG Initial Level", F::kSigned64},
    {0x080030, 0x3A, 1, "Pitch EG Attack Time", F::kSigned64},
    {0x080030, 0x3B, 1, "Pitch EG Release Level", F::kSigned64},
    {0x080030, 0x3C, 1, "Pitch EG Release Time", F::kSigned64},
    {0x080030, 0x3D, 1, "Velocity Limit Low", F::kNumber},
    {0x080030, 0x3E, 1, "Velocity Limit High", F::kNumber},

    // 100000 A/D part, head block
    {0x100000, 0x00, 1, "Input Gain", F::kInputGain},
    {0x100000, 0x01, 1, "Reserved", F::kHex},
    {0x100000, 0x02, 1, "Reserved", F::kHex},
    {0x100000, 0x03, 1, "Reserved", F::kHex},
    {0x100000, 0x04, 1, "Receive Channel", F::kChannel},
    {0x100000, 0x05, 1, "Reserved", F::kHex},
    {0x100000, 0x06, 1, "Reserved", F::kHex},
    {0x100000, 0x07, 1, "Reserved", F::kHex},
    {0x100000, 0x08, 1, "Reserved", F::kHex},
    {0x100000, 0x09, 1, "Reserved", F::kHex},
    {0x100000, 0x0A, 1, "Reserved", F::kHex},
    {0x100000, 0x0B, 1, "Volume", F::kNumber},
    {0x100000, 0x0C, 1, "Reserved", F::kHex},
    {0x100000, 0x0D, 1, "Reserved", F::kHex},
    {0x100000, 0x0E, 1, "Pan", F::kPan},
    {0x100000, 0x0F, 1, "Reserved", F::kHex},
    {0x100000, 0x10, 1, "Reserved", F::kHex},
    {0x100000, 0x11, 1, "Dry Level", F::kNumber},
    {0x100000, 0x12, 1, "Chorus Send", F::kNumber},
    {0x100000, 0x13, 1, "Reverb Send", F::kNumber},
    {0x100000, 0x14, 1, "Variation Send", F::kNumber},

    // 100030 A/D part, second block
    {0x100030, 0x00, 1, "Reserved", F::kHex},
    {0x100030, 0x01, 1, "Reserved", F::kHex},
    {0x100030, 0x02, 1, "Receive Program Change", F::kSwitch},
    {0x100030, 0x03, 1, "Receive Control Change", F::kSwitch},
    {0x100030, 0x04, 1, "Reserved", F::kHex},
    {0x100030, 0x05, 1, "Reserved", F::kHex},
    {0x100030, 0x06, 1, "Reserved", F::kHex},
    {0x100030, 0x07, 1, "Reserved", F::kHex},
    {0x100030, 0x08, 1, "Reserved", F::kHex},
    {0x100030, 0x09, 1, "Receive Volume", F::kSwitch},
    {0x100030, 0x0A, 1, "Receive Pan", F::kSwitch},
    {0x100030, 0x0B, 1, "Receive Expression", F::kSwitch},
    {0x100030, 0x0C, 1, "Reserved", F::kHex},
    {0x100030, 0x0D, 1, "Reserved", F::kHex},
    {0x100030, 0x0E, 1, "Reserved", F::kHex},
    {0x100030, 0x0F, 1, "Reserved", F::kHex},
    {0x100030, 0x10, 1, "Receive Bank Select", F::kSwitch},
    {0x100030, 0x11, 1, "Reserved", F::kHex},
    {0x100030, 0x12, 1, "Reserved", F::kHex},
    {0x100030, 0x13, 1, "Reserved", F::kHex},
    {0x100030, 0x14, 1, "Reserved", F::kHex},
    {0x100030, 0x15, 1, "Reserved", F::kHex},
    {0x100030, 0x16, 1, "Reserved", F::kHex},
    {0x100030, 0x17, 1, "Reserved", F::kHex},
    {0x100030, 0x18, 1, "Reserved", F::kHex},
    {0x100030, 0x19, 1, "Reserved", F::kHex},
    {0x100030, 0x1A, 1, "Reserved", F::kHex},
    {0x100030, 0x1B, 1, "Reserved", F::kHex},
    {0x100030, 0x1C, 1, "Reserved", F::kHex},
    {0x100030, 0x1D, 1, "Reserved", F::kHex},
    {0x100030, 0x1E, 1, "Reserved", F::kHex},
    {0x100030, 0x1F, 1, "Reserved", F::kHex},
    {0x100030, 0x20, 1, "Reserved", F::kHex},
    {0x100030, 0x21, 1, "Reserved", F::kHex},
    {0x100030, 0x22, 1, "Reserved", F::kHex},
    {0x100030, 0x23, 1, "Reserved", F::kHex},
    {0x100030, 0x24, 1, "Reserved", F::kHex},
    {0x100030, 0x25, 1, "Reserved", F::kHex},
    {0x100030, 0x26, 1, "Reserved", F::kHex},
    {0x100030, 0x27, 1, "Reserved", F::kHex},
    {0x100030, 0x28, 1, "Reserved", F::kHex},
    {0x100030, 0x29, 1, "AC1 Controller Number", F::kNumber},
    {0x100030, 0x2A, 1, "Reserved", F::kHex},
    {0x100030, 0x2B, 1, "Reserved", F::kHex},
    {0x100030, 0x2C, 1, "Reserved", F::kHex},
    {0x100030, 0x2D, 1, "Reserved", F::kHex},
    {0x100030, 0x2E, 1, "Reserved", F::kHex},
    {0x100030, 0x2F, 1, "Reserved", F::kHex},
    {0x100030, 0x30, 1, "AC2 Controller Number", F::kNumber},

    // 300000 drum set-up, one note
    {0x300000, 0x00, 1, "Pitch Coarse", F::kSigned64},
    {0x300000, 0x01, 1, "Pitch Fine", F::kSigned64},
    {0x300000, 0x02, 1, "Level", F::kNumber},
    {0x300000, 0x03, 1, "Alternate Group", F::kGroup},
    {0x300000, 0x04, 1, "Pan", F::kPan},
    {0x300000, 0x05, 1, "Reverb Send", F::kNumber},
    {0x300000, 0x06, 1, "Chorus Send", F::kNumber},
    {0x300000, 0x07, 1, "Variation Send", F::kNumber},
    {0x300000, 0x08, 1, "Key Assign", F::kKeyAssign},
    {0x300000, 0x09, 1, "Receive Note Off", F::kSwitch},
    {0x300000, 0x0A, 1, "Receive Note On", F::kSwitch},
    {0x300000, 0x0B, 1, "Filter Cutoff Frequency", F::kSigned64},
    {0x300000, 0x0C, 1, "Filter Resonance", F::kSigned64},
    {0x300000, 0x0D, 1, "EG Attack Rate", F::kSigned64},
    {0x300000, 0x0E, 1, "EG Decay 1 Rate", F::kSigned64},
    {0x300000, 0x0F, 1, "EG Decay 2 Rate", F::kSigned64},
};
// clang-format on

constexpr std::string_view kFormatWords[] = {
    "number",     "signed64",  "pan",        "note",     "switch",    "channel",    "part",
    "effecttype", "program",   "partmode",   "monopoly", "keyassign", "connection", "hex",
    "nibbles",    "word",      "eqtype",     "eqshape",  "tenths",    "inputgain",  "group",
    "drywet",     "erbalance", "signed64db", "tenthsms", "phase",     "table",
};
// FormatWord uses the enumerator's value as the index, so there must be one word per format.
// kTable is the last enumerator with value 26, hence 27 words. The sum relies on kTable staying
// last: a new format goes before it, with its word at the same position in the list. Only the
// number of words is checked here; their order has to be kept by hand, since two swapped words
// still compile.
static_assert(std::size(kFormatWords) == static_cast<std::size_t>(ValueFormat::kTable) + 1);

// FindParameterName searches by halves and would miss rows that are present if the table were out
// of order, so a misplaced row stops the build here. Neighbours with equal keys pass the check;
// the search would then give the first of them. The check reads the source table, and the packed
// rows have to keep its order for it to hold for them too.
static_assert(std::is_sorted(std::begin(kParameterNames), std::end(kParameterNames),
                             [](const ParameterName& a, const ParameterName& b) {
                               // The entry decides only within one block. {0x020100, 0x0D} comes
                               // before {0x020110, 0x00} although its entry is larger, because its
                               // block is smaller. This must stay the same order as the pair
                               // comparison in FindParameterName; changing one without the other
                               // breaks the search.
                               return a.block != b.block ? a.block < b.block : a.entry < b.entry;
                             }),
              "the parameter names are in the order of block and entry");

// The rows as compiled in: the names as places in one pool.
struct PackedParameterName {
  // The first half of the search key. The tenth part's blocks 080900 and 080930 don't occur here,
  // as FindParameterName maps them to 080000 and 080030 before it searches.
  std::uint32_t block;
  // The second half of the key: an offset from the block's address, not an address. Reverb Return
  // has entry 0x0C in block 020100, so it is at 02 01 0C. Reverb Parameter 11 is at 02 01 10, yet
  // its entry is 0x00, since a new block begins there.
  std::uint8_t entry;
  // Within a block, entry plus size gives the entry of the next row: Detune at 0x09 takes 2 bytes,
  // so Volume follows at 0x0B. The rows thus cover each block without gaps, with unused bytes
  // listed as "Reserved". A row whose size changes moves the start of the rows after it.
  std::uint8_t size;
  // Stands before the name here but after it in ParameterName. Both structs are filled by
  // position, so the two conversions below have to list the fields in different orders.
  ValueFormat format;
  // A place in kPacked.texts, not text in itself; only that pool can turn it back into the name.
  PooledText name;
};

// The pool's size is part of its type, so it has to be known before any row is packed. The
// function given here must pick the same text that the packing below adds. A second text in the
// row would have to be counted here and added there, or the pool would be sized for the names
// alone.
constexpr std::size_t kTextSize =
    TextSize(kParameterNames, [](const ParameterName& row) { return row.name; });

// Made entirely while compiling, as constexpr demands, so nothing has to be set up before the
// first lookup and threads can read it without locking. The result offers `rows` and `texts`,
// which belong together. The binary search depends on the rows being in the order of
// kParameterNames.
constexpr auto kPacked = PackRows<PackedParameterName, kTextSize>(
    kParameterNames, [](const ParameterName& row, TextPool<kTextSize>& texts) {
      // The name is added to the pool at the moment its row is made, so the place kept in the row
      // belongs to this row's text. Every other field is copied unchanged, in the packed struct's
      // order with the format ahead of the name.
      return PackedParameterName{row.block, row.entry, row.size, row.format, texts.Add(row.name)};
    });

// The one way back from a packed row to the public form, used for the full list and for a single
// lookup, so both give equal rows. It reads kPacked.texts directly and is therefore right only for
// rows of kPacked. The pool lives as long as the program, so the name doesn't depend on the row
// passed in.
ParameterName Unpacked(const PackedParameterName& row) {
  // Name before format, the reverse of the packed struct.
  return {row.block, row.entry, row.size, kPacked.texts.Text(row.name), row.format};
}

}  // namespace

// The format must be one of the named enumerators: its value is the index, and no range check is
// made. kPan is 2 and gives "pan". kTable gives the bare word "table"; the name of the value table
// isn't part of the format, so a caller who wants "table:NAME" has to take it from the effect
// parameter's row.
std::string_view FormatWord(ValueFormat format) {
  return kFormatWords[static_cast<std::size_t>(format)];
}

// Each call makes a new vector and converts every row, so for single parameters FindParameterName
// is the cheaper way. The caller owns the result and may change it without touching the packed
// table. The tenth part doesn't appear under its own blocks: 080900 and 080930 have no rows here
// and are known only to the lookup.
std::vector<ParameterName> ParameterNames() {
  std::vector<ParameterName> rows;
  // The number of rows is known, so one allocation is enough.
  rows.reserve(kPacked.rows.size());
  for (const PackedParameterName& row : kPacked.rows) rows.push_back(Unpacked(row));
  return rows;
}

// Finds the first row that is not less than the wanted key, then checks that it really is that
// key. With about 300 rows this takes some nine comparisons. Both arguments stay 32 bits wide, so
// an entry too large for a byte matches nothing: 0x104 in block 000000 gives none and isn't
// mistaken for 0x04, Master Volume.
std::optional<ParameterName> FindParameterName(std::uint32_t block, std::uint32_t entry) {
  // The tenth part has description tables of its own, with the parameters of every part.
  if (block == 0x080900) block = 0x080000;
  // Both replacements must come before the search. Block 080930 with entry 0x37 becomes 080030
  // with 0x37 and gives "Portamento Switch"; left as it was, the search would stop at the first
  // row of 100000 and find no match. Only the local copy of `block` changes, but the row returned
  // carries the replaced block: a caller who asks for 080900 gets a row that says 080000, and has
  // to keep its own key if it needs the tenth part's address.
  if (block == 0x080930) block = 0x080030;
  // The rows are in the order of block and entry (checked above), so a binary search finds
  // one: the state model asks for each of some ten thousand parameters once per process.
  const auto found = std::lower_bound(
      kPacked.rows.begin(), kPacked.rows.end(), std::pair{block, entry},
      [](const PackedParameterName& row, const std::pair<std::uint32_t, std::uint32_t>& key) {
        // lower_bound passes the row first and the key second, and asks whether the row comes
        // before the key. Pairs compare by block and then by entry, the order the table was
        // checked for. The row's one-byte entry is widened to the key's type, so the key is never
        // narrowed.
        return std::pair<std::uint32_t, std::uint32_t>{row.block, row.entry} < key;
      });
  // The search also stops somewhere when the key is absent, so the row found has to be compared in
  // full. The test for the end comes first, as there is no row to read there: block 300000 with
  // entry 0x10 lies past the last row. The block must be compared too: an unknown block 020200
  // with entry 0x00 stops at 024000, whose first entry is also 0x00, and would otherwise be
  // reported as "EQ Type".
  if (found == kPacked.rows.end() || found->block != block || found->entry != entry) {
    // An address inside a parameter of several bytes ends here as well. Master Tune takes entries
    // 0x00 to 0x03 of block 000000, so entry 0x02 stops at the row for 0x04 and gives none. The
    // caller can't tell this from an unknown block.
    return std::nullopt;
  }
  // Only the row found is converted, so a lookup builds no list.
  return Unpacked(*found);
}

}  // namespace tables
