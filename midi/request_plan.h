// The blocks `pellum capture --request` asks the tone generator for: every block the
// conversion has a description table for, in ascending address order, which is the order in
// which the tone generator sends its own dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace midi {

// Blocks that a smaller model may not have at all: when the first block of such a group gets
// no answer, the rest of the group is not asked for.
enum class BlockGroup { Always, AdParts, DrumSetup1, DrumSetup2, DrumSetup3, DrumSetup4 };

struct PlannedBlock {
  std::uint32_t address = 0;
  BlockGroup group = BlockGroup::Always;
};

// The whole request list: the system block, the effect blocks, the equaliser, the insertion
// effect, the two blocks of each of the 16 parts, the two blocks of each A/D part, and notes
// 13-91 of drum set-ups 1-4.
std::vector<PlannedBlock> RequestPlan();

// "the A/D parts", "drum set-up 3".
std::string GroupName(BlockGroup group);

}  // namespace midi
