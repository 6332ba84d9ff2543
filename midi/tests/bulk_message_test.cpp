// Bulk dump blocks and requests as they travel on a port, the request list, and the capture
// file.
#include "midi/bulk_message.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "midi/capture_file.h"
#include "midi/request_plan.h"
#include "tests/support/hex.h"
#include "tools/dumpgen/dump_settings.h"

namespace {

using testing_support::Hex;

// The checksum holds when the bytes from the count to the checksum add up to a multiple of 128: 64
// + 1C = 80 in hexadecimal. With 51 in place of 50 the sum is 81. The damaged block is still
// returned, so a caller can keep it and report it.
TEST(BulkMessage, ABlockTellsItsDeviceAddressCountAndWhetherItsChecksumHolds) {
  // Part 1 volume block of one byte, device 3: 00 01 08 00 0B 50 sum to 0x64, checksum 1C.
  const auto block = midi::ReadBulkBlock(Hex("F0 43 03 4C 00 01 08 00 0B 50 1C F7"));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->device, 3);
  EXPECT_EQ(block->address, 0x08000Bu);
  EXPECT_EQ(block->count, 1u);
  EXPECT_TRUE(block->checksumOk);

  const auto damaged = midi::ReadBulkBlock(Hex("F0 43 03 4C 00 01 08 00 0B 51 1C F7"));
  ASSERT_TRUE(damaged);
  EXPECT_FALSE(damaged->checksumOk);
}

TEST(BulkMessage, OtherMessagesAreNoBlock) {
  for (const char* text : {
           "F0 43 13 4C 08 00 0B 50 F7",           // a parameter change
           "F0 43 23 4C 08 00 00 F7",              // a request
           "F0 7E 7F 09 01 F7",                    // GM System On
           "F0 41 00 4C 00 01 08 00 0B 50 1C F7",  // another maker
           "F0 43 00 4C 00 01 08 00 0B 50 1C",     // no F7
           "F0 43 00 4C 00 00 08 00 0B F7",        // too short for a checksum
       }) {
    EXPECT_FALSE(midi::ReadBulkBlock(Hex(text))) << text;
  }
}

// The device number is added to 20, so device 5 gives 25. The address goes out as three bytes,
// highest first: 0x305B00 as 30 5B 00.
TEST(BulkMessage, ARequestNamesDeviceAndAddress) {
  EXPECT_EQ(midi::BulkRequest(0, 0x000000), Hex("F0 43 20 4C 00 00 00 F7"));
  EXPECT_EQ(midi::BulkRequest(5, 0x30 << 16 | 0x5B << 8), Hex("F0 43 25 4C 30 5B 00 F7"));
  EXPECT_EQ(midi::AddressText(0x080930), "08 09 30");
}

TEST(RequestPlan, AsksForTheExampleDumpInItsOwnOrderThenDrumSetups3And4) {
  const std::vector<midi::PlannedBlock> plan = midi::RequestPlan();
  const std::vector<dumpgen::Block> dump = dumpgen::DumpBlocks(dumpgen::ExampleSettings());
  // Notes 13 to 91 are 79 blocks for each drum set-up, and the plan has two set-ups more than the
  // example. Checked with ASSERT because the loop below indexes the plan by the dump's positions.
  ASSERT_EQ(plan.size(), dump.size() + 2 * 79);
  for (std::size_t i = 0; i < dump.size(); ++i) {
    EXPECT_EQ(plan[i].address, dump[i].address) << i;
  }
  for (std::size_t i = 1; i < plan.size(); ++i) {
    EXPECT_LT(plan[i - 1].address, plan[i].address) << "ascending at " << i;
  }
  // 0x300000 plus the set-up, counted from 0, in the middle byte and the note in the low part of
  // the address: set-up 3 starts at 32 0D 00 (note 13), set-up 4 ends at 33 5B 00 (note 91).
  EXPECT_EQ(plan[dump.size()].address, 0x320D00u);
  EXPECT_EQ(plan[dump.size()].group, midi::BlockGroup::DrumSetup3);
  EXPECT_EQ(plan.back().address, 0x335B00u);
  EXPECT_EQ(plan.back().group, midi::BlockGroup::DrumSetup4);
}

TEST(CaptureFile, IsFormat0At480WithATempoOf120AndMessagesTwoTicksApart) {
  const std::vector<midi::Message> messages = {Hex("F0 43 00 4C 00 01 08 00 0B 50 1C F7"),
                                               Hex("F0 7E 7F 09 01 F7")};
  // The track length adds up as 7 bytes for the tempo, 14 and 8 for the two messages and 4 for the
  // end of track: 33. Each message length leaves out the F0, so the 12 bytes of the first one are
  // written with 0B.
  EXPECT_EQ(midi::CaptureFileImage(messages), Hex(R"(
    4D 54 68 64 00 00 00 06 00 00 00 01 01 E0   # MThd, format 0, one track, 480
    4D 54 72 6B 00 00 00 21                     # MTrk, 33 bytes
    00 FF 51 03 07 A1 20                        # tempo 500000: 120 a minute
    00 F0 0B 43 00 4C 00 01 08 00 0B 50 1C F7   # the first message at tick 0
    02 F0 05 7E 7F 09 01 F7                     # the next two ticks later
    00 FF 2F 00
  )"));
}

TEST(CaptureFile, ALongMessageHasAVariableLengthLength) {
  midi::Message message(200, 0x01);
  message.front() = 0xF0;
  message.back() = 0xF7;
  const std::vector<std::uint8_t> image = midi::CaptureFileImage({&message, 1});
  // After the header (14), MTrk and length (8), the tempo (7): delta 0, F0, 199 as 81 47.
  ASSERT_GT(image.size(), 32u);
  // The first event after the tempo starts at 14 + 8 + 7 = 29. The length 199 is 1 x 128 + 71, so
  // its first byte is 81, with the top bit set because another follows, and its second is 47.
  EXPECT_EQ(image[29], 0x00);
  EXPECT_EQ(image[30], 0xF0);
  EXPECT_EQ(image[31], 0x81);
  EXPECT_EQ(image[32], 0x47);
}

// A length of 2^28 or more does not fit the four bytes of a variable-length number: the capture
// is refused whole, not written with its length cut to the low bits (which would make every
// later byte an event of its own).
TEST(CaptureFile, AMessageTooLongForAMidiFileIsRefused) {
  midi::Message message((std::size_t{1} << 28) + 1, 0x01);  // F0 and 2^28 bytes after it
  message.front() = 0xF0;
  message.back() = 0xF7;
  const midi::Message block = Hex("F0 43 00 4C 00 01 08 00 0B 50 1C F7");
  const std::vector<midi::Message> messages = {block, message};
  EXPECT_TRUE(midi::CaptureFileImage(messages).empty());

  const std::string path = ::testing::TempDir() + "pellum-too-long-capture.mid";
  const platform::FileResult written = midi::WriteCaptureFile(path, messages);
  EXPECT_EQ(written.status, platform::FileStatus::CannotWrite);
  EXPECT_EQ(written.reason, "a message received is longer than a MIDI file holds");
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Date and time change from run to run, so only the length, the start and the ending of the name
// are compared.
TEST(CaptureFile, TheDefaultNameCarriesDateAndTime) {
  const std::string name = midi::DefaultCaptureName();
  EXPECT_EQ(name.size(), std::string("capture-20261220-120000.mid").size());
  EXPECT_EQ(name.rfind("capture-", 0), 0u);
  EXPECT_EQ(name.substr(name.size() - 4), ".mid");
}

}  // namespace
