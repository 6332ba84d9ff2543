// The explanation as one JSON document: the file, the dump's track and block count, and per
// setting where it lies, its name, its raw and shown value and power-on value, and whether the
// chosen level sends it.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "explain/explanation.h"
#include "explain/value_format.h"

namespace explain {
namespace {

using nlohmann::ordered_json;

std::string StatusWord(ParameterOutcome outcome) {
  switch (outcome) {
    case ParameterOutcome::kUnchanged:
      return "unchanged";
    case ParameterOutcome::kNotAtLevel:
      return "not at this level";
    case ParameterOutcome::kSent:
      return "sent";
    case ParameterOutcome::kHeld:
      return "held for the reverb send";
    case ParameterOutcome::kRecorded:
      return "sent with the element reserve";
    case ParameterOutcome::kNotSent:
      return "not sent";
    case ParameterOutcome::kNoDataByte:
      return "not a data byte";
  }
  return "";
}

std::string HexDigits(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", byte);
    text += digits;
  }
  return text;
}

ordered_json SettingJson(const Setting& setting) {
  ordered_json item;
  item["group"] = setting.group;
  const std::uint8_t block[3] = {static_cast<std::uint8_t>(setting.blockAddress >> 16),
                                 static_cast<std::uint8_t>(setting.blockAddress >> 8),
                                 static_cast<std::uint8_t>(setting.blockAddress)};
  item["block"] = HexDigits(block);
  if (setting.part >= 0) item["part"] = setting.part + 1;
  if (setting.adPart >= 0) item["adPart"] = setting.adPart + 1;
  if (!setting.effect.empty()) item["effect"] = setting.effect;
  if (setting.drumSetup >= 0) {
    item["drumSetup"] = setting.drumSetup + 1;
    item["note"] = setting.note;
  }
  item["address"] = HexDigits({setting.address, 3});
  item["name"] = setting.name;
  item["value"] = HexDigits(setting.value);
  item["shown"] = setting.shown;
  item["powerOn"] = HexDigits(setting.powerOn);
  item["powerOnShown"] = setting.powerOnShown;
  item["lowestLevel"] = LevelName(static_cast<std::int16_t>(setting.lowestLevel - 1));
  item["sent"] = setting.Sent();
  item["status"] = StatusWord(setting.outcome);
  if (setting.bankLsbCleared) item["bankLsbSentAs0"] = true;
  return item;
}

}  // namespace

std::string RenderJson(const Explanation& explanation, bool all) {
  ordered_json document;
  document["file"] = explanation.file;
  document["track"] = explanation.dumpTrack + 1;
  document["blocks"] = explanation.blocks;
  document["level"] = LevelName(explanation.level);
  document["leftOut"] = explanation.LeftOutCount();
  ordered_json settings = ordered_json::array();
  for (const Setting& setting : explanation.settings) {
    if (all || setting.Sent() || setting.LeftOut()) settings.push_back(SettingJson(setting));
  }
  document["settings"] = std::move(settings);
  // A file name need not be UTF-8: a byte that is not becomes U+FFFD instead of an exception.
  return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace explain
