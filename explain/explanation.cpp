/*
 * Gathers the parameters a conversion reads into a list of settings, judges each against its
 * power-on value and puts it into words. The Collector stores bytes, outcome and flags as each
 * parameter arrives, and keeps the receive channel and mode of the parts beside them. Names wait
 * until Finish, because a part's group text depends on a channel and mode that may arrive after
 * other settings of that part. The counts and notes then work from the stored outcomes and flags
 * alone.
 */
#include "explain/explanation.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "explain/value_format.h"
#include "state/tone_state.h"
#include "tables/device_layout.h"
#include "tables/hex_text.h"
#include "tables/names.h"

namespace explain {
namespace {

using tables::Effect;
using tables::ValueFormat;

// The description tables of each effect block, by their keys: the first holds the type and
// parameters 1-10 from entry 02 (2-byte words for the variation), the last parameters 11-16
// from entry 00.
struct EffectRange {
  std::uint32_t firstKey;
  std::uint32_t lastKey;
  Effect effect;
  const char* group;
  std::uint32_t firstTenSize;  // bytes of each of parameters 1-10
};

// Both keys of a range are inclusive, and the ranges do not overlap, so the first match in
// EffectOf is the only one.
constexpr EffectRange kEffectRanges[] = {
    {0x020100, 0x020110, Effect::kReverb, "Reverb", 1},
    {0x020120, 0x020130, Effect::kChorus, "Chorus", 1},
    {0x020140, 0x020170, Effect::kVariation, "Variation", 2},
    {0x030000, 0x030020, Effect::kInsertion, "Insertion", 1},
};

// The pointer is into the constant table above, so it stays valid; null means the key belongs to
// no effect block.
const EffectRange* EffectOf(std::uint32_t tableKey) {
  for (const EffectRange& range : kEffectRanges) {
    if (tableKey >= range.firstKey && tableKey <= range.lastKey) return &range;
  }
  return nullptr;
}

// Which of an effect's parameters 1-16 starts at the entry; 0 for its other settings.
unsigned EffectParameterNumber(const EffectRange& range, std::uint32_t tableKey,
                               std::uint32_t tableIndex) {
  const std::uint32_t size = range.firstTenSize;
  // A two-byte parameter is numbered at its first byte only. For the variation, entry 4 gives 1 +
  // (4 - 2) / 2 = 2, while entry 5 fails the remainder test and ends as 0. For the reverb, entries
  // 2 to 11 give 1 to 10.
  if (tableKey == range.firstKey && tableIndex >= 2 && tableIndex < 2 + 10 * size &&
      (tableIndex - 2) % size == 0) {
    return 1 + (tableIndex - 2) / size;
  }
  // Entries 0 to 5 of the last table give 11 to 16. Tables between the first and last keys match
  // neither test and give 0.
  if (tableKey == range.lastKey && tableIndex < 6) return 11 + tableIndex;
  return 0;
}

// The row that names an effect parameter for the type in force, or none: a setting that is no
// effect parameter, or a type that leaves it unnamed.
std::optional<tables::EffectParameterName> EffectParameterRow(const Setting& setting) {
  const EffectRange* range = EffectOf(setting.tableKey);
  if (range == nullptr) return std::nullopt;
  const unsigned number = EffectParameterNumber(*range, setting.tableKey, setting.tableIndex);
  if (number == 0) return std::nullopt;
  // The type travels as one 16-bit number, high byte first, and is split here into the two bytes
  // the lookup takes.
  return tables::FindEffectParameterName(range->effect,
                                         static_cast<std::uint8_t>(setting.effectType >> 8),
                                         static_cast<std::uint8_t>(setting.effectType), number);
}

constexpr bool IsHeadBlockTable(std::uint32_t key) { return key == 0x080000 || key == 0x080900; }
using tables::part_head::kPartMode;  // head block table indexes
using tables::part_head::kReceiveChannel;

std::string Number(const char* prefix, long value) {
  std::string text(prefix);
  text += std::to_string(value);
  return text;
}

// Channels are stored from 0 and shown from 1, so part 0 with channel 9 reads "Part 1 (receives
// channel 10)". A value of 16 or more other than 127 is shown in hex, and a mode outside 1 to 5,
// including the normal 0, adds nothing.
std::string PartGroup(int part, std::uint8_t receiveChannel, std::uint8_t partMode) {
  std::string group = Number("Part ", part + 1);
  if (receiveChannel < 16) {
    group += Number(" (receives channel ", receiveChannel + 1) + ")";
  } else if (receiveChannel == 127) {
    group += " (receives no channel)";
  } else {
    group += " (receive channel " + HexText({&receiveChannel, 1}) + ")";
  }
  if (partMode >= 1 && partMode <= 5) {
    group += ", " + FormatValue(ValueFormat::kPartMode, {&partMode, 1});
  }
  return group;
}

// The GM drum name is added after the note name only when the note has one; the bracket is closed
// either way.
std::string DrumGroup(int setup, std::uint8_t note) {
  std::string group = Number("Drum Setup ", setup + 1) + Number(", note ", note) + " (";
  group += NoteName(note);
  const std::string_view name = tables::FindGmDrumName(note);
  if (!name.empty()) {
    group += ", ";
    group += name;
  }
  return group + ")";
}

// The part, A/D part and drum set-up numbers are tested before the table key, and a negative
// number means that the setting belongs to none of that kind. A key that matches nothing falls
// back to the address in hex.
std::string GroupOf(const Setting& setting, const std::uint8_t receiveChannel[16],
                    const std::uint8_t partMode[16]) {
  if (setting.part >= 0) {
    return PartGroup(setting.part, receiveChannel[setting.part], partMode[setting.part]);
  }
  if (setting.adPart >= 0) return Number("A/D Part ", setting.adPart + 1);
  if (setting.drumSetup >= 0) return DrumGroup(setting.drumSetup, setting.note);
  if (const EffectRange* effect = EffectOf(setting.tableKey)) return effect->group;
  if (setting.tableKey == 0x024000) return "Equaliser";
  if (setting.tableKey == 0x000000) return "System";
  return "Block " + HexText({setting.address, 3});
}

// The name within its group: an effect's own word goes ("Reverb Type" under Reverb is
// "Type"), and a part's bank and program is its voice.
std::string ShortName(const tables::ParameterName& row, const std::string& group) {
  if (row.format == ValueFormat::kProgram) return "Voice";
  const std::string prefix = group + " ";
  // The prefix is cut only for rows of an effect block, and includes the space, so that the
  // remaining name starts at its own word.
  if (EffectOf(row.block) != nullptr && row.name.substr(0, prefix.size()) == prefix) {
    return std::string(row.name.substr(prefix.size()));
  }
  return std::string(row.name);
}

std::string PowerOnShown(const Setting& setting, ValueFormat format, const ValueContext& context) {
  // A first byte of 0xFE is a marker in the description tables and not a value, so it must not
  // reach FormatValue.
  if (!setting.powerOn.empty() && setting.powerOn[0] == 0xFE) return "never sent";
  return FormatValue(format, setting.powerOn, context);
}

// An effect parameter by what it means for the type in force: "Reverb Time" under Reverb,
// "Dry/Wet" (in full "Variation Dry/Wet"), with its value and power-on value in its unit. A
// parameter called "Type" (of early reflections, of a gate) takes its number, to be told from
// the effect's own type beside it: "Type (Parameter 1)".
void NameEffectParameter(Setting& setting, const tables::EffectParameterName& row) {
  setting.shortName = std::string(row.name);
  if (row.name == "Type") setting.shortName += Number(" (Parameter ", row.parameter) + ")";
  const std::string prefix = setting.group + " ";
  // The group is put in front only when the row's name lacks it: "Dry/Wet" becomes "Variation
  // Dry/Wet", but "Reverb Time" stays as it is.
  setting.name =
      row.name.substr(0, prefix.size()) == prefix ? setting.shortName : prefix + setting.shortName;
  setting.shown = FormatEffectValue(row, setting.value);
  // With an empty default or a marker in its first byte there is no value to format in the
  // effect's unit, so the text NameSettings has already stored is kept.
  const bool special = setting.powerOn.empty() || setting.powerOn[0] >= 0xFE;
  if (!special) setting.powerOnShown = FormatEffectValue(row, setting.powerOn);
}

constexpr std::uint8_t kAlwaysSent = 0xFF;

// One marked byte is enough to mark the whole parameter, even when its other bytes hold plain
// defaults.
bool MarkedAlwaysSent(const DumpParameter& parameter) {
  return std::find(parameter.powerOn.begin(), parameter.powerOn.end(), kAlwaysSent) !=
         parameter.powerOn.end();
}

}  // namespace

std::vector<std::uint8_t> RealPowerOn(const DumpBlock& block, const DumpParameter& parameter) {
  std::vector<std::uint8_t> bytes(parameter.powerOn.begin(), parameter.powerOn.end());
  if (!MarkedAlwaysSent(parameter)) return bytes;
  const state::Address address =
      state::MakeAddress(block.address[0], block.address[1],
                         static_cast<std::uint8_t>(block.address[2] + parameter.position));
  const std::vector<std::uint8_t> real = state::PowerOnValue(address);
  // Only the marked bytes are replaced; the others keep the table's default. The second bound
  // keeps the loop inside the model's value when that is shorter, and a marked byte beyond it
  // stays 0xFF.
  for (std::size_t i = 0; i < bytes.size() && i < real.size(); ++i) {
    if (bytes[i] == kAlwaysSent) bytes[i] = real[i];
  }
  return bytes;
}

// The outcome alone settles most cases, because a parameter equal to its default gets an outcome
// that ends in the default branch. An always-sent parameter is the exception: it is sent whatever
// it holds, so its bytes are compared with the real power-on value. A value left out for its level
// still counts as differing.
bool Differs(const DumpBlock& block, const DumpParameter& parameter) {
  switch (parameter.outcome) {
    case ParameterOutcome::kSent:
    case ParameterOutcome::kHeld:
    case ParameterOutcome::kRecorded:
    case ParameterOutcome::kNotAtLevel:
      break;
    default:
      return false;  // equal to power-on, or a value a rule of the conversion never sends
  }
  if (!MarkedAlwaysSent(parameter)) return true;
  const std::vector<std::uint8_t> real = RealPowerOn(block, parameter);
  // The form with four iterators also compares the lengths, so values of unequal size differ and
  // neither is read past its end.
  return !std::equal(parameter.value.begin(), parameter.value.end(), real.begin(), real.end());
}

bool Setting::Sent() const {
  return outcome == ParameterOutcome::kSent || outcome == ParameterOutcome::kHeld ||
         outcome == ParameterOutcome::kRecorded;
}

std::size_t Explanation::SentCount() const {
  return static_cast<std::size_t>(std::count_if(
      settings.begin(), settings.end(), [](const Setting& setting) { return setting.Sent(); }));
}

// The outcome is not enough here: an always-sent parameter can be above the level and still hold
// its power-on value, and leaving that out changes nothing.
std::size_t Explanation::LeftOutCount() const {
  return static_cast<std::size_t>(
      std::count_if(settings.begin(), settings.end(), [](const Setting& setting) {
        return setting.outcome == ParameterOutcome::kNotAtLevel && setting.differs;
      }));
}

std::size_t Explanation::DifferingCount() const {
  return static_cast<std::size_t>(std::count_if(
      settings.begin(), settings.end(), [](const Setting& setting) { return setting.differs; }));
}

// Lists, counted from 1, the parts with at least one setting that was sent only because it is
// marked, not because it differs. Other settings of the same part may differ.
std::vector<int> Explanation::AlwaysSentParts() const {
  std::vector<int> parts;
  for (const Setting& setting : settings) {
    if (setting.part >= 0 && setting.alwaysSent && setting.Sent() && !setting.differs) {
      parts.push_back(setting.part + 1);
    }
  }
  // Sorted first because std::unique drops only neighbouring duplicates; a part with several such
  // settings would otherwise be listed more than once.
  std::sort(parts.begin(), parts.end());
  parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
  return parts;
}

Words TrackEndingWords(const TrackEnding& ending, int track) {
  if (!ending.beforeEndOfTrack) return {};
  // The end of the file is tested before the end of the chunk, so it is the reason given when both
  // flags are set.
  const Words where = Say(ending.fileEnds    ? "the file is cut short there"
                          : ending.chunkEnds ? "its chunk ends there"
                                             : "its data is damaged there");
  Words read = Counted(ending.blocks, "1 block of its bulk dump was read",
                       "%1 blocks of its bulk dump were read");
  // The last block's address is quoted only when a block was read, since with none there is no
  // address to show.
  if (ending.blocks > 0)
    read = Say("%1, the last at %2", {read, Plain(tables::HexText(ending.lastBlock))});
  // Tracks are counted from 1, as sequencers show them.
  return Say(
      "track %1 ends at byte %2, before its End of Track (%3): %4; nothing after that point "
      "was read",
      {Plain(static_cast<std::uint64_t>(track + 1)), Plain(std::uint64_t{ending.at}), where, read});
}

std::string TrackEndingNote(const TrackEnding& ending, int track) {
  return TrackEndingWords(ending, track).Text();
}

// Gives an empty text when nothing was left out or altered. With one setting and two voices at
// Level 2 it reads "at Level 2, 1 changed setting is not sent and 2 Level 3 voices are sent with
// bank LSB 0".
std::string LeftOutNote(const LeftOutCounter& counted, VqLevel level) {
  const std::size_t notSent = counted.NotSent();
  const std::size_t voices = counted.BankLsbCleared();
  if (notSent + voices == 0) return {};
  std::string note = "at " + std::string(LevelName(level)) + ", ";
  if (notSent > 0) {
    note +=
        notSent == 1 ? "1 changed setting is" : std::to_string(notSent) + " changed settings are";
    note += " not sent";
  }
  if (notSent > 0 && voices > 0) note += " and ";
  if (voices > 0) {
    note += voices == 1 ? "1 Level 3 voice is" : std::to_string(voices) + " Level 3 voices are";
    note += " sent with bank LSB 0";
  }
  return note;
}

// These starting values hold for a part whose channel or mode the dump never gives: each part
// receives the channel of its own number, and part 10 (index 9) has mode 2 where the others have
// 0.
Collector::Collector(VqLevel level) {
  explanation_.level = level;
  for (int part = 0; part < 16; ++part) {
    receiveChannel_[part] = static_cast<std::uint8_t>(part);
    partMode_[part] = part == 9 ? 2 : 0;
  }
}

void Collector::BlockRead(const DumpBlock&) { ++explanation_.blocks; }

void Collector::ParameterRead(const DumpBlock& block, const DumpParameter& parameter) {
  Setting setting;
  setting.blockAddress = std::uint32_t{block.address[0]} << 16 |
                         std::uint32_t{block.address[1]} << 8 | block.address[2];
  setting.tableKey = block.tableKey;
  setting.tableIndex = parameter.tableIndex;
  setting.address[0] = block.address[0];
  setting.address[1] = block.address[1];
  // The cast keeps the sum within the low address byte.
  setting.address[2] = static_cast<std::uint8_t>(block.address[2] + parameter.position);
  // The bytes are copied into the setting, which therefore does not depend on the block once this
  // call returns.
  setting.value.assign(parameter.value.begin(), parameter.value.end());
  setting.powerOn = RealPowerOn(block, parameter);
  setting.alwaysSent = MarkedAlwaysSent(parameter);
  setting.differs = Differs(block, parameter);
  setting.lowestLevel = parameter.lowestLevel;
  setting.outcome = parameter.outcome;
  setting.bankLsbCleared = parameter.bankLsbCleared;
  if (block.part >= 0) {
    setting.part = block.part;
    // The empty check guards the reads of value[0] below. The tracked channel and mode follow the
    // dump whatever the parameter's outcome, and a later block for the same part replaces them.
    if (IsHeadBlockTable(block.tableKey) && !parameter.value.empty()) {
      if (parameter.tableIndex == kReceiveChannel) receiveChannel_[block.part] = parameter.value[0];
      if (parameter.tableIndex == kPartMode) partMode_[block.part] = parameter.value[0];
    }
  } else if (block.address[0] == 0x10) {
    setting.adPart = static_cast<std::int8_t>(block.address[1]);
  } else if (block.drumSetup >= 0) {
    setting.drumSetup = block.drumSetup;
    setting.note = block.note;
  }
  if (const EffectRange* effect = EffectOf(block.tableKey)) {
    setting.effect = std::string(tables::EffectWord(effect->effect));
    // Kept with the setting because the meaning of parameters 1 to 16 depends on the type, which
    // EffectParameterRow looks up when the names are made.
    setting.effectType = block.effectType;
  }
  explanation_.settings.push_back(std::move(setting));
}

// Call after the last parameter has been read, so that the channels and modes are final. The
// settings are named in place and a copy is returned.
Explanation Collector::Finish() {
  NameSettings(explanation_.settings, receiveChannel_, partMode_);
  return explanation_;
}

void NameSettings(std::vector<Setting>& settings, const std::uint8_t receiveChannel[16],
                  const std::uint8_t partMode[16]) {
  for (Setting& setting : settings) {
    if (setting.channel >= 0) continue;  // named where it is made
    setting.group = GroupOf(setting, receiveChannel, partMode);
    ValueContext context;
    if (const EffectRange* effect = EffectOf(setting.tableKey)) context.effect = effect->effect;
    context.multiPartBlock = (setting.tableKey >> 16) == 0x08;
    // A setting outside the parts counts as normal; testing for that first also keeps a negative
    // part from indexing partMode.
    context.normalPart = setting.part < 0 || partMode[setting.part] == 0;
    const std::optional<tables::ParameterName> row =
        tables::FindParameterName(setting.tableKey, setting.tableIndex);
    const ValueFormat format = row ? row->format : ValueFormat::kHex;
    // An entry without a name row is still shown, by its address and with its value in hex.
    setting.name = row ? std::string(row->name) : "Parameter " + HexText({setting.address, 3});
    setting.shortName = row ? ShortName(*row, setting.group) : setting.name;
    setting.shown = FormatValue(format, setting.value, context);
    setting.powerOnShown = PowerOnShown(setting, format, context);
    // Comes last because it needs the group and replaces the general name and shown value with
    // those for the effect type in force.
    if (const std::optional<tables::EffectParameterName> named = EffectParameterRow(setting)) {
      NameEffectParameter(setting, *named);
    }
  }
}

}  // namespace explain
