#include "state/tone_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "state/differences.h"
#include "state/memory_map.h"

namespace state {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ValueAt(const ToneState& state, Address address) {
  const std::span<const std::uint8_t> value = state.Parameter(address);
  return {value.begin(), value.end()};
}

TEST(PowerOn, AlwaysSentBytesHoldRealValues) {
  const ToneState& state = PowerOn();
  for (int part = 0; part < kPartCount; ++part) {
    SCOPED_TRACE(part);
    const auto mid = static_cast<std::uint8_t>(part);
    const Bytes voice = part == kTenthPart ? Bytes{0x7F, 0, 0} : Bytes{0, 0, 0};
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x01)), voice);
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x04)), Bytes{mid});
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x0B)), Bytes{100});
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x0E)), Bytes{0x40});
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x12)), Bytes{0});
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x13)), Bytes{40});
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x14)), Bytes{0});
  }
  for (std::uint8_t byte : state.Memory()) ASSERT_LT(byte, 0x80);
}

TEST(Apply, VqSystemOnBringsBackPowerOn) {
  ToneState state;
  const Bytes volume = {0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 0x20, 0xF7};
  EXPECT_EQ(state.Apply(volume).outcome, Outcome::kFollowed);
  EXPECT_EQ(ValueAt(state, 0x08000B), Bytes{0x20});
  EXPECT_NE(state, PowerOn());
  const Bytes systemOn = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  const ApplyResult result = state.Apply(systemOn);
  EXPECT_EQ(result.kind, MessageKind::kVqSystemOn);
  EXPECT_EQ(state, PowerOn());
}

}  // namespace
}  // namespace state
