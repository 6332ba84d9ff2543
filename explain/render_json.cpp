// The explanation as one JSON document: the file, the dump's track and block count, how many
// settings differ from power-on, and per setting where it lies, its name, its raw and shown
// value and power-on value, and whether the chosen level sends it. Names are camelCase, and
// what the conversion did with a setting is one word, as in every document Pellum writes.
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "explain/explanation.h"
#include "explain/sent_words.h"
#include "explain/value_format.h"
#include "tables/hex_text.h"

namespace explain {
namespace {

using nlohmann::ordered_json;

std::string StatusWord(ParameterOutcome outcome) {
  switch (outcome) {
    case ParameterOutcome::kUnchanged:
      return "unchanged";
    case ParameterOutcome::kNotAtLevel:
      return "notAtLevel";
    case ParameterOutcome::kSent:
      return "sent";
    case ParameterOutcome::kHeld:
      return "heldForReverbSend";
    case ParameterOutcome::kRecorded:
      return "sentWithElementReserve";
    case ParameterOutcome::kNotSent:
      return "notSent";
    case ParameterOutcome::kNoDataByte:
      return "notDataByte";
  }
  return "";
}

// A channel's value that no parameter holds.
ordered_json ChannelJson(const Setting& setting) {
  ordered_json item;
  item["group"] = setting.group;
  item["channel"] = setting.channel + 1;
  item["name"] = setting.name;
  item["shortName"] = setting.shortName;
  item["value"] = tables::HexText(setting.value);
  item["shown"] = setting.shown;
  item["powerOn"] = tables::HexText(setting.powerOn);
  item["powerOnShown"] = setting.powerOnShown;
  return item;
}

ordered_json OriginJson(const Origin& origin) {
  ordered_json item;
  item["track"] = origin.track + 1;
  item["tick"] = origin.tick;
  item["message"] = origin.message;
  return item;
}

ordered_json SettingJson(const Setting& setting) {
  ordered_json item;
  item["group"] = setting.group;
  const std::uint8_t block[3] = {static_cast<std::uint8_t>(setting.blockAddress >> 16),
                                 static_cast<std::uint8_t>(setting.blockAddress >> 8),
                                 static_cast<std::uint8_t>(setting.blockAddress)};
  item["block"] = tables::HexText(block);
  if (setting.part >= 0) item["part"] = setting.part + 1;
  if (setting.adPart >= 0) item["adPart"] = setting.adPart + 1;
  if (!setting.effect.empty()) item["effect"] = setting.effect;
  if (setting.drumSetup >= 0) {
    item["drumSetup"] = setting.drumSetup + 1;
    item["note"] = setting.note;
  }
  item["address"] = tables::HexText({setting.address, 3});
  item["name"] = setting.name;
  item["shortName"] = setting.shortName;
  item["value"] = tables::HexText(setting.value);
  item["shown"] = setting.shown;
  item["powerOn"] = tables::HexText(setting.powerOn);
  item["powerOnShown"] = setting.powerOnShown;
  item["differs"] = setting.differs;
  item["alwaysSent"] = setting.alwaysSent;
  item["lowestLevel"] = std::string(LevelName(LevelOfNumber(setting.lowestLevel)));
  item["sent"] = setting.Sent();
  item["status"] = StatusWord(setting.outcome);
  if (setting.bankLsbCleared) item["bankLsbSentAs0"] = true;
  return item;
}

// A song's set-up: where its first note plays, every setting with the event it came from, and
// the events the model could not follow.
std::string RenderSetupJson(const Explanation& explanation, bool all) {
  ordered_json document;
  document["file"] = explanation.file;
  document["source"] = "firstNote";
  if (explanation.noteFound) {
    document["firstNote"] = {{"track", explanation.noteTrack + 1}, {"tick", explanation.noteTick}};
  } else {
    document["firstNote"] = nullptr;
  }
  ordered_json settings = ordered_json::array();
  for (const Setting& setting : explanation.settings) {
    if (!all && !setting.differs) continue;
    ordered_json item = setting.channel >= 0 ? ChannelJson(setting) : SettingJson(setting);
    item.erase("lowestLevel");
    item.erase("sent");
    item.erase("status");
    item.erase("alwaysSent");
    item["differs"] = setting.differs;
    item["from"] = setting.origin.Known() ? OriginJson(setting.origin) : ordered_json();
    settings.push_back(std::move(item));
  }
  document["settings"] = std::move(settings);
  const auto events = [](const std::vector<Unfollowed>& list) {
    ordered_json events = ordered_json::array();
    for (const Unfollowed& event : list) {
      events.push_back({{"track", event.track + 1}, {"tick", event.tick}, {"what", event.what}});
    }
    return events;
  };
  document["notFollowed"] = events(explanation.unfollowed);
  document["outsideModel"] = events(explanation.outside);
  return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string RenderJson(const Explanation& explanation, bool all, bool sentWords) {
  if (explanation.source == Explanation::Source::kFirstNote) {
    return RenderSetupJson(explanation, all);
  }
  ordered_json document;
  document["file"] = explanation.file;
  document["track"] = explanation.dumpTrack + 1;
  document["blocks"] = explanation.blocks;
  document["level"] = std::string(LevelName(explanation.level));
  if (const TrackEnding& ending = explanation.ending; ending.beforeEndOfTrack) {
    document["cut"] = {
        {"endsAt", ending.at},
        {"fileEnds", ending.fileEnds},
        {"blocksRead", ending.blocks},
        {"lastBlock", ending.blocks > 0 ? tables::HexText(ending.lastBlock) : ""},
        {"note", TrackEndingNote(ending, explanation.dumpTrack)},
    };
  }
  document["differing"] = explanation.DifferingCount();
  document["alwaysSentParts"] = explanation.AlwaysSentParts();
  document["alsoSent"] = AlsoSent(explanation);
  document["notSent"] = explanation.LeftOutCount();
  document["bankLsbSentAs0"] = static_cast<std::size_t>(
      std::count_if(explanation.settings.begin(), explanation.settings.end(),
                    [](const Setting& s) { return s.bankLsbCleared; }));
  ordered_json settings = ordered_json::array();
  for (const Setting& setting : explanation.settings) {
    if (!all && !setting.Listed()) continue;
    ordered_json item = SettingJson(setting);
    if (sentWords) item["sentWords"] = SentWords(setting);
    settings.push_back(std::move(item));
  }
  document["settings"] = std::move(settings);
  // A file name need not be UTF-8: a byte that is not becomes U+FFFD instead of an exception.
  return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace explain
