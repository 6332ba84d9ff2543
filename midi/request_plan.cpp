#include "midi/request_plan.h"

#include <iterator>

namespace midi {
namespace {

// The blocks of the tone generator's own memory, each with a description table of its own.
constexpr std::uint32_t kSystemAndEffectBlocks[] = {
    0x000000,  // system
    0x020100,  // reverb
    0x020110,  // reverb, second block
    0x020120,  // chorus
    0x020130,  // chorus, second block
    0x020140,  // variation
    0x020170,  // variation, second block
    0x024000,  // equaliser
    0x030000,  // insertion effect
    0x030020,  // insertion effect, second block
};

// Blocks repeated per part (08 pp 00 and 08 pp 30, then 10 aa 00 and 10 aa 30 for the A/D
// parts) and per drum note (3s nn 00 for drum set-up s + 1).
constexpr std::uint32_t kPartBase = 0x080000;
constexpr int kPartCount = 16;
constexpr std::uint32_t kAdPartBase = 0x100000;
constexpr int kAdPartCount = 2;
constexpr std::uint32_t kSecondPartBlock = 0x30;
constexpr std::uint32_t kDrumSetupBase = 0x300000;
constexpr std::uint32_t kFirstDrumNote = 13;
constexpr std::uint32_t kLastDrumNote = 91;
constexpr BlockGroup kDrumSetups[] = {BlockGroup::DrumSetup1, BlockGroup::DrumSetup2,
                                      BlockGroup::DrumSetup3, BlockGroup::DrumSetup4};

void AddParts(std::vector<PlannedBlock>& plan, std::uint32_t base, int count, BlockGroup group) {
  for (int part = 0; part < count; ++part) {
    const std::uint32_t head = base | static_cast<std::uint32_t>(part) << 8;
    plan.push_back({head, group});
    plan.push_back({head | kSecondPartBlock, group});
  }
}

}  // namespace

std::vector<PlannedBlock> RequestPlan() {
  std::vector<PlannedBlock> plan;
  for (std::uint32_t address : kSystemAndEffectBlocks)
    plan.push_back({address, BlockGroup::Always});
  AddParts(plan, kPartBase, kPartCount, BlockGroup::Always);
  AddParts(plan, kAdPartBase, kAdPartCount, BlockGroup::AdParts);
  for (std::uint32_t setup = 0; setup < std::size(kDrumSetups); ++setup) {
    for (std::uint32_t note = kFirstDrumNote; note <= kLastDrumNote; ++note) {
      plan.push_back({kDrumSetupBase + (setup << 16) + (note << 8), kDrumSetups[setup]});
    }
  }
  return plan;
}

std::string GroupName(BlockGroup group) {
  switch (group) {
    case BlockGroup::Always:
      break;
    case BlockGroup::AdParts:
      return "the A/D parts";
    case BlockGroup::DrumSetup1:
      return "drum set-up 1";
    case BlockGroup::DrumSetup2:
      return "drum set-up 2";
    case BlockGroup::DrumSetup3:
      return "drum set-up 3";
    case BlockGroup::DrumSetup4:
      return "drum set-up 4";
  }
  return "the dump";
}

}  // namespace midi
