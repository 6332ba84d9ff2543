// The messages this program knows, read by the one classifier; and `show`, the model, the song
// and `send` agreeing on each of them, from the same byte strings.
#include <gtest/gtest.h>

#include <vector>

#include "midi/send_list.h"
#include "smf/block.h"
#include "song/dump_blocks.h"
#include "state/event_words.h"
#include "state/tone_state.h"
#include "tables/system_exclusive.h"
#include "tests/support/hex.h"
#include "tests/vocabulary/system_exclusive_cases.h"

namespace {

using testing_support::Hex;
using testing_support::kSysExCases;
using testing_support::SysExCase;

class SystemExclusive : public testing::TestWithParam<SysExCase> {};

// The bytes after F0.
std::vector<std::uint8_t> Body(const SysExCase& c) {
  const std::vector<std::uint8_t> message = Hex(c.bytes);
  return {message.begin() + 1, message.end()};
}

// The message as a file's event holds it: F0, the length, the rest.
std::vector<std::uint8_t> FileEvent(const SysExCase& c) {
  const std::vector<std::uint8_t> body = Body(c);
  std::vector<std::uint8_t> event = {0xF0};
  std::uint8_t length[4];
  const std::uint16_t size = WriteVarLen(length, static_cast<std::int32_t>(body.size()));
  event.insert(event.end(), length, length + size);
  event.insert(event.end(), body.begin(), body.end());
  return event;
}

// A format 0 file of one track that holds the message at tick 0.
std::vector<std::uint8_t> FileOf(const SysExCase& c) {
  std::vector<std::uint8_t> track = {0x00};
  const std::vector<std::uint8_t> event = FileEvent(c);
  track.insert(track.end(), event.begin(), event.end());
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<std::uint8_t> file = Hex("4D 54 68 64 00 00 00 06 00 00 00 01 01 E0 4D 54 72 6B");
  std::uint8_t size[4];
  StoreBigEndian32(size, static_cast<std::uint32_t>(track.size()));
  file.insert(file.end(), size, size + 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

TEST_P(SystemExclusive, TheClassifierReadsItsKindDeviceAddressAndCount) {
  const SysExCase& c = GetParam();
  const std::vector<std::uint8_t> body = Body(c);
  const tables::SysExMessage message = tables::ClassifySystemExclusive(body);
  EXPECT_EQ(message.kind, c.kind) << tables::SysExKindName(message.kind);
  EXPECT_EQ(message.device, c.device);
  EXPECT_TRUE(message.ended);
  EXPECT_EQ(message.hasAddress, c.hasAddress);
  if (c.hasAddress) {
    EXPECT_EQ(message.address, c.address);
    EXPECT_EQ(message.count, c.count);
  }
  // Without its F7 the exact forms are none of the known messages; the VQ's own keep their kind.
  const tables::SysExMessage unended =
      tables::ClassifySystemExclusive(std::span(body).first(body.size() - 1));
  EXPECT_FALSE(unended.ended);
  if (tables::IsVqMessage(c.kind) && c.kind != tables::SysExKind::kVqSystemOn) {
    EXPECT_EQ(unended.kind, c.kind);
  }
  EXPECT_NE(unended.kind, tables::SysExKind::kGmSystemOn);
  EXPECT_NE(unended.kind, tables::SysExKind::kMasterVolume);
  EXPECT_NE(unended.kind, tables::SysExKind::kVqSystemOn);
}

// What the model dispatched a message as, by the classifier's kind and the model's outcome.
state::MessageKind ModelKindOf(const SysExCase& c) {
  switch (c.kind) {
    case tables::SysExKind::kBulkDump:
      return state::MessageKind::kBulkDump;
    case tables::SysExKind::kParameterChange:
      return state::MessageKind::kParameterChange;
    case tables::SysExKind::kVqSystemOn:
      return state::MessageKind::kVqSystemOn;
    case tables::SysExKind::kGmSystemOn:
      return c.outcome == state::Outcome::kFollowed ? state::MessageKind::kGmSystemOn
                                                    : state::MessageKind::kOtherSystemExclusive;
    case tables::SysExKind::kMasterVolume:
      return c.outcome == state::Outcome::kFollowed ? state::MessageKind::kMasterVolume
                                                    : state::MessageKind::kOtherSystemExclusive;
    default:
      return state::MessageKind::kOtherSystemExclusive;
  }
}

TEST_P(SystemExclusive, ShowTheModelTheSongAndSendAgreeOnIt) {
  const SysExCase& c = GetParam();
  const std::vector<std::uint8_t> message = Hex(c.bytes);
  const std::vector<std::uint8_t> event = FileEvent(c);

  // show: the bytes counted, and the kind named where it is one a set-up or capture holds.
  const std::string size = std::to_string(message.size() - 1);
  const std::string plain = "System Exclusive, " + size + (size == "1" ? " byte" : " bytes");
  const std::string shown = c.shown.empty() ? plain : plain + " (" + std::string(c.shown) + ")";
  EXPECT_EQ(state::DescribeEvent(event), shown);
  // explain names the event a setting came from in the same words, from the played message
  EXPECT_EQ(state::DescribePlayedEvent(message), shown);

  // the model
  state::ToneState state;
  const state::ApplyResult applied = state.Apply(message);
  EXPECT_EQ(applied.outcome, c.outcome) << applied.reason;
  EXPECT_EQ(applied.kind, ModelKindOf(c)) << static_cast<int>(applied.kind);
  if (c.outcome == state::Outcome::kCannotFollow && ModelKindOf(c) != applied.kind) {
    EXPECT_NE(applied.reason.find("another device number"), std::string::npos) << applied.reason;
  }

  // the song: the dump's blocks by the converter's test, the System On by the model's
  EXPECT_EQ(song::IsBulkDumpBlock(event), c.kind == tables::SysExKind::kBulkDump);
  const bool reset = applied.outcome == state::Outcome::kFollowed &&
                     (applied.kind == state::MessageKind::kGmSystemOn ||
                      applied.kind == state::MessageKind::kVqSystemOn);
  EXPECT_EQ(song::IsSystemOnMessage(event), reset);

  // send: a VQ message goes to the device asked for; every other message keeps its bytes
  const midi::SendList list = midi::ListToSend(FileOf(c), std::uint8_t{9});
  ASSERT_EQ(list.messages.size(), 1u);
  std::vector<std::uint8_t> sent = message;
  if (tables::IsVqMessage(c.kind)) sent[2] = static_cast<std::uint8_t>((sent[2] & 0xF0) | 9);
  EXPECT_EQ(list.messages[0].bytes, sent);
}

INSTANTIATE_TEST_SUITE_P(Messages, SystemExclusive, testing::ValuesIn(kSysExCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
