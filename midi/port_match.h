// Choosing a port by what the user typed: its number, its whole name or a part of its name.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace midi {

struct PortChoice {
  std::optional<unsigned> index;  // the port chosen, or empty with `error` saying why
  std::string error;
};

// `names` are the ports of one direction in their listed order; `kind` is "input" or "output".
// `text` chooses:
//   empty            the only port there is
//   digits only      the port of that number
//   anything else    the port of exactly that name, else the one port whose name holds the
//                    text (letter case aside)
// No port, or several, is an error that lists what there is.
PortChoice MatchPort(std::span<const std::string> names, std::string_view text,
                     std::string_view kind);

}  // namespace midi
