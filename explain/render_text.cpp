// The explanation as text: a line about the dump, the settings that differ by group, then what
// the chosen level leaves out.
#include <algorithm>
#include <string>

#include "explain/explanation.h"
#include "explain/value_format.h"

namespace explain {
namespace {

constexpr std::size_t kNameColumn = 30;   // the value starts after the name and its dots
constexpr std::size_t kValueColumn = 13;  // the note starts after the value, 2 spaces at least

// "  Master Volume ............. 100          power-on 127"
std::string Line(const std::string& name, const std::string& value, const std::string& note) {
  std::string line = "  " + name + " ";
  // Pads with dots so that the values line up: "Master Volume" has 13 characters, so 30 - 13 - 1
  // gives 16 dots and the value starts after 33 characters. A name of 28 characters or more gets 2
  // dots and pushes its value right; the test also keeps the unsigned subtraction from wrapping.
  const std::size_t dots = name.size() + 2 < kNameColumn ? kNameColumn - name.size() - 1 : 2;
  line.append(dots, '.');
  line += " " + value;
  if (note.empty()) return line;
  // "100" is followed by 13 - 3 = 10 spaces; a value of 11 characters or more gets 2, so the note
  // never touches it.
  line.append(value.size() + 2 < kValueColumn ? kValueColumn - value.size() : 2, ' ');
  return line + note;
}

std::string LevelNeeded(std::uint8_t lowestLevel) {
  return lowestLevel >= 3 ? "Level 3 only" : "Level 2 and 3";
}

// What the line says beside the value: its power-on value where it differs, and whether it is
// sent where that is not plain.
std::string Note(const Setting& setting) {
  // The power-on value is spelled out when the setting differs, and for kNotSent in any case, as
  // that outcome's line may need it even where nothing differs.
  const std::string powerOn = setting.differs || setting.outcome == ParameterOutcome::kNotSent
                                  ? "power-on " + setting.powerOnShown
                                  : "power-on";
  switch (setting.outcome) {
    case ParameterOutcome::kSent:
    case ParameterOutcome::kHeld:
    case ParameterOutcome::kRecorded:
      return setting.differs ? powerOn : "power-on, always sent";
    case ParameterOutcome::kUnchanged:
      // Compares with the exact words held in powerOnShown, so a change of that wording has to be
      // made here too.
      return setting.powerOnShown == "never sent" ? "never sent" : "power-on";
    case ParameterOutcome::kNotAtLevel:
      return powerOn + ", " + LevelNeeded(setting.lowestLevel);
    case ParameterOutcome::kNotSent:
      // An always-sent parameter held back at its power-on value reads just "power-on"; otherwise
      // the line ends as in "power-on 100, not sent".
      return setting.alwaysSent && setting.value == setting.powerOn ? "power-on"
                                                                    : powerOn + ", not sent";
    case ParameterOutcome::kNoDataByte:
      return "not a data byte, not sent";
  }
  return powerOn;
}

// "a, b and c".
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k > 0) text += k + 1 == words.size() ? " and " : ", ";
    text += words[k];
  }
  return text;
}

// "1", "1-4", "1-4, 6 and 9": part numbers, ascending, with their runs joined.
std::string PartList(const std::vector<int>& parts) {
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < parts.size();) {
    // For 1, 2, 3, 4, 6, 9 the first pass takes j to index 3 and writes "1-4"; i then jumps to
    // index 4, and 6 and 9 stand alone. The list has to be ascending, as a run grows only while
    // the next number is exactly one higher.
    std::size_t j = i;
    while (j + 1 < parts.size() && parts[j + 1] == parts[j] + 1) ++j;
    std::string run = std::to_string(parts[i]);
    if (j > i) run.append("-").append(std::to_string(parts[j]));
    runs.push_back(std::move(run));
    i = j + 1;
  }
  return Joined(runs);
}

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The settings that `take` accepts, under a heading for each group as it first appears.
template <typename Take, typename Describe>
std::string Groups(const Explanation& explanation, Take take, Describe describe) {
  std::string text;
  std::string group;
  for (const Setting& setting : explanation.settings) {
    if (!take(setting)) continue;
    // Compared with the group of the last setting printed, so the settings of a group must stand
    // together to share one heading; those that `take` rejects do not break it. The test for empty
    // text gives the first setting its heading even when its group has an empty name.
    if (setting.group != group || text.empty()) {
      group = setting.group;
      text += group + "\n";
    }
    text += describe(setting) + "\n";
  }
  return text;
}

// A set-up's line: the value, where it came from, its power-on value.
std::string SetupLine(const Setting& s) {
  std::string note;
  if (s.origin.Known()) note = "from " + OriginText(s.origin) + "; ";
  note += s.differs ? "power-on " + s.powerOnShown : "power-on";
  return Line(s.shortName, s.shown, note);
}

std::string SetupSummary(const Explanation& explanation) {
  const std::size_t differing = explanation.DifferingCount();
  std::string text =
      explanation.noteFound
          ? Prefixed("set-up before the first note (track ", explanation.noteTrack + 1) +
                Prefixed(", tick ", static_cast<long long>(explanation.noteTick)) + "); "
          : "set-up of a file without notes, as it ends; ";
  text += differing == 1 ? "1 setting differs" : std::to_string(differing) + " settings differ";
  return text + " from power-on.";
}

std::string RenderSetupText(const Explanation& explanation, bool all) {
  std::string text = explanation.file + ": " + SetupSummary(explanation) + "\n";
  text += "\n";
  text += Groups(
      explanation, [all](const Setting& s) { return all || s.differs; }, SetupLine);
  // Appends to the text captured by reference, so the two calls below fix the order of the
  // sections; an empty list adds no heading. The ending is passed in both numbers because the verb
  // can change with the count: "1 event that changes", "2 events that change".
  const auto events = [&text](const std::vector<Unfollowed>& list, const char* heading,
                              const char* one, const char* many) {
    if (list.empty()) return;
    text += std::string("\n") + heading +
            (list.size() == 1 ? std::string("1 event") : std::to_string(list.size()) + " events") +
            (list.size() == 1 ? one : many);
    for (const Unfollowed& event : list) {
      text += Prefixed("  track ", event.track + 1) +
              Prefixed(", tick ", static_cast<long long>(event.tick)) + ": " + event.what + "\n";
    }
  };
  events(explanation.unfollowed,
         "Not followed: ", " that the model of the tone generator cannot follow.\n",
         " that the model of the tone generator cannot follow.\n");
  events(explanation.outside,
         "Outside the model: ", " that changes nothing the model of the tone generator holds.\n",
         " that change nothing the model of the tone generator holds.\n");
  return text;
}

}  // namespace

// What the conversion sends at its power-on value, in any case: "every part's voice, volume,
// pan and sends are sent as well", "the volume and pan of part 3 are sent as well"; empty when
// there is none.
std::string AlsoSent(const Explanation& explanation) {
  const std::vector<int> parts = explanation.AlwaysSentParts();
  if (parts.empty()) return {};
  // In the order of the part's head block.
  static const std::vector<std::string> kOrder = {
      "voice", "receive channel", "volume", "pan", "chorus send", "reverb send", "variation send"};
  std::vector<std::string> names;
  // Goes through kOrder, not the settings, so the names come out in that fixed order and each at
  // most once. One matching part is enough for a name; which parts the sentence lists is settled
  // separately by AlwaysSentParts.
  for (const std::string& name : kOrder) {
    const bool sent = std::any_of(
        explanation.settings.begin(), explanation.settings.end(), [&](const Setting& setting) {
          if (setting.part < 0 || !setting.alwaysSent || !setting.Sent() || setting.differs) {
            return false;
          }
          // Short names are compared in lower case, as the sentence writes them; only A to Z are
          // changed, whatever the locale.
          std::string own = setting.shortName;
          std::transform(own.begin(), own.end(), own.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
          });
          return own == name;
        });
    if (sent) names.push_back(name);
  }
  // Parts may be listed while no short name matches kOrder; returning here keeps names.front()
  // below from reading an empty list.
  if (names.empty()) return {};
  // The three effect sends, when all are there, are "sends".
  const std::vector<std::string> sends = {"chorus send", "reverb send", "variation send"};
  if (std::all_of(sends.begin(), sends.end(), [&](const std::string& send) {
        return std::find(names.begin(), names.end(), send) != names.end();
      })) {
    // The first send is renamed in place and only then are the remaining full names erased, so
    // "sends" keeps their position: voice, pan, chorus send, reverb send, variation send become
    // voice, pan, sends. The test above ensures that a match is found.
    const auto first = std::find_first_of(names.begin(), names.end(), sends.begin(), sends.end());
    *first = "sends";
    std::erase_if(names, [&](const std::string& name) {
      return std::find(sends.begin(), sends.end(), name) != sends.end();
    });
  }
  // "sends" is a single entry but takes "are"; a lone "pan" takes "is".
  const bool plural = names.size() > 1 || names.front() == "sends";
  // Part numbers run from 1 to 16, so 16 entries mean all of them; parts 1, 2 and 3 give "of parts
  // 1-3".
  std::string text = parts.size() == 16 ? "every part's " + Joined(names)
                                        : "the " + Joined(names) + " of part" +
                                              (parts.size() == 1 ? " " : "s ") + PartList(parts);
  return text + (plural ? " are" : " is") + " sent as well";
}

std::string OriginText(const Origin& origin) {
  return Prefixed("track ", origin.track + 1) +
         Prefixed(", tick ", static_cast<long long>(origin.tick)) + ", " + origin.message;
}

std::string Summary(const Explanation& explanation) {
  if (explanation.source == Explanation::Source::kFirstNote) return SetupSummary(explanation);
  const std::size_t differing = explanation.DifferingCount();
  std::string text = "VQ bulk dump in track " + std::to_string(explanation.dumpTrack + 1) + ", " +
                     Counted(explanation.blocks, "block", "blocks") + "; ";
  text += differing == 1 ? "1 setting differs" : std::to_string(differing) + " settings differ";
  text += " from power-on";
  // What the conversion sends whatever its value, said apart from what differs.
  if (const std::string also = AlsoSent(explanation); !also.empty()) text += "; " + also;
  return text + ".";
}

std::string RenderText(const Explanation& explanation, bool all) {
  if (explanation.source == Explanation::Source::kFirstNote) {
    return RenderSetupText(explanation, all);
  }
  std::string text = explanation.file + ": " + Summary(explanation) + "\n";
  if (const std::string cut = TrackEndingNote(explanation.ending, explanation.dumpTrack);
      !cut.empty()) {
    text += "Warning: " + cut + ".\n";
  }
  text += "\n";
  text += Groups(
      explanation,
      [all](const Setting& s) {
        // With `all`, a setting that differs but is not sent at this level is kept out here
        // because the section below lists it; the rest, unchanged ones included, are shown.
        return all ? s.outcome != ParameterOutcome::kNotAtLevel || !s.differs
                   : s.Sent() && s.differs;
      },
      [](const Setting& s) {
        // A voice sent with bank LSB 0 can appear here with this remark and again in the last
        // section.
        return Line(s.shortName, s.shown,
                    Note(s) + (s.bankLsbCleared ? ", bank LSB sent as 0" : ""));
      });

  const std::string level(LevelName(explanation.level));
  const auto notSent = [](const Setting& s) {
    return s.outcome == ParameterOutcome::kNotAtLevel && s.differs;
  };
  if (const std::size_t count = explanation.LeftOutCount(); count > 0) {
    text += "\nNot sent at " + level + ": " + Counted(count, "setting", "settings") + ".\n";
    text += Groups(explanation, notSent,
                   [](const Setting& s) { return Line(s.shortName, s.shown, Note(s)); });
  }
  const auto cleared = [](const Setting& s) { return s.bankLsbCleared; };
  const auto voices = static_cast<std::size_t>(
      std::count_if(explanation.settings.begin(), explanation.settings.end(), cleared));
  if (voices > 0) {
    text += "\nSent with bank LSB 0 at " + level + ": " +
            Counted(voices, "Level 3 voice", "Level 3 voices") + ".\n";
    text += Groups(explanation, cleared, [](const Setting& s) {
      std::string sentAs("sent as bank ");
      // The first raw byte goes before the slash and the LSB is written as 0: a first byte of 64
      // gives "sent as bank 64/0". The value must hold at least one byte.
      sentAs.append(std::to_string(s.value[0])).append("/0");
      return Line(s.shortName, s.shown, sentAs);
    });
  }
  return text;
}

}  // namespace explain
