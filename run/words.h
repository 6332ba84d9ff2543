// A sentence users read, made once in the core: its English pattern with %1, %2 ... where its
// arguments go, and the arguments, each a sentence of its own or a plain value (a number, a
// name, bytes) that no translation changes. The command and the web page print Text(); the
// desktop translates each pattern and puts the translated arguments in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Words {
  std::string pattern;  // English; empty for a plain value
  std::vector<Words> arguments;
  std::string plain;  // the value, when there is no pattern

  // The English text, the arguments in their places.
  std::string Text() const;
};

// A value no translation changes.
Words Plain(std::string value);
Words Plain(std::uint64_t number);
// A pattern and its arguments.
Words Say(std::string_view pattern, std::vector<Words> arguments = {});
// `one` for a count of 1 ("1 track"), else `many` with the count for %1 ("%1 tracks").
Words Counted(std::uint64_t count, std::string_view one, std::string_view many);
