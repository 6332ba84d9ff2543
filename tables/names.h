// The names a person reads a dump by: each parameter's name and value format, the effect types,
// what each effect type's parameters 1-16 mean, and the General MIDI program and drum names. Copies
// of tables/names/*.tsv, compiled in; a test keeps each equal to its file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tables {

// How a parameter's value bytes are shown (tables/names/README.md gives each word's rule).
enum class ValueFormat : std::uint8_t {
  kNumber,      // number
  kSigned64,    // signed64
  kPan,         // pan
  kNote,        // note
  kSwitch,      // switch
  kChannel,     // channel
  kPart,        // part
  kEffectType,  // effecttype
  kProgram,     // program
  kPartMode,    // partmode
  kMonoPoly,    // monopoly
  kKeyAssign,   // keyassign
  kConnection,  // connection
  kHex,         // hex
  kNibbles,     // nibbles
  kWord,        // word
  kEqType,      // eqtype
  kEqShape,     // eqshape
  kTenths,      // tenths
  kInputGain,   // inputgain
  kGroup,       // group
  // The effect parameters' own words (effect-parameters.tsv):
  kDryWet,      // drywet
  kErBalance,   // erbalance
  kSigned64Db,  // signed64db
  kTenthsMs,    // tenthsms
  kPhase,       // phase
  kTable,       // table:NAME, the value looked up in the value table NAME
};

// The word of the names file for a format: "number", "signed64"...
std::string_view FormatWord(ValueFormat format);

// One parameter start of a description table: the table's key (its first address), the entry
// (address low minus the key's), the size in bytes, the name and the format.
struct ParameterName {
  std::uint32_t block;
  std::uint8_t entry;
  std::uint8_t size;
  std::string_view name;
  ValueFormat format;

  friend bool operator==(const ParameterName&, const ParameterName&) = default;
};

// The name tables below hold their texts as places in a pool (tables/text_pool.h), so that no
// row is a pointer the loader fixes at every start: their rows are made when asked for.

// Every row, in the file's order.
std::vector<ParameterName> ParameterNames();
// The row of a parameter start; the tenth part's tables 080900 and 080930 take the rows of
// 080000 and 080030. None when the table has no parameter starting at that entry.
std::optional<ParameterName> FindParameterName(std::uint32_t block, std::uint32_t entry);

// The four effects whose type a block records.
enum class Effect : std::uint8_t { kReverb, kChorus, kVariation, kInsertion };

std::string_view EffectWord(Effect effect);  // "reverb", "chorus", "variation", "insertion"

struct EffectTypeName {
  Effect effect;
  std::uint8_t msb;
  std::uint8_t lsb;
  std::string_view name;
};

std::vector<EffectTypeName> EffectTypeNames();
// The name of effect type msb/lsb in that effect's list; empty when the list does not know it.
std::string_view FindEffectTypeName(Effect effect, std::uint8_t msb, std::uint8_t lsb);

// What effect parameter 1-16 of an effect means for a type: its name and the format of its
// value as stored (one byte; the 2-byte word for variation parameters 1-10). `sources` counts
// the public sources that agree on the row.
inline constexpr std::int16_t kEverySubType = -1;  // lsb of a row for every sub-type of the MSB

struct EffectParameterName {
  Effect effect;
  std::uint8_t msb;
  std::int16_t lsb;  // or kEverySubType
  std::uint8_t parameter;
  std::string_view name;
  ValueFormat format;
  std::string_view table;  // kTable: the value table's name
  std::uint8_t sources;

  friend bool operator==(const EffectParameterName&, const EffectParameterName&) = default;
};

// Every row, made when asked for (the table holds its texts as places in a pool).
std::vector<EffectParameterName> EffectParameterNames();
// The row of parameter 1-16 of type msb/lsb: from the type's own rows when it has any, else from
// the rows for every sub-type of its MSB. None when no row names it.
std::optional<EffectParameterName> FindEffectParameterName(Effect effect, std::uint8_t msb,
                                                           std::uint8_t lsb, unsigned parameter);
// Whether any row names a parameter of the type; a type without rows shows raw numbers.
bool EffectTypeHasParameterNames(Effect effect, std::uint8_t msb, std::uint8_t lsb);

// One value of a value table: reverb_time 23 is "2.6 s".
struct EffectValueName {
  std::string_view table;
  std::uint8_t value;
  std::string_view shown;
};

// Every row, made when asked for.
std::vector<EffectValueName> EffectValueNames();
// The text of `value` in the value table; empty when the table has no entry for it.
std::string_view FindEffectValueName(std::string_view table, unsigned value);

// The General MIDI Level 1 instrument of a program number as sent (0-127); empty otherwise.
std::string_view GmProgramName(unsigned program);

struct GmDrumName {
  std::uint8_t note;
  std::string_view name;
};
std::vector<GmDrumName> GmDrumNames();
// The General MIDI percussion name of a note (35-81); empty for every other note.
std::string_view FindGmDrumName(unsigned note);

}  // namespace tables
