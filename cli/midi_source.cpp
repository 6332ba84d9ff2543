/*
 * Turns the text of the MIDI source options into a checked MidiSource. Declare binds the options
 * to the parser, and after parsing Check converts their texts while FirstGiven names one that was
 * used. Both ask the parser's options what was given, so they must run while the parser lives.
 * Mistakes come back as text, with an empty string for success.
 */
#include "cli/midi_source.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>

namespace cli {
namespace {

// A whole number in [low, high] written in decimal, or nothing.
std::optional<long> WholeNumber(const std::string& text, long low, long high) {
  // std::from_chars takes no leading space or plus sign and reports overflow as an error.
  // Requiring `end` at the end of the text refuses "12x", and an empty text fails as well.
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// Seconds in decimal, with a fraction if wanted ("0.5", "3", ".25"), from a millisecond up to
// an hour, rounded to the nearest millisecond; or nothing. Read digit by digit, exactly, so
// that the command needs no floating-point parsing (nor the maths library it would load).
std::optional<std::chrono::milliseconds> Seconds(const std::string& text) {
  constexpr std::uint64_t kHour = 3600;
  std::size_t at = 0;
  bool digits = false;
  std::uint64_t whole = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    digits = true;
    // Held at 3601 once past the hour, so a long row of digits cannot overflow and is still
    // refused below.
    whole =
        std::min<std::uint64_t>(whole * 10 + static_cast<std::uint64_t>(text[at] - '0'), kHour + 1);
  }
  std::uint64_t thousandths = 0;  // the fraction's first three digits
  bool roundUp = false;           // its fourth digit is 5 or more
  bool beyond = false;            // a digit other than 0 after the third
  if (at < text.size() && text[at] == '.') {
    int place = 0;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++place) {
      digits = true;
      const auto digit = static_cast<std::uint64_t>(text[at] - '0');
      // The first three fraction digits give the milliseconds, the fourth decides the rounding,
      // and later ones matter only at the one-hour limit. "1.2345" gives 234 with roundUp set, so
      // 1235 milliseconds.
      if (place < 3) thousandths = thousandths * 10 + digit;
      if (place == 3) roundUp = digit >= 5;
      if (place >= 3 && digit != 0) beyond = true;
    }
    // Fills up a short fraction: ".5" has read 5 after one place and becomes 500.
    for (; place < 3; ++place) thousandths *= 10;
  }
  // Refuses an empty text, a lone "." and anything left over, such as a sign or a unit.
  if (!digits || at != text.size()) return std::nullopt;
  // Below a millisecond or above an hour, however little.
  if (whole == 0 && thousandths == 0) return std::nullopt;
  // Exactly one hour passes, also as "3600.000", but "3600.0001" does not, although it would round
  // to the hour.
  if (whole > kHour || (whole == kHour && (thousandths != 0 || beyond))) return std::nullopt;
  return std::chrono::milliseconds(whole * 1000 + thousandths + (roundUp ? 1 : 0));
}

}  // namespace

void MidiSourceOptions::Declare(CommandParser& parser) {
  port_.Declare(parser, "--port");
  outPort_.Declare(parser, "--out-port");
  requestFlag_ = parser.Flag("--request", request_);
  device_.Declare(parser, "--device");
  timeout_.Declare(parser, "--timeout");
  wait_.Declare(parser, "--wait");
  retries_.Declare(parser, "--retries");
}

// Starts from the defaults, so an option that was not given keeps its MidiSource value. After a
// mistake `source` may be partly filled and must not be used.
std::string MidiSourceOptions::Check(MidiSource& source) const {
  source = {};
  // Empty values are caught first: "--device=" without --request is reported as lacking a value,
  // not as needing --request.
  for (const TextOption* option : {&port_, &outPort_, &device_, &timeout_, &wait_, &retries_}) {
    if (auto problem = option->CheckNotEmpty(); !problem.empty()) return problem;
  }
  source.port = port_.Text();
  source.outPort = outPort_.Text();
  source.request = request_;
  // An option of the other mode is refused rather than ignored, so a timing that would have no
  // effect does not go unnoticed.
  if (!request_) {
    if (outPort_.Given()) return "option '--out-port' needs --request";
    if (device_.Given()) return "option '--device' needs --request";
    if (wait_.Given()) return "option '--wait' needs --request";
    if (retries_.Given()) return "option '--retries' needs --request";
  } else if (timeout_.Given()) {
    return "option '--timeout' is for a capture without --request (use --wait)";
  }
  if (device_.Given()) {
    const auto device = WholeNumber(device_.Text(), 0, 15);
    if (!device) return "invalid device number '" + device_.Text() + "' (choose 0 to 15)";
    // The range check to 15 makes the narrowing lossless.
    source.device = static_cast<std::uint8_t>(*device);
  }
  if (wait_.Given()) {
    const auto wait = WholeNumber(wait_.Text(), 1, 60000);
    if (!wait) return "invalid wait '" + wait_.Text() + "' (milliseconds, 1 to 60000)";
    source.wait = std::chrono::milliseconds(*wait);
  }
  if (retries_.Given()) {
    const auto retries = WholeNumber(retries_.Text(), 0, midi::kMostRetries);
    if (!retries) {
      return "invalid number of retries '" + retries_.Text() + "' (choose 0 to " +
             std::to_string(midi::kMostRetries) + ")";
    }
    source.retries = static_cast<int>(*retries);
  }
  if (timeout_.Given()) {
    const auto silence = Seconds(timeout_.Text());
    if (!silence) return "invalid timeout '" + timeout_.Text() + "' (seconds, up to 3600)";
    source.silence = *silence;
  }
  return {};
}

// Goes by the order of this table, with --request last, not by the order on the command line.
std::string MidiSourceOptions::FirstGiven() const {
  const std::pair<const TextOption*, const char*> named[] = {
      {&port_, "--port"},       {&outPort_, "--out-port"}, {&device_, "--device"},
      {&timeout_, "--timeout"}, {&wait_, "--wait"},        {&retries_, "--retries"}};
  for (const auto& [option, name] : named) {
    if (option->Given()) return name;
  }
  if (requestFlag_ != nullptr && requestFlag_->count() > 0) return "--request";
  return {};
}

}  // namespace cli
