#include "run/profile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file.h"

namespace profile {
namespace {

// How the profile file is read and written:
// - A line "[Name]" starts a section; "key=value" sets a key; spaces around names and values
//   do not count; section and key names are compared without regard to case.
// - Lines starting with ';' are comments. Blank lines, comments, keys before the first section
//   and lines that are none of these ("broken" lines) are ignored when reading.
// - When a section or key occurs twice, the first one counts, for reading and writing alike.
// - Writing changes only the value of the key it stores (or adds that key after the last key
//   of its section, or the section at the end of the file). Every other byte stays as it was,
//   line endings included.
// - A value is read like atoi: optional sign, then the leading decimal digits; a value without
//   digits is not a number.

// A profile larger than this is not a profile (a mistyped --profile, say); it is not read.
constexpr std::uint64_t kMaxProfileSize = 4 * 1024 * 1024;

// The text without the spaces around it. Always a view into `text`, also when nothing is left
// (names are kept as offsets into their line).
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return text.substr(text.size());
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// The value of a key read the way atoi reads it, saturated to the range of int.
std::optional<int> ParseValue(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// One line of the file as it stands, its end-of-line bytes included.
struct Line {
  enum class Kind { Other, Section, Key };
  std::string raw;
  Kind kind = Kind::Other;
  std::size_t nameAt = 0;  // section or key name: where it starts in `raw`, and its size
  std::size_t nameSize = 0;
  std::size_t valueAt = 0;  // Key: where the value starts in `raw`

  std::string_view Name() const { return std::string_view(raw).substr(nameAt, nameSize); }
};

class Document {
 public:
  explicit Document(std::string text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      end = end == std::string::npos ? text.size() : end + 1;
      lines_.push_back(Classify(text.substr(start, end - start)));
      start = end;
    }
    if (!lines_.empty() && lines_.front().raw.ends_with("\r\n")) eol_ = "\r\n";
  }

  std::optional<std::string_view> Get(std::string_view section, std::string_view key) const {
    const auto at = FindKey(section, key);
    if (!at) return std::nullopt;
    const Line& line = lines_[*at];
    return Trim(std::string_view(line.raw).substr(line.valueAt));
  }

  void Set(std::string_view section, std::string_view key, std::string_view value) {
    if (const auto at = FindKey(section, key)) {
      Line& line = lines_[*at];
      const std::string_view raw = line.raw;
      const std::string_view ending = raw.ends_with("\r\n") ? "\r\n"
                                      : raw.ends_with('\n') ? "\n"
                                                            : "";
      std::string changed(raw.substr(0, line.valueAt));
      changed.append(value).append(ending);
      line = Classify(std::move(changed));
      return;
    }
    std::string keyLine(key);
    keyLine.append("=").append(value);
    const auto header = FindSection(section);
    if (!header) {
      std::string headerLine("[");
      headerLine.append(section).append("]");
      Insert(lines_.size(), headerLine);
      Insert(lines_.size(), keyLine);
      return;
    }
    // After the last key of the section, or right after its header when it has none.
    std::size_t after = *header;
    for (std::size_t i = *header + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section;
         ++i) {
      if (lines_[i].kind == Line::Kind::Key) after = i;
    }
    Insert(after + 1, keyLine);
  }

  std::string Text() const {
    std::string text;
    for (const Line& line : lines_) text += line.raw;
    return text;
  }

 private:
  static Line Classify(std::string raw) {
    Line line;
    line.raw = std::move(raw);
    const std::string_view content = Trim(line.raw);
    if (content.empty() || content.front() == ';') return line;
    if (content.front() == '[') {
      const auto close = content.find(']');
      if (close == std::string_view::npos) return line;
      line.kind = Line::Kind::Section;
      SetName(line, Trim(content.substr(1, close - 1)));
      return line;
    }
    const auto equals = content.find('=');
    if (equals == std::string_view::npos) return line;
    const std::string_view name = Trim(content.substr(0, equals));
    if (name.empty()) return line;
    line.kind = Line::Kind::Key;
    SetName(line, name);
    // The value starts after the '=' and the spaces that follow it.
    std::size_t at = static_cast<std::size_t>(content.data() - line.raw.data()) + equals + 1;
    while (at < line.raw.size() && (line.raw[at] == ' ' || line.raw[at] == '\t')) ++at;
    line.valueAt = at;
    return line;
  }

  static void SetName(Line& line, std::string_view name) {
    line.nameAt = static_cast<std::size_t>(name.data() - line.raw.data());
    line.nameSize = name.size();
  }

  std::optional<std::size_t> FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].kind == Line::Kind::Section && SameName(lines_[i].Name(), section)) return i;
    }
    return std::nullopt;
  }

  std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const {
    const auto header = FindSection(section);
    if (!header) return std::nullopt;
    for (std::size_t i = *header + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section;
         ++i) {
      if (lines_[i].kind == Line::Kind::Key && SameName(lines_[i].Name(), key)) return i;
    }
    return std::nullopt;
  }

  void Insert(std::size_t at, const std::string& text) {
    // The line before gets an end of line if the file ended without one.
    if (at > 0 && !lines_[at - 1].raw.ends_with('\n')) {
      lines_[at - 1] = Classify(lines_[at - 1].raw + eol_);
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Classify(text + eol_));
  }

  std::vector<Line> lines_;
  std::string eol_ = "\n";
};

// The file's text. A missing file is an empty profile; one that exists but cannot be read gives
// nothing, with the reason.
std::optional<std::string> ReadText(const std::string& path, std::string* reason) {
  if (!platform::PathExists(path)) return std::string();
  platform::ReadableFile file;
  platform::FileResult result = file.Open(path);
  if (result.ok() && file.Size() > kMaxProfileSize) {
    result = platform::FileResult::Failure(platform::FileStatus::TooLarge, path,
                                           "it is larger than a profile can be");
  }
  std::string text;
  if (result.ok()) {
    text.resize(static_cast<std::size_t>(file.Size()));
    result = file.ReadAll(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
  }
  if (!result.ok()) {
    if (reason) *reason = "cannot read " + path + ": " + result.reason;
    return std::nullopt;
  }
  return text;
}

// Where the profile's bytes go: the file a symbolic link names, so that the link stays.
std::string WriteTarget(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const auto target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

// Sets `keys` in `section` to their texts and replaces the file whole.
bool StoreTexts(const std::string& path, std::string_view section,
                const std::vector<std::pair<std::string, std::string>>& keys, std::string* reason) {
  const std::string target = WriteTarget(path);
  auto text = ReadText(target, reason);
  if (!text) return false;
  Document document(std::move(*text));
  for (const auto& [key, value] : keys) document.Set(section, key, value);

  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) {
      if (reason) *reason = "cannot create the folder " + folder.string() + ": " + error.message();
      return false;
    }
  }
  const std::string bytes = document.Text();
  const platform::FileResult result = platform::ReplaceFile(
      target, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (!result.ok()) {
    if (reason) *reason = "cannot write " + target + ": " + result.reason;
    return false;
  }
  return true;
}

// Sets `keys` in `section` as signed decimal text.
bool Store(const std::string& path, std::string_view section,
           const std::vector<std::pair<std::string_view, int>>& keys, std::string* reason) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& [key, value] : keys) texts.emplace_back(key, std::to_string(value));
  return StoreTexts(path, section, texts, reason);
}

std::int16_t ToInt16(int value) {
  return static_cast<std::int16_t>(std::clamp<int>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

std::string DefaultProfilePath() {
  const char* named = std::getenv("PELLUM_PROFILE");
  if (named && *named) return named;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/pellum.ini";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/pellum.ini";
  return ".config/pellum.ini";
}

int GetProfileInt(const std::string& path, const std::string& section, const std::string& key,
                  int fallback) {
  auto text = ReadText(path, nullptr);
  if (!text) return fallback;
  const Document document(std::move(*text));
  const auto value = document.Get(section, key);
  if (!value) return fallback;
  return ParseValue(*value).value_or(fallback);
}

bool WriteProfileInt(const std::string& path, const std::string& section, const std::string& key,
                     int value, std::string* reason) {
  return Store(path, section, {{key, value}}, reason);
}

std::string GetProfileString(const std::string& path, const std::string& section,
                             const std::string& key) {
  auto text = ReadText(path, nullptr);
  if (!text) return {};
  const Document document(std::move(*text));
  const auto value = document.Get(section, key);
  return value ? std::string(*value) : std::string();
}

bool WriteProfileStrings(const std::string& path, const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& keys,
                         std::string* reason) {
  for (const auto& [key, value] : keys) {
    if (value.find_first_of("\r\n") != std::string::npos) {
      if (reason)
        *reason = "cannot store " + key + " in " + path + ": its value holds a line break";
      return false;
    }
  }
  return StoreTexts(path, section, keys, reason);
}

Preferences ReadPreferences(const std::string& path) { return ReadPreferences(path, nullptr); }

Preferences ReadPreferences(const std::string& path, std::vector<NotANumber>* notNumbers) {
  Preferences values;
  auto text = ReadText(path, nullptr);
  if (!text) return values;
  const Document document(std::move(*text));
  auto get = [&](const char* key) {
    const auto value = document.Get(kSection, key);
    if (!value) return std::int16_t{0};
    const auto number = ParseValue(*value);
    if (!number && notNumbers) {
      std::string_view text = *value;  // without the line's end
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
      notNumbers->push_back({key, std::string(text)});
    }
    return ToInt16(number.value_or(0));
  };
  values.inputVQBulkData = get(kInputKey);
  values.outputVQLevel = get(kLevelKey);
  values.outputSMFFormat = get(kFormatKey);
  values.outputSong = get(kSongKey);
  return values;
}

bool WritePreferences(const std::string& path, const Preferences& values, std::string* reason) {
  std::vector<std::pair<std::string_view, int>> keys = {{kInputKey, values.inputVQBulkData},
                                                        {kLevelKey, values.outputVQLevel},
                                                        {kFormatKey, values.outputSMFFormat}};
  const auto text = ReadText(WriteTarget(path), nullptr);
  const bool songStored = text && Document(*text).Get(kSection, kSongKey).has_value();
  if (values.outputSong != 0 || songStored) keys.push_back({kSongKey, values.outputSong});
  return Store(path, kSection, keys, reason);
}

std::string OutOfRangeWarning(const std::string& path, std::string_view key, int stored,
                              std::string_view used) {
  return path + " holds " + std::string(key) + "=" + std::to_string(stored) +
         ", which is out of range; converting with " + std::string(used);
}

VqLevel ConversionLevel(const Preferences& stored, const std::string& path, std::string* warning) {
  const VqLevel level = NearestLevel(stored.outputVQLevel);
  if (warning != nullptr && !LevelFromStored(stored.outputVQLevel)) {
    *warning = OutOfRangeWarning(path, kLevelKey, stored.outputVQLevel, LevelName(level));
  }
  return level;
}

Preferences ClampForConversion(const Preferences& values, bool* clamped) {
  Preferences used = values;
  used.outputVQLevel = std::clamp<std::int16_t>(values.outputVQLevel, 0, 2);
  used.outputSMFFormat = std::clamp<std::int16_t>(values.outputSMFFormat, 0, 1);
  used.outputSong = std::clamp<std::int16_t>(values.outputSong, 0, 1);
  if (clamped) {
    *clamped = used.outputVQLevel != values.outputVQLevel ||
               used.outputSMFFormat != values.outputSMFFormat ||
               used.outputSong != values.outputSong;
  }
  return used;
}

}  // namespace profile
