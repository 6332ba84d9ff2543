/*
 * Tries the plainest spelling first and falls back to stronger quoting, with two character tests
 * deciding for the whole name which of three forms it gets.
 */
#include "cli/shell_word.h"

#include <algorithm>
#include <cstdio>

namespace cli {
namespace {

bool Plain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("%+,./:=@_-").find(c) != std::string_view::npos;
}

bool Control(char c) {
  // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below 0x20
  // without the cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string ShellWord(std::string_view name) {
  std::string word(name);
  if (!word.empty() && word.front() == '-') word.insert(0, "./");
  if (!word.empty() && std::all_of(word.begin(), word.end(), Plain)) return word;
  if (std::none_of(word.begin(), word.end(), Control)) {
    std::string quoted = "'";
    // Single quotes cannot hold a single quote, so it's becomes 'it'\''s': close, escaped quote,
    // reopen.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  std::string quoted = "$'";
  for (const char c : word) {
    if (Control(c)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      quoted += escaped;
    } else if (c == '\'' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace cli
