// What the bulk dump conversion reads, told as it reads it: every recognised block and every
// parameter of its description table, with its value, its power-on value and what the
// conversion did with it. The explanation of a dump is built from these reports, so that it
// rests on the conversion's own walk and rules; a conversion without an observer is the same.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// One bulk dump block as the conversion sees it.
struct DumpBlock {
  std::array<std::uint8_t, 3> address{};  // high, mid, low, as in the block
  std::uint32_t count = 0;                // data bytes, as the block declares them
  bool described = false;      // false: rejected or past every table, nothing of it is read
  std::uint32_t tableKey = 0;  // the first address of its description table's range
  std::int8_t part = -1;       // multi-part blocks: the part, 0-15
  std::int8_t drumSetup = -1;  // drum set-up blocks: 0 for address high 30, 1 for 31...
  std::uint8_t note = 0;       // drum set-up blocks: the note
  std::int8_t drumPart = -1;   // drum set-up blocks: the part that plays it, or -1
  // Effect blocks: the effect's type in force (MSB * 256 + LSB), the one this block sets or
  // else the last one set, which chooses the power-on values of its parameters.
  std::uint16_t effectType = 0;
};

enum class ParameterOutcome {
  kUnchanged,   // equal to its power-on value, or one that is never sent (default 0xFE)
  kNotAtLevel,  // changed, but the chosen level does not send it
  kSent,        // changed, and sent as one or more messages
  kHeld,        // the chorus send: held, and sent with the reverb send that follows it
  kRecorded,    // the Element Reserve: sent by the reserve messages that close the set-up
  kNotSent,     // changed, but a rule of the conversion sends nothing for it
  kNoDataByte,  // holds a byte of 0x80 or more, which no dump carries: skipped
};

// One parameter of a block: the bytes from `position` in the block's data.
struct DumpParameter {
  std::uint32_t position = 0;
  std::uint32_t tableIndex = 0;  // its entry in the description table
  std::span<const std::uint8_t> value;
  std::span<const std::uint8_t> powerOn;  // 0xFF: always sent, 0xFE: never sent
  std::uint8_t lowestLevel = 1;           // 1 STANDARD, 2 Level 2, 3 Level 3
  bool changed = false;
  ParameterOutcome outcome = ParameterOutcome::kUnchanged;
  bool bankLsbCleared = false;  // a Level 3 voice, sent with bank LSB 0 at this level
};

class DumpObserver {
 public:
  virtual ~DumpObserver() = default;
  virtual void BlockRead(const DumpBlock& block) = 0;
  // Every parameter of a described block, in the order of the data.
  virtual void ParameterRead(const DumpBlock& block, const DumpParameter& parameter) = 0;
};
