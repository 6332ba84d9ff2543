/*
 * Builds sentences as patterns with nested arguments and flattens them to English on request, each
 * argument giving its own text first.
 */
#include "run/words.h"

#include <utility>

std::string Words::Text() const {
  if (pattern.empty()) return plain;
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A % without a digit from 1 to 9 after it is copied as it stands. A marker beyond the
    // arguments, such as %3 with two, leaves nothing, and %12 is %1 followed by a 2.
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < arguments.size()) text += arguments[n].Text();
      ++i;
    } else {
      text += c;
    }
  }
  return text;
}

Words Plain(std::string value) { return Words{{}, {}, std::move(value)}; }

Words Plain(std::uint64_t number) { return Plain(std::to_string(number)); }

Words Say(std::string_view pattern, std::vector<Words> arguments) {
  return Words{std::string(pattern), std::move(arguments), {}};
}

Words Counted(std::uint64_t count, std::string_view one, std::string_view many) {
  return count == 1 ? Say(one) : Say(many, {Plain(count)});
}
