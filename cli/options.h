// What the commands take from the command line, and the options several of them share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_parser.h"
#include "convert/vq_level.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace cli {

struct ConvertOptions {
  std::vector<std::string> inputs;     // files and folders; "-" is standard input
  std::string output;                  // empty: <input name without extension>-setup.mid
  std::string outputDir;               // empty: each output beside its input
  bool recursive = false;              // -r: folders are converted, outputs beside their inputs
  unsigned jobs = 0;                   // conversions at once; 0: one per processor
  std::optional<VqLevel> level;        // --level; else the profile's
  std::optional<std::int16_t> format;  // outputSMFFormat: 0 or 1
  bool force = false;                  // replace an existing output file
  bool skipExisting = false;           // leave an existing output file and skip its input
  bool json = false;                   // the JSON report on standard output
  bool quiet = false;                  // failures only
  std::optional<bool> song;            // --song, --set-up-only; else the profile's Output_Song
  std::vector<std::string> into;       // --into: the songs and folders the dump (inputs) goes into
  std::string profile;                 // empty: the default profile
  bool fromTemporaryCapture = false;   // the input is --from-midi's capture, not kept: the
                                       // hint of 'pellum explain' suggests --keep-capture
};

struct PreferencesOptions {
  std::optional<std::int16_t> input;  // inputVQBulkData: only 0 (from SMF) can be chosen
  std::optional<VqLevel> level;
  std::optional<std::int16_t> format;
  std::optional<std::int16_t> song;  // outputSong: 0 the set-up file only, 1 the song with it
  std::string profile;

  bool Stores() const { return input || level || format || song; }
};

struct ShowOptions {
  std::string file;
};

// Letters compared without regard to case ("SMF" and "smf").
bool SameIgnoringCase(std::string_view a, std::string_view b);

// An option that takes a value, given as text; the last one given counts.
class TextOption {
 public:
  // Declares the option under `names` ("-o,--output") on the parser, when a word of the line
  // could give it.
  void Declare(CommandParser& parser, const std::string& names);
  // Whether the command line gave it: asked of the parser, so only while it lives (in a
  // command's Check, not its Run).
  bool Given() const;
  const std::string& Text() const { return text_; }
  // "" when not given or given a value; "option '--output' needs a value" for an empty one.
  std::string CheckNotEmpty() const;

 private:
  CLI::Option* option_ = nullptr;
  std::string text_;
};

// The options of convert and preferences: checked into their stored values, or the mistake.
std::string CheckLevel(const TextOption& option, std::optional<VqLevel>& level);
std::string CheckFormat(const TextOption& option, std::optional<std::int16_t>& format);
// The operands of a command that reads one file: "" for exactly one, else the mistake.
std::string CheckOneFile(const std::vector<std::string>& files);

}  // namespace cli
