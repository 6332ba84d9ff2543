// The explanation as text: a line about the dump, the settings by group, then what the chosen
// level leaves out.
#include <algorithm>
#include <string>

#include "explain/explanation.h"

namespace explain {
namespace {

constexpr std::size_t kNameColumn = 30;   // the value starts after the name and its dots
constexpr std::size_t kValueColumn = 13;  // the note starts after the value, 2 spaces at least

// "  Master Volume ............. 100          power-on 127"
std::string Line(const std::string& name, const std::string& value, const std::string& note) {
  std::string line = "  " + name + " ";
  const std::size_t dots = name.size() + 2 < kNameColumn ? kNameColumn - name.size() - 1 : 2;
  line.append(dots, '.');
  line += " " + value;
  if (note.empty()) return line;
  line.append(value.size() + 2 < kValueColumn ? kValueColumn - value.size() : 2, ' ');
  return line + note;
}

std::string LevelNeeded(std::uint8_t lowestLevel) {
  return lowestLevel >= 3 ? "Level 3 only" : "Level 2 and 3";
}

// What the line says beside the value.
std::string Note(const Setting& setting) {
  const std::string powerOn =
      setting.AlwaysSent() ? "always sent" : "power-on " + setting.powerOnShown;
  switch (setting.outcome) {
    case ParameterOutcome::kSent:
    case ParameterOutcome::kHeld:
    case ParameterOutcome::kRecorded:
      return powerOn;
    case ParameterOutcome::kUnchanged:
      return setting.powerOnShown == "never sent" ? "never sent" : "power-on";
    case ParameterOutcome::kNotAtLevel:
      return powerOn + ", " + LevelNeeded(setting.lowestLevel);
    case ParameterOutcome::kNotSent:
      return powerOn + ", not sent";
    case ParameterOutcome::kNoDataByte:
      return "not a data byte, not sent";
  }
  return powerOn;
}

// The settings that `take` accepts, under a heading for each group as it first appears.
template <typename Take, typename Describe>
std::string Groups(const Explanation& explanation, Take take, Describe describe) {
  std::string text;
  std::string group;
  for (const Setting& setting : explanation.settings) {
    if (!take(setting)) continue;
    if (setting.group != group || text.empty()) {
      group = setting.group;
      text += group + "\n";
    }
    text += describe(setting) + "\n";
  }
  return text;
}

}  // namespace

std::string Summary(const Explanation& explanation) {
  const std::size_t differing =
      explanation.SentCount() +
      static_cast<std::size_t>(std::count_if(
          explanation.settings.begin(), explanation.settings.end(),
          [](const Setting& s) { return s.outcome == ParameterOutcome::kNotAtLevel; }));
  std::string text = "VQ bulk dump in track " + std::to_string(explanation.dumpTrack + 1) + ", " +
                     std::to_string(explanation.blocks) +
                     (explanation.blocks == 1 ? " block; " : " blocks; ");
  text += differing == 1 ? "1 setting differs" : std::to_string(differing) + " settings differ";
  return text + " from power-on.";
}

std::string RenderText(const Explanation& explanation, bool all) {
  std::string text = explanation.file + ": " + Summary(explanation) + "\n";
  text += "\n";
  text += Groups(
      explanation,
      [all](const Setting& s) {
        return all ? s.outcome != ParameterOutcome::kNotAtLevel : s.Sent();
      },
      [](const Setting& s) {
        return Line(s.shortName, s.shown,
                    Note(s) + (s.bankLsbCleared ? ", bank LSB sent as 0" : ""));
      });

  const std::size_t leftOut = explanation.LeftOutCount();
  if (leftOut > 0) {
    text += "\nNot sent at " + LevelName(explanation.level) + ": " +
            (leftOut == 1 ? std::string("1 setting") : std::to_string(leftOut) + " settings") +
            ".\n";
    text += Groups(
        explanation, [](const Setting& s) { return s.LeftOut(); },
        [](const Setting& s) {
          if (s.bankLsbCleared) {
            return Line(s.shortName, s.shown, "bank LSB sent as 0, a Level 3 voice");
          }
          return Line(s.shortName, s.shown, Note(s));
        });
  }
  return text;
}

}  // namespace explain
