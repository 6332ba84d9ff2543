/*
 * Reduces each of two files to a tone generator state, compares the two states and renders the
 * differences as text or JSON. SetupOfFile gives a state together with where it was read from, and
 * CompareSetups pairs the settings of both states index by index. A difference whose address
 * state::Differences does not report gets a rule text, the others an empty one, and both renderers
 * tell real differences from ruled ones by that emptiness alone. The renderers expect the
 * differences of the same two set-ups they are given, in the same order.
 */
#include "explain/setup_diff.h"

#include <algorithm>
#include <new>
#include <nlohmann/json.hpp>
#include <set>

#include "explain/explain_file.h"
#include "explain/setup_explanation.h"
#include "explain/song_setup.h"
#include "explain/value_format.h"
#include "smf/image_scanner.h"
#include "state/differences.h"
#include "state/memory_map.h"
#include "tables/hex_text.h"

namespace explain {
namespace {

using nlohmann::ordered_json;

constexpr std::uint8_t kVoiceEntry = 0x01;  // in a part's head block
constexpr std::uint8_t kVariationSendEntry = 0x14;
constexpr std::uint8_t kDrumLastEntry = 0x0F;

// Which rule of the set-up file leaves out a difference that state::Differences passes over.
std::string RuleFor(const state::ParameterInfo& parameter) {
  const state::MemoryBlock& block = *parameter.block;
  // Entry numbers count within a block, so 0x01 and 0x14 mean the voice and the variation send
  // only in the block at the start of a part; the part's other blocks start at a low address byte
  // other than 0.
  const bool partHead = block.group == state::BlockGroup::kPart && (block.address & 0xFF) == 0;
  if (partHead && parameter.entry == kVoiceEntry) {
    return "a Level 3 voice, sent with bank LSB 0 below Level 3";
  }
  if (partHead && parameter.entry == kVariationSendEntry) {
    return "the variation send, sent only while the variation connection is System";
  }
  if (block.group == state::BlockGroup::kEffect) return "never sent for this effect type";
  if (block.group == state::BlockGroup::kDrumSetup && parameter.entry == kDrumLastEntry) {
    return "sent only where it differs from EG Decay 1 Rate";
  }
  // The fallback must not be empty: an empty rule would make the difference count as a real one.
  return "left out by the set-up file";
}

// The name of a difference within its group; an effect parameter of two different types goes
// by both its names: "Type (Parameter 1) / Lch Delay".
std::string DiffName(const Setting& first, const Setting& second) {
  return first.shortName == second.shortName ? first.shortName
                                             : first.shortName + " / " + second.shortName;
}

std::string DiffLine(const Setting& first, const Setting& second, const std::string& note) {
  const std::string values = first.shown + " -> " + second.shown;
  const std::string name = DiffName(first, second);
  std::string line = "  " + name + " ";
  constexpr std::size_t kNameColumn = 30;
  // Fills the line with dots to 32 characters: "Pan" makes 6 characters and gets 26 dots. From 28
  // characters of name on, 2 dots are written and the value moves right. The condition also keeps
  // the unsigned subtraction from wrapping for long names.
  line.append(name.size() + 2 < kNameColumn ? kNameColumn - name.size() - 1 : 2, '.');
  line += " " + values;
  if (!note.empty()) line += "  (" + note + ")";
  return line;
}

// Writes the differences that `take` accepts, with a heading whenever the group changes from the
// last accepted one. A group whose differences are all skipped therefore leaves no heading, and a
// group that comes back after another is headed again. The heading follows the first file's state
// only.
template <typename Take>
std::string DiffGroups(std::span<const SetupDifference> differences, Take take) {
  std::string text;
  std::string group;
  bool first = true;
  for (const SetupDifference& difference : differences) {
    if (!take(difference)) continue;
    if (first || difference.first.group != group) {
      group = difference.first.group;
      text += group + "\n";
      first = false;
    }
    text += DiffLine(difference.first, difference.second, difference.rule) + "\n";
  }
  return text;
}

// Tracks are held from 0 and written from 1, so a dumpTrack of 1 becomes "track": 2.
ordered_json SourceJson(const std::string& name, const FileSetup& setup) {
  ordered_json item;
  item["file"] = name;
  if (setup.source == Explanation::Source::kDump) {
    item["source"] = "dump";
    item["track"] = setup.dumpTrack + 1;
  } else {
    item["source"] = "firstNote";
    if (setup.noteFound) {
      item["firstNote"] = {{"track", setup.noteTrack + 1}, {"tick", setup.noteTick}};
    } else {
      // Written as null rather than left out, so the key is there for every first-note source.
      item["firstNote"] = nullptr;
    }
    item["notFollowed"] = setup.unfollowed;
  }
  return item;
}

ordered_json ValueJson(const Setting& setting) {
  return {{"value", tables::HexText(setting.value)}, {"shown", setting.shown}};
}

}  // namespace

// Takes the dump unless `firstNote` is set, and goes on to the state before the first note when
// ExplainFile finds no dump it can explain. Look at `outcome` first: after a failure the other
// fields are no result to compare.
FileSetup SetupOfFile(std::span<const std::uint8_t> file, bool firstNote) {
  FileSetup setup;
  std::span<const std::uint8_t> header;
  if (!ChunkScanner(file).Next(0x4D546864, header)) {  // MThd
    setup.outcome = FileSetup::Outcome::kNotMidi;
    return setup;
  }
  try {
    if (!firstNote) {
      // The dump's track as the conversion finds it, so that diff compares what explain lists.
      const FileExplanation dump = ExplainFile(file, VqLevel::kLevel3);
      // Running out of memory must not pass for "no dump", or a file with a dump would be compared
      // by its first-note state.
      if (dump.outcome == FileExplanation::Outcome::kOutOfMemory) {
        setup.outcome = FileSetup::Outcome::kOutOfMemory;
        return setup;
      }
      if (dump.outcome == FileExplanation::Outcome::kExplained) {
        // The source keeps its default, kDump. The same track number goes to PlayDump, which
        // ignores the blocks of the other tracks.
        setup.dumpTrack = dump.explanation.dumpTrack;
        setup.state = PlayDump(file, static_cast<std::uint32_t>(setup.dumpTrack)).state;
        return setup;
      }
    }
    const SongSetup song = PlayToFirstNote(file);
    setup.source = Explanation::Source::kFirstNote;
    setup.state = song.state;
    setup.noteFound = song.noteFound;
    setup.noteTrack = song.firstNote.track;
    setup.noteTick = song.firstNote.tick;
    setup.unfollowed = song.unfollowed.size();
  } catch (const std::bad_alloc&) {
    setup.outcome = FileSetup::Outcome::kOutOfMemory;
  }
  return setup;
}

std::string SetupSourceText(const FileSetup& setup) {
  if (setup.source == Explanation::Source::kDump) {
    return Prefixed("VQ bulk dump in track ", setup.dumpTrack + 1);
  }
  if (!setup.noteFound) return "set-up of a file without notes";
  return Prefixed("set-up before the first note (track ", setup.noteTrack + 1) +
         Prefixed(", tick ", static_cast<long long>(setup.noteTick)) + ")";
}

// Compares the bytes of every parameter the level carries and uses state::Differences only to
// decide which differences need a rule. `parameters` and `rules` grow together, and SettingsOf
// returns parameters before channel values, so one index means the same difference in all the
// lists.
std::vector<SetupDifference> CompareSetups(const state::ToneState& a, const state::ToneState& b,
                                           VqLevel level) {
  std::set<state::Address> counted;
  for (const state::Difference& difference : state::Differences(a, b, level)) {
    if (difference.channel < 0) counted.insert(difference.address);
  }
  std::vector<const state::ParameterInfo*> parameters;
  std::vector<std::string> rules;
  for (const state::ParameterInfo& parameter : state::Parameters()) {
    // A parameter that the level does not carry is dropped altogether, not listed under a rule.
    if (!Carries(level, parameter.lowestLevel)) continue;
    const auto first = a.Parameter(parameter.address);
    const auto second = b.Parameter(parameter.address);
    if (std::equal(first.begin(), first.end(), second.begin(), second.end())) continue;
    // The loop variable is a reference, so this points at the table's own entry, which has to last
    // until both SettingsOf calls are done.
    parameters.push_back(&parameter);
    rules.push_back(counted.count(parameter.address) != 0 ? std::string() : RuleFor(parameter));
  }
  std::vector<ChannelValue> channels;
  for (int channel = 0; channel < 16; ++channel) {
    for (const ChannelField field : state::kSettingFields) {
      if (ChannelFieldValue(a.Channel(channel), field) !=
          ChannelFieldValue(b.Channel(channel), field)) {
        channels.push_back({channel, field});
      }
    }
  }
  // Both calls get the same two lists, which is why the loop below can index `second` by the size
  // of `first`.
  std::vector<Setting> first = SettingsOf(a, parameters, channels);
  std::vector<Setting> second = SettingsOf(b, parameters, channels);
  std::vector<SetupDifference> differences;
  differences.reserve(first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Indexes from rules.size() on are channel values, which have no rule: with 3 parameters and 2
    // channel values, 3 and 4 get the empty text.
    differences.push_back(
        {std::move(first[i]), std::move(second[i]), i < rules.size() ? rules[i] : std::string()});
  }
  return differences;
}

std::string RenderDiffText(const std::string& firstName, const FileSetup& first,
                           const std::string& secondName, const FileSetup& second,
                           std::span<const SetupDifference> differences) {
  // With 5 differences of which 2 carry a rule, this is 3, and the headline reads "3 settings
  // differ; 2 more by the rules of the set-up file."
  const auto real = static_cast<std::size_t>(
      std::count_if(differences.begin(), differences.end(),
                    [](const SetupDifference& d) { return d.rule.empty(); }));
  std::string text = firstName + ": " + SetupSourceText(first) + ".\n";
  text += secondName + ": " + SetupSourceText(second) + ".\n";
  if (real == 0) {
    text += "They set up the same";
  } else {
    text += real == 1 ? "1 setting differs" : std::to_string(real) + " settings differ";
  }
  const std::size_t ruled = differences.size() - real;
  if (ruled > 0) {
    text += ruled == 1 ? "; 1 more by a rule of the set-up file"
                       : Prefixed("; ", static_cast<long long>(ruled)) +
                             " more by the rules of the set-up file";
  }
  text += ".\n";
  if (real > 0) {
    text += '\n';
    text += DiffGroups(differences, [](const SetupDifference& d) { return d.rule.empty(); });
  }
  if (ruled > 0) {
    text += "\nBy the rules of the set-up file:\n";
    text += DiffGroups(differences, [](const SetupDifference& d) { return !d.rule.empty(); });
  }
  return text;
}

std::string RenderDiffJson(const std::string& firstName, const FileSetup& first,
                           const std::string& secondName, const FileSetup& second, VqLevel level,
                           std::span<const SetupDifference> differences) {
  ordered_json document;
  document["first"] = SourceJson(firstName, first);
  document["second"] = SourceJson(secondName, second);
  document["level"] = std::string(LevelName(level));
  // True also when only ruled differences are left, and for an empty list.
  document["same"] = std::none_of(differences.begin(), differences.end(),
                                  [](const SetupDifference& d) { return d.rule.empty(); });
  ordered_json items = ordered_json::array();
  for (const SetupDifference& difference : differences) {
    ordered_json item;
    item["group"] = difference.first.group;
    // A channel value has no memory address, so its channel, counted from 1, takes the place of
    // one. Both settings of a pair have the same place, so the first one's is enough.
    if (difference.first.channel >= 0) {
      item["channel"] = difference.first.channel + 1;
    } else {
      item["address"] = tables::HexText(difference.first.address);
    }
    item["name"] = difference.first.name;
    if (difference.second.name != difference.first.name) {
      item["secondName"] = difference.second.name;
    }
    item["first"] = ValueJson(difference.first);
    item["second"] = ValueJson(difference.second);
    // A default-constructed ordered_json is null, so the key "rule" is there for real differences
    // as well.
    item["rule"] = difference.rule.empty() ? ordered_json() : ordered_json(difference.rule);
    items.push_back(std::move(item));
  }
  document["differences"] = std::move(items);
  // A file name may hold bytes that are not UTF-8; the replace handler writes a replacement
  // character for them, where the default handler would throw.
  return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace explain
