/*
 * Turns what the user typed into one port index, or into an error text for display. MatchPort goes
 * from the plainest case to the vaguest (no ports, empty text, a number, a name) and returns at
 * the first that settles it. Listing prints the same indexes that a typed number selects, so a
 * number read from an error can be typed back.
 */
#include "midi/port_match.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace midi {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Nine digits at most, since 999999999 fits any unsigned long and std::stoul therefore cannot
// throw. A longer run of digits is matched as a name.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// "0 tg:out, 1 keyboard:out": the ports of `places` with their numbers.
std::string Listing(std::span<const std::string> names, const std::vector<unsigned>& places) {
  std::string listing;
  for (unsigned place : places) {
    if (!listing.empty()) listing += ", ";
    listing += std::to_string(place) + " " + names[place];
  }
  return listing;
}

std::vector<unsigned> AllPlaces(std::span<const std::string> names) {
  std::vector<unsigned> places(names.size());
  for (unsigned i = 0; i < places.size(); ++i) places[i] = i;
  return places;
}

PortChoice Chosen(unsigned index) { return {index, {}}; }
PortChoice Refused(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

PortChoice MatchPort(std::span<const std::string> names, std::string_view text,
                     std::string_view kind) {
  const std::string ports = "MIDI " + std::string(kind) + " port";
  if (names.empty()) {
    return Refused("there is no " + ports + "; connect the tone generator and see 'pellum ports'");
  }
  const std::string there = "; there are: " + Listing(names, AllPlaces(names));
  if (text.empty()) {
    if (names.size() == 1) return Chosen(0);
    return Refused("there are " + std::to_string(names.size()) + " " + ports +
                   "s, choose one with --port" + there);
  }
  // A number is never tried as part of a name: with three ports, "7" is refused even if a name
  // contains a 7.
  if (AllDigits(text)) {
    const unsigned long number = std::stoul(std::string(text));
    if (number < names.size()) return Chosen(static_cast<unsigned>(number));
    return Refused("there is no " + ports + " " + std::string(text) + there);
  }

  std::vector<unsigned> exact;
  std::vector<unsigned> partial;
  const std::string wanted = Lower(text);
  for (unsigned i = 0; i < names.size(); ++i) {
    // Letter case counts here but not in the next test, so an exact match lands in both lists.
    if (names[i] == text) exact.push_back(i);
    if (Lower(names[i]).find(wanted) != std::string::npos) partial.push_back(i);
  }
  if (exact.size() == 1) return Chosen(exact.front());
  // Exact matches push partial ones aside: with "tg" and "tg 2", typing "tg" chooses the first.
  // Two ports both named "tg" stay ambiguous, and only those two are listed.
  const std::vector<unsigned>& found = exact.empty() ? partial : exact;
  if (found.size() == 1) return Chosen(found.front());
  std::string quoted(1, '\'');
  quoted.append(text).push_back('\'');
  if (found.empty()) return Refused("no " + ports + " matches " + quoted + there);
  return Refused(quoted + " matches " + std::to_string(found.size()) + " " + ports +
                 "s: " + Listing(names, found) + "; give more of the name, or the number");
}

}  // namespace midi
