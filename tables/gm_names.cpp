// The General MIDI Level 1 names, as in tables/names/gm-names.tsv (kind, number, name): the
// 128 instruments by program number as sent, and the percussion key map by note.
#include <algorithm>
#include <array>
#include <iterator>

#include "tables/names.h"
#include "tables/text_pool.h"

namespace tables {
namespace {

// clang-format off
constexpr std::string_view kProgramNames[] = {
    "Acoustic Grand Piano",  // 0
    "Bright Acoustic Piano",  // 1
    "Electric Grand Piano",  // 2
    "Honky-tonk Piano",  // 3
    "Electric Piano 1",  // 4
    "Electric Piano 2",  // 5
    "Harpsichord",  // 6
    "Clavinet",  // 7
    "Celesta",  // 8
    "Glockenspiel",  // 9
    "Music Box",  // 10
    "Vibraphone",  // 11
    "Marimba",  // 12
    "Xylophone",  // 13
    "Tubular Bells",  // 14
    "Dulcimer",  // 15
    "Drawbar Organ",  // 16
    "Percussive Organ",  // 17
    "Rock Organ",  // 18
    "Church Organ",  // 19
    "Reed Organ",  // 20
    "Accordion",  // 21
    "Harmonica",  // 22
    "Tango Accordion",  // 23
    "Acoustic Guitar (nylon)",  // 24
    "Acoustic Guitar (steel)",  // 25
    "Electric Guitar (jazz)",  // 26
    "Electric Guitar (clean)",  // 27
    "Electric Guitar (muted)",  // 28
    "Overdriven Guitar",  // 29
    "Distortion Guitar",  // 30
    "Guitar Harmonics",  // 31
    "Acoustic Bass",  // 32
    "Electric Bass (finger)",  // 33
    "Electric Bass (pick)",  // 34
    "Fretless Bass",  // 35
    "Slap Bass 1",  // 36
    "Slap Bass 2",  // 37
    "Synth Bass 1",  // 38
    "Synth Bass 2",  // 39
    "Violin",  // 40
    "Viola",  // 41
    "Cello",  // 42
    "Contrabass",  // 43
    "Tremolo Strings",  // 44
    "Pizzicato Strings",  // 45
    "Orchestral Harp",  // 46
    "Timpani",  // 47
    "String Ensemble 1",  // 48
    "String Ensemble 2",  // 49
    "Synth Strings 1",  // 50
    "Synth Strings 2",  // 51
    "Choir Aahs",  // 52
    "Voice Oohs",  // 53
    "Synth Choir",  // 54
    "Orchestra Hit",  // 55
    "Trumpet",  // 56
    "Trombone",  // 57
    "Tuba",  // 58
    "Muted Trumpet",  // 59
    "French Horn",  // 60
    "Brass Section",  // 61
    "Synth Brass 1",  // 62
    "Synth Brass 2",  // 63
    "Soprano Sax",  // 64
    "Alto Sax",  // 65
    "Tenor Sax",  // 66
    "Baritone Sax",  // 67
    "Oboe",  // 68
    "English Horn",  // 69
    "Bassoon",  // 70
    "Clarinet",  // 71
    "Piccolo",  // 72
    "Flute",  // 73
    "Recorder",  // 74
    "Pan Flute",  // 75
    "Blown Bottle",  // 76
    "Shakuhachi",  // 77
    "Whistle",  // 78
    "Ocarina",  // 79
    "Lead 1 (square)",  // 80
    "Lead 2 (sawtooth)",  // 81
    "Lead 3 (calliope)",  // 82
    "Lead 4 (chiff)",  // 83
    "Lead 5 (charang)",  // 84
    "Lead 6 (voice)",  // 85
    "Lead 7 (fifths)",  // 86
    "Lead 8 (bass + lead)",  // 87
    "Pad 1 (new age)",  // 88
    "Pad 2 (warm)",  // 89
    "Pad 3 (polysynth)",  // 90
    "Pad 4 (choir)",  // 91
    "Pad 5 (bowed)",  // 92
    "Pad 6 (metallic)",  // 93
    "Pad 7 (halo)",  // 94
    "Pad 8 (sweep)",  // 95
    "FX 1 (rain)",  // 96
    "FX 2 (soundtrack)",  // 97
    "FX 3 (crystal)",  // 98
    "FX 4 (atmosphere)",  // 99
    "FX 5 (brightness)",  // 100
    "FX 6 (goblins)",  // 101
    "FX 7 (echoes)",  // 102
    "FX 8 (sci-fi)",  // 103
    "Sitar",  // 104
    "Banjo",  // 105
    "Shamisen",  // 106
    "Koto",  // 107
    "Kalimba",  // 108
    "Bagpipe",  // 109
    "Fiddle",  // 110
    "Shanai",  // 111
    "Tinkle Bell",  // 112
    "Agogo",  // 113
    "Steel Drums",  // 114
    "Woodblock",  // 115
    "Taiko Drum",  // 116
    "Melodic Tom",  // 117
    "Synth Drum",  // 118
    "Reverse Cymbal",  // 119
    "Guitar Fret Noise",  // 120
    "Breath Noise",  // 121
    "Seashore",  // 122
    "Bird Tweet",  // 123
    "Telephone Ring",  // 124
    "Helicopter",  // 125
    "Applause",  // 126
    "Gunshot",  // 127
};

// Each row carries its note because the index cannot stand for it, as it does for the programs:
// the first row is note 35, not 0. The lookup compares notes, so it doesn't depend on the order,
// but GmDrumNames hands the rows out just as they stand here. If two rows had the same note, the
// lookup would give the first.
constexpr GmDrumName kDrumNames[] = {
    {35, "Acoustic Bass Drum"},
    {36, "Bass Drum 1"},
    {37, "Side Stick"},
    {38, "Acoustic Snare"},
    {39, "Hand Clap"},
    {40, "Electric Snare"},
    {41, "Low Floor Tom"},
    {42, "Closed Hi-Hat"},
    {43, "High Floor Tom"},
    {44, "Pedal Hi-Hat"},
    {45, "Low Tom"},
    {46, "Open Hi-Hat"},
    {47, "Low-Mid Tom"},
    {48, "Hi-Mid Tom"},
    {49, "Crash Cymbal 1"},
    {50, "High Tom"},
    {51, "Ride Cymbal 1"},
    {52, "Chinese Cymbal"},
    {53, "Ride Bell"},
    {54, "Tambourine"},
    {55, "Splash Cymbal"},
    {56, "Cowbell"},
    {57, "Crash Cymbal 2"},
    {58, "Vibraslap"},
    {59, "Ride Cymbal 2"},
    {60, "Hi Bongo"},
    {61, "Low Bongo"},
    {62, "Mute Hi Conga"},
    {63, "Open Hi Conga"},
    {64, "Low Conga"},
    {65, "High Timbale"},
    {66, "Low Timbale"},
    {67, "High Agogo"},
    {68, "Low Agogo"},
    {69, "Cabasa"},
    {70, "Maracas"},
    {71, "Short Whistle"},
    {72, "Long Whistle"},
    {73, "Short Guiro"},
    {74, "Long Guiro"},
    {75, "Claves"},
    {76, "Hi Wood Block"},
    {77, "Low Wood Block"},
    {78, "Mute Cuica"},
    {79, "Open Cuica"},
    {80, "Mute Triangle"},
    {81, "Open Triangle"},
};
// clang-format on

static_assert(std::size(kProgramNames) == 128);

// The names as compiled in: places in one pool.
struct PackedDrumName {
  std::uint8_t note;
  PooledText name;
};

// The sum of the name lengths, with no terminators counted: the first two programs add 20 and 21,
// so 41. It has to be a constant of its own because it is a template argument of the pool's type.
// Programs and drums share that pool, so both tables are counted; a further table packed into it
// needs its loop here too.
constexpr std::size_t kTextSize = [] {
  std::size_t size = 0;
  for (const std::string_view name : kProgramNames) size += name.size();
  for (const GmDrumName& row : kDrumNames) size += row.name.size();
  return size;
}();

// The two arrays take their lengths from the source tables, so a row added there gets its slot
// here. Their entries are places in `texts` and mean nothing with another pool, which is why the
// three stay together in one object.
struct PackedNames {
  TextPool<kTextSize> texts;
  std::array<PooledText, std::size(kProgramNames)> programs{};
  std::array<PackedDrumName, std::size(kDrumNames)> drums{};
};

// Because kPacked is constexpr, this runs while compiling. The tables of string_view above are
// read only there; the functions below read the packed copy.
constexpr PackedNames kPacked = [] {
  PackedNames packed;
  for (std::size_t i = 0; i < std::size(kProgramNames); ++i) {
    // Program i must land in slot i: GmProgramName uses the program number directly as the index.
    packed.programs[i] = packed.texts.Add(kProgramNames[i]);
  }
  for (std::size_t i = 0; i < std::size(kDrumNames); ++i) {
    packed.drums[i] = {kDrumNames[i].note, packed.texts.Add(kDrumNames[i].name)};
  }
  return packed;
}();

}  // namespace

// The range check has to come first, as the array's operator[] makes none. Program 127 gives
// "Gunshot" and 128 an empty view. A negative number passed in becomes a very large unsigned one
// and so gives an empty view as well.
std::string_view GmProgramName(unsigned program) {
  return program < kPacked.programs.size() ? kPacked.texts.Text(kPacked.programs[program])
                                           : std::string_view{};
}

// Builds a new vector on each call, which the caller owns. Its order is that of kDrumNames, by
// rising note.
std::vector<GmDrumName> GmDrumNames() {
  std::vector<GmDrumName> rows;
  rows.reserve(kPacked.drums.size());
  for (const PackedDrumName& row : kPacked.drums) {
    rows.push_back({row.note, kPacked.texts.Text(row.name)});
  }
  return rows;
}

// A linear search through the 47 rows. `note` is compared at full width, never cut to a byte, so
// 38 gives "Acoustic Snare" while 294 (256 + 38) gives an empty view. Notes 34 and 82, just
// outside the table, run to the end and give the same.
std::string_view FindGmDrumName(unsigned note) {
  const auto found = std::find_if(kPacked.drums.begin(), kPacked.drums.end(),
                                  [&](const PackedDrumName& row) { return row.note == note; });
  return found == kPacked.drums.end() ? std::string_view{} : kPacked.texts.Text(found->name);
}

}  // namespace tables
