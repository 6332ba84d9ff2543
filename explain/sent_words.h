// Whether the chosen level sends a setting, in the words that every front end shows: the
// desktop's column, the page's table and the explanation's JSON for the page say the same.
#pragma once

#include <span>
#include <string_view>

#include "explain/explanation.h"

namespace explain {

// "yes", "yes, always sent", "yes, with bank LSB 0", "no, Level 3 only", "no, Level 2 and 3",
// "no, unchanged", "no, not a data byte" or "no".
std::string_view SentWords(const Setting& setting);

// Every text SentWords gives, for translations.
std::span<const std::string_view> AllSentWords();

}  // namespace explain
