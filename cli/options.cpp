/*
 * Holds the option checks that several commands share. A TextOption keeps the raw text the parser
 * stores, and the Check functions turn it into a typed value or return the mistake as text, empty
 * when there is none. An option that was not given leaves its target untouched, so a command can
 * fall back on other settings.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli/command_parser.h"

namespace cli {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Folds only A to Z, whatever the locale; other bytes must match exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

void TextOption::Declare(CommandParser& parser, const std::string& names) {
  option_ = parser.Option(names, text_);
  // CLI11 by default refuses a repeated option of one value; with this, "--format=0 --format=1"
  // gives 1.
  if (option_ != nullptr) option_->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// A null option_ means the parser did not declare it, which counts as not given.
bool TextOption::Given() const { return option_ != nullptr && option_->count() > 0; }

std::string TextOption::CheckNotEmpty() const {
  if (Given() && text_.empty()) return "option '" + option_->get_name() + "' needs a value";
  return {};
}

std::string CheckLevel(const TextOption& option, std::optional<VqLevel>& level) {
  if (!option.Given()) return {};
  if (auto problem = option.CheckNotEmpty(); !problem.empty()) return problem;
  // An unknown level leaves `level` empty, even if it held a value before.
  level = ParseLevel(option.Text());
  if (!level) return "invalid level '" + option.Text() + "' (choose standard, 2 or 3)";
  return {};
}

std::string CheckFormat(const TextOption& option, std::optional<std::int16_t>& format) {
  if (!option.Given()) return {};
  if (auto problem = option.CheckNotEmpty(); !problem.empty()) return problem;
  // The whole text is compared, so "01" is refused.
  if (option.Text() == "0" || option.Text() == "1") {
    format = static_cast<std::int16_t>(option.Text()[0] - '0');
    return {};
  }
  return "invalid format '" + option.Text() + "' (choose 0 or 1)";
}

std::string CheckOneFile(const std::vector<std::string>& files) {
  if (files.empty()) return "missing input file";
  if (files.size() > 1) return "unexpected argument '" + files[1] + "'";
  return {};
}

}  // namespace cli
