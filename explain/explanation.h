// What a file's bulk dump does, in words: every parameter the conversion reads, named, with
// its value and power-on value shown as a person reads them, grouped by what it belongs to
// (the system, an effect, a part, a drum set-up note), and what the chosen level sends of it.
//
// The explanation is collected from the conversion itself (DumpObserver): the parameters it
// finds changed are exactly the ones the conversion sends, by its own rules and defaults. A
// parameter that the conversion sends in any case (a part's voice, volume, pan and sends)
// differs from power-on only when its value is not the tone generator's real power-on value,
// which the state model holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/dump_observer.h"
#include "convert/vq_level.h"
#include "run/convert_image.h"
#include "run/words.h"

namespace explain {

// Where a setting of a song's set-up came from: the event that last changed it.
struct Origin {
  std::int32_t track = -1;  // 0 for the first track; -1: not known (a dump's setting)
  std::uint64_t tick = 0;
  std::string message;  // "VQ parameter change", "control change"...

  bool Known() const { return track >= 0; }
};

// One parameter of the dump (or of the state a song sets up).
struct Setting {
  std::uint32_t blockAddress = 0;  // of the block that holds it
  std::uint32_t tableKey = 0;      // the first address of its description table
  std::uint32_t tableIndex = 0;    // its entry in that table
  std::uint8_t address[3] = {};    // of the parameter itself
  std::string group;               // "System", "Part 1 (receives channel 1)", ...
  std::string name;                // as the names table has it: "Reverb Type"
  std::string shortName;           // within its group: "Type" (under Reverb)
  std::int8_t part = -1;           // 0-15 for a part's parameter
  std::int8_t adPart = -1;         // 0-1 for an A/D part's parameter
  std::string effect;              // "reverb", "chorus", "variation", "insertion" or empty
  std::uint16_t effectType = 0;    // of an effect's block: the type in force (MSB * 256 + LSB)
  std::int8_t drumSetup = -1;      // 0-3 for a drum set-up's parameter, with its note
  std::uint8_t note = 0;
  std::vector<std::uint8_t> value;    // the raw bytes
  std::vector<std::uint8_t> powerOn;  // raw, the real power-on value; 0xFE: never sent
  std::string shown;                  // the value as a person reads it
  std::string powerOnShown;           // "never sent", or the power-on value
  std::uint8_t lowestLevel = 1;       // 1 STANDARD, 2 Level 2, 3 Level 3
  ParameterOutcome outcome = ParameterOutcome::kUnchanged;
  bool bankLsbCleared = false;  // a Level 3 voice, sent with bank LSB 0 at this level
  bool alwaysSent = false;      // the conversion sends it whatever its value
  bool differs = false;         // its value is not the power-on value, and the level may send it
  std::int8_t channel = -1;     // 0-15 for a channel's value that no parameter holds
  Origin origin;                // a song's set-up: the event that set it

  bool AlwaysSent() const { return alwaysSent; }
  // Sent (by itself or with the messages that close the set-up), changed or always sent.
  bool Sent() const;
  // Differs, but the chosen level sends it, or its bank LSB, not.
  bool LeftOut() const {
    return (outcome == ParameterOutcome::kNotAtLevel && differs) || bankLsbCleared;
  }
  // Listed without --all: sent because it differs, or left out by the level.
  bool Listed() const { return (Sent() && differs) || LeftOut(); }
};

// An event of a song's set-up that the model of the tone generator cannot follow, or that lies
// outside it (it changes nothing the model holds).
struct Unfollowed {
  std::uint32_t track = 0;  // 0 for the first
  std::uint64_t tick = 0;
  std::string what;  // "another maker's System Exclusive (F0 41 10 ...)"
};

struct Explanation {
  // What is explained: a bulk dump, or the state a song sets up before its first note.
  enum class Source { kDump, kFirstNote };
  Source source = Source::kDump;
  std::string file;                    // the name shown for the file
  int dumpTrack = -1;                  // the place of the converted track, 0 for the first
  std::uint32_t blocks = 0;            // bulk dump blocks in that track
  VqLevel level = VqLevel::kStandard;  // the level converted at
  TrackEnding ending;                  // how that track ends: before its End of Track, it is cut
  std::vector<Setting> settings;       // every parameter read, in the order of the dump
  // kFirstNote: where the first Note On plays (none: the state at the file's end), and the
  // events the model could not follow before it.
  bool noteFound = false;
  std::uint32_t noteTrack = 0;
  std::uint64_t noteTick = 0;
  std::vector<Unfollowed> unfollowed;
  std::vector<Unfollowed> outside;  // the events before it outside the model

  std::size_t SentCount() const;
  // The settings that differ but that the chosen level does not send.
  std::size_t LeftOutCount() const;
  // The settings that differ from power-on: what the headline counts.
  std::size_t DifferingCount() const;
  // The parts (1-16) whose voice, volume, pan or sends are sent at their power-on value (sent
  // in any case, and not counted as differing).
  std::vector<int> AlwaysSentParts() const;
};

// The real power-on value of a parameter the conversion reads: its power-on bytes, where the
// description table marks a byte "always sent" (0xFF) the state model's power-on value.
std::vector<std::uint8_t> RealPowerOn(const DumpBlock& block, const DumpParameter& parameter);
// Whether the parameter, as the conversion told it, differs from power-on.
bool Differs(const DumpBlock& block, const DumpParameter& parameter);
// Names, groups and shows settings whose place and bytes are filled in: a part's group tells
// its receive channel and Part Mode as `receiveChannel` and `partMode` hold them.
void NameSettings(std::vector<Setting>& settings, const std::uint8_t receiveChannel[16],
                  const std::uint8_t partMode[16]);

// Collects what the conversion reads into settings; `level` is the one it converts at.
class Collector : public DumpObserver {
 public:
  explicit Collector(VqLevel level);
  void BlockRead(const DumpBlock& block) override;
  void ParameterRead(const DumpBlock& block, const DumpParameter& parameter) override;
  // Names the groups once the whole dump is read: a part's group tells its receive channel and
  // Part Mode, which come later in the dump than the part's first parameter.
  Explanation Finish();

 private:
  Explanation explanation_;
  std::uint8_t receiveChannel_[16];  // as the dump holds them; a part's own number until read
  std::uint8_t partMode_[16];
};

// Counts, during a conversion, the changed settings that its level does not send (parameters
// of a higher level) and the Level 3 voices it sends with bank LSB 0, for a one-line note
// beside the result.
class LeftOutCounter : public DumpObserver {
 public:
  void BlockRead(const DumpBlock&) override {}
  void ParameterRead(const DumpBlock& block, const DumpParameter& parameter) override {
    if (parameter.outcome == ParameterOutcome::kNotAtLevel && Differs(block, parameter)) {
      ++notSent_;
    }
    if (parameter.bankLsbCleared) ++bankLsbCleared_;
  }
  std::size_t NotSent() const { return notSent_; }
  std::size_t BankLsbCleared() const { return bankLsbCleared_; }
  std::size_t Count() const { return notSent_ + bankLsbCleared_; }

 private:
  std::size_t notSent_ = 0;
  std::size_t bankLsbCleared_ = 0;
};

// What a conversion at `level` left out, in words: "at STANDARD, 2 changed settings are not
// sent and 1 Level 3 voice is sent with bank LSB 0". Empty when nothing was left out.
std::string LeftOutNote(const LeftOutCounter& counted, VqLevel level);

// Where a set-up's setting came from: "track 2, tick 120, control change 7 on channel 1"
// (tracks counted from 1).
std::string OriginText(const Origin& origin);

// What a track that ends before its End of Track held, and from where on nothing was read:
// "track 2 ends at byte 2997, before its End of Track (the file is cut short there): 59 blocks
// of its bulk dump were read, the last at 30 19 00; nothing after that point was read". Empty
// when the track ends at its End of Track. `track` is its place, 0 for the first.
std::string TrackEndingNote(const TrackEnding& ending, int track);
// The same, to be translated; empty words (no pattern) when the track ends at its End of Track.
Words TrackEndingWords(const TrackEnding& ending, int track);

// What the conversion sends at its power-on value, in any case: "every part's voice, volume,
// pan and sends are sent as well", "the volume and pan of part 3 are sent as well"; empty when
// there is none.
std::string AlsoSent(const Explanation& explanation);

// "VQ bulk dump in track 2, 204 blocks; 28 settings differ from power-on; every part's voice,
// volume, pan and sends are sent as well."
std::string Summary(const Explanation& explanation);

// The explanation as text: the changed settings by group, then those the level leaves out.
// With `all`, every parameter of the dump.
std::string RenderText(const Explanation& explanation, bool all);
// The same as one JSON document.
// With `sentWords`, each setting also says in words whether the level sends it ("sentWords",
// as the page shows it); the command's documents leave it out.
std::string RenderJson(const Explanation& explanation, bool all, bool sentWords = false);

}  // namespace explain
