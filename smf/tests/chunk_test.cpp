/*
 * Tests reading, writing, copying and loading a single chunk as raw bytes. The reading tests build
 * a track from hex text, read events up to the first null and compare event blocks, delta times
 * and position with what is expected. The writing tests append events, check the chunk's bytes,
 * then rewind and read them back. Positions count from the start of the chunk, so its data begins
 * at 8, behind the tag and the length. The fixture's block table must be empty again when a test
 * ends.
 */
#include "smf/chunk.h"

#include <gtest/gtest.h>

#include "smf/tests/smf_test_support.h"

namespace {

using namespace smf_testing;

class ChunkTest : public ::testing::Test {
 protected:
  // Event blocks, copied images and the chunks themselves hold slots, so a test that leaves out
  // one BlockFree or Destroy fails here even when its own checks pass.
  void TearDown() override { EXPECT_EQ(BlockSlotsInUse(blocks), 0) << "every block is freed"; }

  BlockTable blocks;
};

TEST_F(ChunkTest, FreshTrackGivesEndOfTrackThenNull) {
  auto* track = new TrackChunk(blocks);
  track->Initialize();
  EXPECT_EQ(BytesOf(blocks, track->data), Hex("4D 54 72 6B 00 00 00 04 00 FF 2F 00"));
  std::uint32_t delta = 99;
  BlockHandle event = track->ReadEvent(&delta);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(BytesOf(blocks, event), Hex("FF 2F 00"));
  EXPECT_TRUE(IsEndOfTrack(blocks, event));
  EXPECT_EQ(delta, 0u);
  EXPECT_EQ(track->eventCount, 1u);
  BlockFree(blocks, event);
  delta = 99;
  EXPECT_EQ(track->ReadEvent(&delta), nullptr);
  EXPECT_EQ(delta, 0u);
  track->Destroy();
}

struct ReadCase {
  const char* rule;
  const char* data;
  std::vector<const char*> events;  // expected event blocks
  std::vector<std::uint32_t> deltas;
  std::uint8_t runningStatus;
};

TEST_F(ChunkTest, ReaderGivesEventBlocksWithTheStatusAlwaysPresent) {
  // In the first row 05 3E 40 has no status byte, so the 90 from the event before is put in front
  // of it. In the third row the delta time 81 00 is 1 * 128 + 0 = 128.
  const ReadCase cases[] = {
      {"running status", "00 90 3C 40  05 3E 40", {"90 3C 40", "90 3E 40"}, {0, 5}, 0x90},
      {"program change", "00 C5 10", {"C5 10"}, {0}, 0xC5},
      {"channel pressure then pitch bend",
       "00 D1 22 81 00 E1 00 40",
       {"D1 22", "E1 00 40"},
       {0, 128},
       0xE1},
      {"meta event", "00 FF 51 03 07 A1 20", {"FF 51 03 07 A1 20"}, {0}, 0xFF},
      {"system exclusive", "00 F0 05 7E 7F 09 01 F7", {"F0 05 7E 7F 09 01 F7"}, {0}, 0xF0},
      {"escaped event", "00 F7 02 F3 01", {"F7 02 F3 01"}, {0}, 0xF7},
      {"the reader goes on past end of track",
       "00 FF 2F 00 00 C0 01",
       {"FF 2F 00", "C0 01"},
       {0, 0},
       0xC0},
      {"meta event as running status takes the next byte as its type",
       "00 FF 01 01 41  00 02 00",
       {"FF 01 01 41", "FF 02 00"},
       {0, 0},
       0xFF},
      {"empty system exclusive", "00 F0 00", {"F0 00"}, {0}, 0xF0},
  };
  for (const auto& c : cases) {
    TrackChunk* track = TrackFromData(blocks, Hex(c.data));
    const auto events = ReadAll(track);
    ASSERT_EQ(events.size(), c.events.size()) << c.rule;
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].bytes, Hex(c.events[i])) << c.rule << ", event " << i;
      EXPECT_EQ(events[i].delta, c.deltas[i]) << c.rule << ", event " << i;
    }
    EXPECT_EQ(track->runningStatus, c.runningStatus) << c.rule;
    EXPECT_EQ(track->eventCount, c.events.size()) << c.rule;
    track->Destroy();
  }
}

// Damaged data ends the track where the damage starts: nothing is read outside the data.
TEST_F(ChunkTest, DamagedDataEndsTheTrack) {
  // A damaged event is dropped whole and the events before it stay. After F2 or F8 the track ends
  // although a complete note follows: the reader does not search for the next good event. The
  // length 8F FF FF FF 7F reads as 0xFFFFFFFF and would wrap a 32-bit position if simply added to
  // it.
  const ReadCase cases[] = {
      {"delta time without its last byte", "00 90 3C 40 81 82", {"90 3C 40"}, {0}, 0x90},
      {"delta time at the very end", "00 90 3C 40 05", {"90 3C 40"}, {0}, 0x90},
      {"note cut off", "00 90 3C", {}, {}, 0x90},
      {"program change cut off", "00 90 3C 40 00 C0", {"90 3C 40"}, {0}, 0xC0},
      {"system exclusive longer than the data", "00 F0 09 43 10 4C F7", {}, {}, 0xF0},
      {"length without its last byte", "00 F0 81", {}, {}, 0xF0},
      {"meta event without type", "00 FF", {}, {}, 0xFF},
      {"meta event longer than the data", "00 FF 01 7F 41 42", {}, {}, 0xFF},
      {"huge length", "00 FF 01 8F FF FF FF 7F 41", {}, {}, 0xFF},
      {"song position pointer", "00 90 3C 40 00 F2 01 02 00 90 3C 00", {"90 3C 40"}, {0}, 0x90},
      {"timing clock", "00 F8 00 90 3C 40", {}, {}, 0},
      {"reset byte", "00 C0 01 00 FF", {"C0 01"}, {0}, 0xC0},
  };
  for (const auto& c : cases) {
    TrackChunk* track = TrackFromData(blocks, Hex(c.data));
    const auto events = ReadAll(track);
    ASSERT_EQ(events.size(), c.events.size()) << c.rule;
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].bytes, Hex(c.events[i])) << c.rule;
    }
    std::uint32_t delta = 7;
    EXPECT_EQ(track->ReadEvent(&delta), nullptr) << c.rule << ": still ended on the next call";
    EXPECT_EQ(delta, 0u);
    track->Destroy();
  }
}

// A data byte with no status byte since Rewind does not end the track: ReadEvent gives null
// and leaves position behind the delta time, so a reader that went on would take the data
// byte for the next delta time. Every reader stops at the first null.
TEST_F(ChunkTest, DataByteWithoutStatusGivesNullAndLeavesPositionBehindTheDelta) {
  // The delta time 81 00 takes bytes 8 and 9, so the first call stops at 10, in front of 3C. The
  // second call takes 3C as a delta time of 60 and then finds the note 90 3C 40.
  TrackChunk* track = TrackFromData(blocks, Hex("81 00 3C 90 3C 40"));
  std::uint32_t delta = 7;
  EXPECT_EQ(track->ReadEvent(&delta), nullptr);
  EXPECT_EQ(delta, 0u);
  EXPECT_EQ(track->position, 10u);
  EXPECT_EQ(track->eventCount, 0u);
  BlockHandle next = track->ReadEvent(&delta);
  ASSERT_NE(next, nullptr) << "the track has not ended";
  EXPECT_EQ(delta, 0x3Cu);
  EXPECT_EQ(std::vector<std::uint8_t>(*next, *next + BlockSize(blocks, next)), Hex("90 3C 40"));
  BlockFree(blocks, next);
  track->Destroy();
}

TEST_F(ChunkTest, ReaderStaysWithinALengthShorterThanTheBlock) {
  // The chunk says 4 data bytes although the block holds more: only those 4 are read.
  auto* track = new TrackChunk(blocks);
  track->Initialize();
  // Length 4 covers 00 C0 01 00. The last of these bytes is a delta time with nothing behind it,
  // so reading ends after one event, and C0 02 lies outside the length.
  BlockHandle image = BlockOf(blocks, Hex("4D 54 72 6B 00 00 00 04  00 C0 01 00  00 C0 02"));
  track->LoadImage(image);
  BlockFree(blocks, image);
  track->Rewind();
  const auto events = ReadAll(track);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].bytes, Hex("C0 01"));
  track->Destroy();
}

TEST_F(ChunkTest, WritesLandInOrderBeforeTheEndOfTrack) {
  auto* track = new TrackChunk(blocks);
  track->Initialize();
  BlockHandle control = BlockOf(blocks, Hex("B0 07 64"));
  BlockHandle program = BlockOf(blocks, Hex("C0 05"));
  track->WriteEvent(10, control);
  track->WriteEvent(0, program);
  // The data is now 4 + 3 + 4 = 11 bytes, hence the length 0B. The next write would go in at 8 + 4
  // + 3 = 15, in front of the end-of-track event.
  EXPECT_EQ(BytesOf(blocks, track->data),
            Hex("4D 54 72 6B 00 00 00 0B  0A B0 07 64  00 C0 05  00 FF 2F 00"));
  EXPECT_EQ(track->length, 11u);
  EXPECT_EQ(track->GetWrittenCount(), 2u);
  EXPECT_EQ(track->GetWrittenTime(), 10u);
  EXPECT_EQ(track->position, 15u) << "at the end-of-track event's delta byte";
  EXPECT_EQ(BytesOf(blocks, control), Hex("B0 07 64")) << "the event stays the caller's, unchanged";
  BlockFree(blocks, control);
  BlockFree(blocks, program);

  // Writing left position at the end-of-track event, so reading without Rewind would miss the two
  // events before it.
  track->Rewind();
  const auto events = ReadAll(track);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].bytes, Hex("FF 2F 00"));
  EXPECT_EQ(track->GetWrittenCount(), 2u) << "Rewind keeps the written counters";
  track->Destroy();
}

TEST_F(ChunkTest, ManyWritesKeepEveryEvent) {
  auto* track = new TrackChunk(blocks);
  track->Initialize();
  BlockHandle note = BlockOf(blocks, Hex("90 3C 40"));
  // One block serves for all the writes, with its key changed in between, which works only because
  // WriteEvent copies the bytes. Delta times up to 127 take one byte and those from 128 to 199
  // take two, so the events differ in size.
  for (int i = 0; i < 20000; ++i) {
    (*note)[1] = static_cast<std::uint8_t>(i & 0x7F);
    track->WriteEvent(static_cast<std::uint32_t>(i % 200), note);
  }
  BlockFree(blocks, note);
  track->Rewind();
  const auto events = ReadAll(track);
  ASSERT_EQ(events.size(), 20001u);
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(events[i].bytes[1], i & 0x7F);
    ASSERT_EQ(events[i].delta, static_cast<std::uint32_t>(i % 200));
  }
  track->Destroy();
}

TEST_F(ChunkTest, CopyAndLoadImageMoveChunksByPlainCopying) {
  TrackChunk* track = TrackFromData(blocks, Hex("00 C0 01 00 FF 2F 00"));
  BlockHandle copy = track->CopyImage();
  EXPECT_EQ(BytesOf(blocks, copy), Hex("4D 54 72 6B 00 00 00 07 00 C0 01 00 FF 2F 00"));
  EXPECT_NE(copy, track->data);
  BlockFree(blocks, copy);

  // Loading the null handle empties the block but tag and length read back unchanged.
  track->LoadImage(nullptr);
  EXPECT_EQ(BlockSize(blocks, track->data), 0);
  EXPECT_EQ(track->tag, kTagMTrk);
  EXPECT_EQ(track->length, 7u);
  // An empty chunk has no image: null comes back, and there is nothing to free.
  EXPECT_EQ(track->CopyImage(), nullptr);
  track->Destroy();
}

TEST_F(ChunkTest, HeaderFieldsAreBigEndian) {
  auto* header = new HeaderChunk(blocks);
  header->Initialize();
  // Field n is the 16-bit number at byte 8 + 2 * n, so the last two bytes, 01 E0, are field 2 with
  // the value 480.
  EXPECT_EQ(BytesOf(blocks, header->data), Hex("4D 54 68 64 00 00 00 06 00 00 00 01 01 E0"));
  EXPECT_EQ(header->GetField(0), 0);
  EXPECT_EQ(header->GetField(1), 1);
  EXPECT_EQ(header->GetField(2), 480);
  EXPECT_EQ(header->GetField(3), 0);
  EXPECT_EQ(header->GetField(-1), 0);
  header->SetField(2, 384);
  EXPECT_EQ(BytesOf(blocks, header->data), Hex("4D 54 68 64 00 00 00 06 00 00 00 01 01 80"));
  // Field 3 would lie at bytes 14 and 15, past the end of the 14-byte header, so the write is
  // dropped and the block does not grow.
  header->SetField(3, 0x1234);
  EXPECT_EQ(BytesOf(blocks, header->data), Hex("4D 54 68 64 00 00 00 06 00 00 00 01 01 80"));
  header->Destroy();
}

TEST_F(ChunkTest, ShortHeaderKeepsTheFreshHeadersBytesWhereItsOwnAreMissing) {
  auto* header = new HeaderChunk(blocks);
  header->Initialize();
  // Only three data bytes are given. Field 0 is 00 01, field 1 joins the image's 01 with the fresh
  // header's low byte 01 into 0x0101, and field 2 stays at 480.
  BlockHandle image = BlockOf(blocks, Hex("4D 54 68 64 00 00 00 03 00 01 01"));
  header->LoadImage(image);
  BlockFree(blocks, image);
  EXPECT_EQ(header->length, 3u);
  EXPECT_EQ(header->GetField(0), 1);
  EXPECT_EQ(header->GetField(1), 0x0101);
  EXPECT_EQ(header->GetField(2), 480);
  header->Destroy();
}

TEST_F(ChunkTest, SeekAndSkip) {
  TrackChunk* track = TrackFromData(blocks, Hex("00 C0 01 00 C0 02 00 FF 2F 00 00 C0 03"));
  // Event numbers start at 0, so the read after this seek gives the third event.
  EXPECT_EQ(track->SeekToEvent(2), 2);
  std::uint32_t delta = 0;
  BlockHandle event = track->ReadEvent(&delta);
  EXPECT_EQ(BytesOf(blocks, event), Hex("FF 2F 00"));
  BlockFree(blocks, event);
  EXPECT_EQ(track->SeekToEvent(9), -1);
  track->SkipToEnd();
  // FF 2F 00 is the third event, and C0 03 behind it is not counted, whereas ReadEvent itself
  // would read on past the end of track.
  EXPECT_EQ(track->eventCount, 3u) << "stops after the end-of-track event";
  track->Destroy();
}

}  // namespace
