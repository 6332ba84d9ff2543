/*
 * Picks the phrase for whether a setting is sent from a table that is also handed out whole.
 */
#include "explain/sent_words.h"

namespace explain {
namespace {

// SentWords picks these by position, so the order must stay.
constexpr std::string_view kWords[] = {
    "yes",
    "yes, always sent",
    "yes, with bank LSB 0",
    "no, Level 3 only",
    "no, Level 2 and 3",
    "no, unchanged",
    "no, not a data byte",
    "no",
};

}  // namespace

std::string_view SentWords(const Setting& setting) {
  // Tested first, since such a setting may also count as sent and would read plain "yes".
  if (setting.bankLsbCleared) return kWords[2];
  if (setting.Sent()) return setting.alwaysSent ? kWords[1] : kWords[0];
  switch (setting.outcome) {
    case ParameterOutcome::kNotAtLevel:
      return setting.lowestLevel >= 3 ? kWords[3] : kWords[4];
    case ParameterOutcome::kUnchanged:
      return kWords[5];
    case ParameterOutcome::kNoDataByte:
      return kWords[6];
    default:
      return kWords[7];
  }
}

std::span<const std::string_view> AllSentWords() { return kWords; }

}  // namespace explain
