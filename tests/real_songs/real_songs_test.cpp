// The measure of the song output on songs as sequencers write them: 500 generated songs
// (seeds 1-500, tools/dumpgen/real_song.h), each converted as `pellum convert --song` converts
// it (the set-up, then the song), counted by outcome.
//
// It passes when every song the generator made without an event that cannot be followed is
// written, every song with one is refused and the refusal names that event (its track and
// tick), at least 97% of all are written, and every written song keeps its notes: each track's
// notes in their order, each as long as before (the music moves together or not at all).
//
// It also prints the counts, the refusals grouped by reason, and what `pellum explain
// --first-note` lists as "Not followed" in the same songs.
//
//   real_songs_test [--level 0|1|2] [--first N] [--last N] [--list]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "explain/explain_file.h"
#include "run/convert_image.h"
#include "song/song.h"
#include "tools/dumpgen/real_song.h"
#include "tools/dumpgen/tests/smf_reading.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Outcome {
  kWritten,
  kRefusedForItsEvent,  // refused for the event that cannot be followed, named
  kRefusedForAnEvent,   // refused for an event, not the one the song holds that cannot be followed
  kRefusedByCheck,      // the song's own check: the set-up does not reproduce the dump
  kRefusedOtherwise,
  kNoBulkData,
};

constexpr std::string_view kOutcomeNames[] = {
    "written",
    "refused for the event that cannot be followed",
    "refused for another event",
    "refused by the song's own check",
    "refused otherwise",
    "\"No VQ Bulk data found.\"",
};

// "track 4 at tick 271 holds ...": the track (0 for the first) and the tick the refusal names.
bool NamedEvent(const std::string& refusal, int& track, std::uint64_t& tick) {
  static const std::regex kPlace(R"(^track (\d+) at tick (\d+) holds )");
  std::smatch match;
  if (!std::regex_search(refusal, match, kPlace)) return false;
  track = std::stoi(match[1]) - 1;
  tick = std::stoull(match[2]);
  return true;
}

// Replaces every match of `pattern` in `text` by what `replace` makes of the match.
template <typename Replace>
std::string ReplaceEach(const std::string& text, const std::regex& pattern, Replace replace) {
  std::string out;
  auto from = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    out.append(from, (*it)[0].first);
    out += replace(*it);
    from = (*it)[0].second;
  }
  out.append(from, text.cend());
  return out;
}

// The reason without where it happened and with the numbers that vary from song to song left
// out, so that refusals group: "a VQ parameter change to 08 pp 01 whose data is not whole
// parameters", "... to 08 1x xx (a part above 16)", "non-registered parameter 52/nn".
std::string ReasonGroup(const std::string& refusal) {
  std::string reason =
      std::regex_replace(refusal, std::regex(R"(^track \d+ at tick \d+ holds )"), "");
  reason =
      std::regex_replace(reason, std::regex(R"(, which the model of the tone generator.*$)"), "");
  reason = std::regex_replace(reason, std::regex(R"(\((F0 [0-9A-F]{2} [0-9A-F]{2})[^)]*\))"),
                              "($1 ...)");
  reason = ReplaceEach(
      reason, std::regex(R"(\b(08|0[0-79A-F]|[1-9A-F][0-9A-F]) ([0-9A-F]{2}) ([0-9A-F]{2})\b)"),
      [](const std::smatch& m) -> std::string {
        if (m[1] != "08") return m[1].str() + " xx xx";
        if (std::stoi(m[2], nullptr, 16) >= 0x10) return "08 1x xx (a part above 16)";
        return "08 pp " + m[3].str();
      });
  reason = ReplaceEach(reason, std::regex(R"(parameter (\d+)/(\d+))"),
                       [](const std::smatch& m) -> std::string {
                         return "parameter " + m[1].str() + "/" + (m[1] == "1" ? m[2].str() : "nn");
                       });
  reason =
      std::regex_replace(reason, std::regex(R"(\b(Part|Channel|note|Drum Setup) \d+)"), "$1 N");
  return reason;
}

// Each track's notes: every note-on as its bytes and how long it lasts, in the track's order,
// with the tick it starts at. A note-on of velocity 0 is a note-off; a note never switched off
// lasts -1.
struct NoteHeld {
  Bytes bytes;
  std::int64_t length = -1;
  std::uint32_t start = 0;
};
using TrackNotes = std::vector<NoteHeld>;
std::vector<TrackNotes> NotesOf(const Bytes& file) {
  std::vector<TrackNotes> notes;
  for (const dumpgen_testing::ReadTrack& track : dumpgen_testing::ParseSmf(file).tracks) {
    TrackNotes& list = notes.emplace_back();
    std::map<int, std::vector<std::size_t>> sounding;  // channel * 128 + key: indexes in `list`
    std::vector<std::uint32_t> started;
    for (const dumpgen_testing::ReadEvent& event : track.events) {
      const std::uint8_t kind = event.bytes[0] & 0xF0;
      if ((kind != 0x80 && kind != 0x90) || event.bytes.size() != 3) continue;
      const int key = (event.bytes[0] & 0x0F) * 128 + event.bytes[1];
      if (kind == 0x90 && event.bytes[2] != 0) {
        sounding[key].push_back(list.size());
        list.push_back({event.bytes, -1, event.tick});
        started.push_back(event.tick);
      } else if (auto& on = sounding[key]; !on.empty()) {
        list[on.front()].length = event.tick - started[on.front()];
        on.erase(on.begin());
      }
    }
  }
  return notes;
}

// "" when the written song holds the input's notes as they were; else the first difference. A
// note that sounds across the dump's tick (it starts before and ends after it) is held longer
// by the room the song moves for the set-up, as when a sequencer inserts bars there: it may
// last longer, never shorter, and is counted in `heldAcross`.
std::string LostNotes(const Bytes& input, const Bytes& written, std::uint32_t dumpTick,
                      int& heldAcross) {
  std::vector<TrackNotes> before;
  std::vector<TrackNotes> after;
  try {
    before = NotesOf(input);
    after = NotesOf(written);
  } catch (const std::exception& e) {
    return std::string("the written song cannot be read: ") + e.what();
  }
  if (before.size() != after.size()) return "the written song has another number of tracks";
  for (std::size_t t = 0; t < before.size(); ++t) {
    if (before[t].size() != after[t].size()) {
      return "track " + std::to_string(t + 1) + " has " + std::to_string(after[t].size()) +
             " notes where it had " + std::to_string(before[t].size());
    }
    for (std::size_t n = 0; n < before[t].size(); ++n) {
      const NoteHeld& was = before[t][n];
      const NoteHeld& is = after[t][n];
      const bool across = was.start < dumpTick && was.length > 0 &&
                          was.start + static_cast<std::uint64_t>(was.length) > dumpTick;
      if (across && is.bytes == was.bytes && is.length > was.length) {
        ++heldAcross;
        continue;
      }
      if (is.bytes != was.bytes || is.length != was.length) {
        return "track " + std::to_string(t + 1) + ", note " + std::to_string(n + 1) + " lasts " +
               std::to_string(is.length) + " ticks where it lasted " + std::to_string(was.length);
      }
    }
  }
  return {};
}

struct Options {
  std::int16_t level = 0;
  std::uint64_t first = 1;
  std::uint64_t last = 500;
  bool list = false;  // one line per song
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--list") {
      options.list = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::uint64_t value = std::strtoull(argv[++i], nullptr, 10);
    if (option == "--level" && value <= 2) {
      options.level = static_cast<std::int16_t>(value);
    } else if (option == "--first") {
      options.first = value;
    } else if (option == "--last") {
      options.last = value;
    } else {
      return false;
    }
  }
  return options.first >= 1 && options.first <= options.last;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs("usage: real_songs_test [--level 0|1|2] [--first N] [--last N] [--list]\n", stderr);
    return 2;
  }

  std::map<Outcome, int> counts;
  std::map<std::string, std::pair<int, std::string>> groups;  // reason: count, a whole example
  std::vector<std::string> failures;
  int songs = 0;
  int withUnfollowable = 0;
  std::size_t explainedNotFollowed = 0;
  int explainedSongsWithNotFollowed = 0;
  std::size_t explainedNotFollowedElsewhere = 0;  // in songs that hold no such event
  int tracksAbove16 = 0;
  int notesChanged = 0;  // written songs whose notes are not as in the input
  int heldAcross = 0;    // notes sounding across the dump's tick, held longer by the room

  for (std::uint64_t seed = options.first; seed <= options.last; ++seed) {
    const dumpgen::RealSong song = dumpgen::MakeRealSong(seed);
    ++songs;
    if (song.trackCount > 16) ++tracksAbove16;
    const bool refusable = !song.cannotFollow.empty();
    if (refusable) ++withUnfollowable;
    const std::string name = "seed " + std::to_string(seed);

    // As `pellum convert SONG.mid --song` does: the format 0 set-up at the level, then the song.
    ConversionContext context(Preferences{0, options.level, 0, 1});
    const ConversionResult converted = ConvertImage(context, song.bytes);
    Outcome outcome = Outcome::kNoBulkData;
    std::string refusal;
    song::SongResult made;
    if (converted.outcome == ConversionResult::Outcome::Converted) {
      song::SongOptions songOptions;
      songOptions.level = converted.level;
      made = song::MakeSong(song.bytes, converted.output, converted.dumpTrack, songOptions);
      refusal = made.refusal;
      int track = -1;
      std::uint64_t tick = 0;
      if (made.made) {
        outcome = Outcome::kWritten;
      } else if (NamedEvent(refusal, track, tick)) {
        outcome =
            refusable && track == song.cannotFollow[0].track && tick == song.cannotFollow[0].tick
                ? Outcome::kRefusedForItsEvent
                : Outcome::kRefusedForAnEvent;
      } else if (refusal.starts_with("the song's set-up does not reproduce its dump")) {
        outcome = Outcome::kRefusedByCheck;
      } else {
        outcome = Outcome::kRefusedOtherwise;
      }
    } else if (converted.outcome == ConversionResult::Outcome::OutOfMemory) {
      outcome = Outcome::kRefusedOtherwise;
      refusal = converted.failure;
    }
    ++counts[outcome];
    if (!refusal.empty()) {
      auto& group = groups[ReasonGroup(refusal)];
      if (group.first++ == 0) group.second = name + ": " + refusal;
    }

    // What the outcome should have been.
    const std::string expected =
        refusable ? "refused for " + std::string(dumpgen::SongKindName(song.cannotFollow[0].kind)) +
                        " in track " + std::to_string(song.cannotFollow[0].track + 1) +
                        " at tick " + std::to_string(song.cannotFollow[0].tick)
                  : "written";
    const bool right =
        refusable ? outcome == Outcome::kRefusedForItsEvent : outcome == Outcome::kWritten;
    std::string problem;
    if (!right) {
      problem = std::string(kOutcomeNames[static_cast<int>(outcome)]) +
                (refusal.empty() ? "" : " (" + refusal + ")") + ", expected " + expected;
    } else if (outcome == Outcome::kWritten) {
      problem = LostNotes(song.bytes, made.bytes, song.dumpTick, heldAcross);
      if (!problem.empty()) ++notesChanged;
    }
    if (!problem.empty()) failures.push_back(name + ": " + problem);
    if (options.list) {
      std::printf("%s: %d tracks, dump in track %d (%s): %s%s\n", name.c_str(), song.trackCount,
                  song.dumpTrack + 1, std::string(dumpgen::DumpPlaceName(song.place)).c_str(),
                  std::string(kOutcomeNames[static_cast<int>(outcome)]).c_str(),
                  refusal.empty() ? "" : (": " + refusal).c_str());
    }

    // What `pellum explain --first-note` lists as not followed in the same song.
    const explain::FileExplanation explained =
        explain::ExplainSong(song.bytes, Preferences{0, options.level, 0, 0}, true);
    const std::size_t notFollowed = explained.explanation.unfollowed.size();
    explainedNotFollowed += notFollowed;
    if (notFollowed > 0) ++explainedSongsWithNotFollowed;
    if (!refusable) explainedNotFollowedElsewhere += notFollowed;
  }

  const double share = songs > 0 ? 100.0 * counts[Outcome::kWritten] / songs : 0;
  std::printf(
      "Songs as sequencers write them, seeds %llu-%llu, level %d: %d songs (%d with more "
      "than 16 tracks, %d with an event that cannot be followed)\n",
      static_cast<unsigned long long>(options.first), static_cast<unsigned long long>(options.last),
      options.level + 1, songs, tracksAbove16, withUnfollowable);
  for (int o = 0; o < static_cast<int>(std::size(kOutcomeNames)); ++o) {
    std::printf("  %-48s %4d\n", std::string(kOutcomeNames[o]).c_str(),
                counts[static_cast<Outcome>(o)]);
  }
  std::printf("  written: %.1f%%; written with their notes changed: %d\n", share, notesChanged);
  std::printf("  notes sounding across the dump's tick, held longer by the room: %d\n", heldAcross);
  std::printf(
      "explain --first-note: %zu events \"Not followed\" in %d songs (%zu in songs that "
      "hold no event that cannot be followed)\n",
      explainedNotFollowed, explainedSongsWithNotFollowed, explainedNotFollowedElsewhere);

  if (!groups.empty()) {
    std::vector<std::pair<int, std::string>> ranked;
    for (const auto& [reason, group] : groups) ranked.push_back({group.first, reason});
    std::sort(ranked.rbegin(), ranked.rend());
    std::printf("Refusals by reason:\n");
    for (const auto& [count, reason] : ranked) {
      std::printf("  %4d  %s\n        e.g. %s\n", count, reason.c_str(),
                  groups[reason].second.c_str());
    }
  }

  const bool enoughWritten = share >= 97.0;
  if (!failures.empty() || !enoughWritten) {
    std::printf("FAILED: %zu songs not as expected%s\n", failures.size(),
                enoughWritten ? "" : ", fewer than 97% written");
    const std::size_t shown = std::min<std::size_t>(failures.size(), 40);
    for (std::size_t i = 0; i < shown; ++i) std::printf("  %s\n", failures[i].c_str());
    if (shown < failures.size()) std::printf("  ... and %zu more\n", failures.size() - shown);
    return 1;
  }
  std::printf("passed\n");
  return 0;
}
