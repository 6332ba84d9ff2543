#include "smf/image_scanner.h"

#include <gtest/gtest.h>

#include <string>

#include "smf/smf_file.h"
#include "smf/tests/smf_test_support.h"

namespace {

using namespace smf_testing;
using Bytes = std::vector<std::uint8_t>;

class ImageScannerTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(BlockSlotsInUse(blocks), 0) << "every block is freed"; }

  BlockTable blocks;
};

// What the scanner gives for a track's data, event by event as the reader's blocks.
std::vector<ReadResult> ScanAll(const Bytes& data, EventScanner& scanner) {
  std::vector<ReadResult> events;
  ScannedEvent event;
  while (scanner.Next(event) && events.size() <= 100000) {
    Bytes bytes{event.status};
    bytes.insert(bytes.end(), event.data.begin(), event.data.end());
    events.push_back({bytes, event.delta});
  }
  EXPECT_LE(scanner.Position(), data.size());
  return events;
}

// One track's data for every rule of the reader.
std::vector<std::pair<std::string, Bytes>> ReaderRuleTracks() {
  const struct {
    const char* rule;
    const char* data;
  } cases[] = {
      {"running status", "00 90 3C 40  05 3E 40  00 80 3C 40  00 3E 40"},
      {"every channel message",
       "00 80 01 02 00 91 01 02 00 A2 01 02 00 B3 01 02 00 C4 01 "
       "00 D5 01 00 E6 01 02"},
      {"delta times of one to four bytes", "81 00 C0 01  FF 7F C0 02  FF FF FF 7F C0 03"},
      {"delta time of five bytes", "81 81 81 81 01 C0 01 00 C0 02"},
      {"meta, system exclusive and escaped events",
       "00 FF 51 03 07 A1 20  00 F0 05 7E 7F 09 01 "
       "F7  00 F7 02 F3 01"},
      {"meta event as running status takes the next byte as its type", "00 FF 01 01 41 00 02 00"},
      {"system exclusive as running status", "00 F0 01 F7  00 02 41 F7  00 C0 01"},
      {"the reader goes on past the end of track", "00 FF 2F 00 00 C0 01"},
      {"empty system exclusive and meta event", "00 F0 00 00 FF 7F 00"},
      {"a data byte with no running status", "00 3C 40"},
      {"a data byte with no running status after a delta of two bytes", "81 00 3C 40"},
      {"delta time without its last byte", "00 90 3C 40 81 82"},
      {"delta time at the very end", "00 90 3C 40 05"},
      {"note cut off", "00 90 3C"},
      {"program change cut off", "00 90 3C 40 00 C0"},
      {"system exclusive longer than the data", "00 F0 09 43 10 4C F7"},
      {"length without its last byte", "00 F0 81"},
      {"meta event without type", "00 FF"},
      {"meta event without length", "00 FF 01"},
      {"meta event longer than the data", "00 FF 01 7F 41 42"},
      {"huge length", "00 FF 01 8F FF FF FF 7F 41"},
      {"song position pointer", "00 90 3C 40 00 F2 01 02 00 90 3C 00"},
      {"timing clock", "00 F8 00 90 3C 40"},
      {"reset byte", "00 C0 01 00 FF"},
      {"no data", ""},
  };
  std::vector<std::pair<std::string, Bytes>> tracks;
  for (const auto& c : cases) tracks.emplace_back(c.rule, Hex(c.data));
  Bytes longLength = Hex("00 F0 81 00");  // 128 bytes of data: a length of two bytes
  longLength.resize(longLength.size() + 128, 0x41);
  tracks.emplace_back("a length of two bytes", longLength);
  return tracks;
}

// The scanner must give the same events with the same delta times, stop where the reader
// gives null, and leave the same position and running status behind.
TEST_F(ImageScannerTest, StepsOverEveryTrackAsTheReaderReadsIt) {
  for (const auto& [rule, data] : ReaderRuleTracks()) {
    SCOPED_TRACE(rule);
    TrackChunk* track = TrackFromData(blocks, data);
    const auto read = ReadAll(track);
    EventScanner scanner(data);
    const auto scanned = ScanAll(data, scanner);
    ASSERT_EQ(scanned.size(), read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(scanned[i].bytes, read[i].bytes) << "event " << i;
      EXPECT_EQ(scanned[i].delta, read[i].delta) << "event " << i;
    }
    EXPECT_EQ(scanner.Position() + 8, track->position);
    EXPECT_EQ(scanner.RunningStatus(), track->runningStatus);
    track->Destroy();
  }
}

// Stepping over the plain channel messages in one call, up to any limit, and then reading the
// next event must come to the same events, delta times, positions and running status as
// reading every event one by one.
TEST_F(ImageScannerTest, StepsOverChannelMessagesAsNextReadsThem) {
  auto tracks = ReaderRuleTracks();
  for (const auto& [rule, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"running status, one and two delta bytes",
            "00 90 3C 40 81 00 3E 40 00 80 3C 40 83 7F 3E 40 00 C1 05 00 06 00 B0 07 7F"},
           {"a delta time of three bytes", "00 90 3C 40 81 80 00 3E 40 00 3C 00 00 3C 00"},
           {"a status byte inside a note", "00 90 3C 40 00 3C 90 00 3C 40 00 3C 40"},
           {"a status byte inside a program change", "00 C0 01 00 C0 90 00 C0 01 00 C0 01"},
           {"running status after a meta event", "00 90 3C 40 00 FF 01 00 00 3C 40 00 3C 40"},
           {"a channel message after a system exclusive event",
            "00 F0 01 F7 00 90 3C 40 00 3C 40 00 3C 40"},
           {"a system message amid them", "00 90 3C 40 00 F2 01 02 00 90 3C 00 00 3C 00"},
           {"the last message within five bytes of the end", "00 90 3C 40 00 3C 40 00 3C"},
           {"the end of track amid them", "00 90 3C 40 00 FF 2F 00 00 90 3C 40 00 3C 40"},
       }) {
    tracks.emplace_back(rule, Hex(text));
  }
  for (const auto& [rule, data] : tracks) {
    SCOPED_TRACE(rule);
    // Event by event: the position after each event and the delta times up to it.
    std::vector<std::size_t> ends;
    std::vector<std::uint64_t> ticks;
    EventScanner one(data);
    std::uint64_t sum = 0;
    for (ScannedEvent event; one.Next(event) && ends.size() <= 1000;) {
      sum += event.delta;
      ends.push_back(one.Position());
      ticks.push_back(sum);
    }
    for (std::size_t piece = 1; piece <= data.size() + 1; ++piece) {
      SCOPED_TRACE("limit every " + std::to_string(piece) + " bytes");
      EventScanner stepped(data);
      std::size_t events = 0;
      std::uint64_t at = 0;
      for (;;) {
        const std::size_t stepped_over =
            stepped.StepChannelMessages(stepped.Position() + piece, at);
        events += stepped_over;
        if (stepped_over > 0) {
          ASSERT_LE(events, ends.size());
          EXPECT_EQ(stepped.Position(), ends[events - 1]);
          EXPECT_EQ(at, ticks[events - 1]);
        }
        ScannedEvent event;
        if (!stepped.Next(event) || events >= ends.size()) break;
        at += event.delta;
        ++events;
        EXPECT_EQ(stepped.Position(), ends[events - 1]);
      }
      EXPECT_EQ(events, ends.size());
      EXPECT_EQ(stepped.Position(), one.Position());
      EXPECT_EQ(stepped.RunningStatus(), one.RunningStatus());
    }
  }
  // A status byte among a message's data bytes is no plain message: the step stops before it,
  // for the strict reading of a song to refuse it.
  for (const char* text :
       {"00 90 3C 40 00 3C 90 00 3C 40 00 3C 40", "00 90 3C 40 00 C0 90 00 C0 01",
        "00 90 3C 40 00 90 3C F0 00 3C 40 00 3C 40"}) {
    SCOPED_TRACE(text);
    const Bytes data = Hex(text);
    EventScanner scanner(data);
    std::uint64_t ticks = 0;
    EXPECT_EQ(scanner.StepChannelMessages(data.size(), ticks), 1u);
    EXPECT_EQ(scanner.Position(), 4u);
  }
}

// Once the track has ended, the scanner gives nothing more; after a data byte with no running
// status it reads on from behind the delta time, as the reader does when it is called again.
TEST_F(ImageScannerTest, CallsAfterTheEndAgreeWithTheReader) {
  for (const char* text :
       {"00 90 3C", "00 F8 00 C0 01", "00 3C 40 00 C0 01", "81 00 00 00 C0 01"}) {
    SCOPED_TRACE(text);
    const Bytes data = Hex(text);
    TrackChunk* track = TrackFromData(blocks, data);
    EventScanner scanner(data);
    for (int call = 0; call < 6; ++call) {
      std::uint32_t delta = 0;
      BlockHandle block = track->ReadEvent(&delta);
      ScannedEvent event;
      const bool scanned = scanner.Next(event);
      ASSERT_EQ(scanned, block != nullptr) << "call " << call;
      if (block != nullptr) {
        Bytes bytes{event.status};
        bytes.insert(bytes.end(), event.data.begin(), event.data.end());
        EXPECT_EQ(bytes, BytesOf(blocks, block)) << "call " << call;
        BlockFree(blocks, block);
      }
      EXPECT_EQ(scanner.Position() + 8, track->position) << "call " << call;
    }
    track->Destroy();
  }
}

// The run hands the converter the System Exclusive events before the end of the track, and
// nothing else: not the escaped events (F7), not what follows the end-of-track event.
TEST_F(ImageScannerTest, FindsTheSystemExclusiveEventsBeforeTheEndOfTrack) {
  const struct {
    const char* rule;
    const char* data;
    std::vector<const char*> found;  // status and data of each event found
  } cases[] = {
      {"between other events",
       "00 90 3C 40  00 F0 03 43 10 F7  00 FF 01 01 41  00 F7 01 F7  00 F0 01 F7  00 FF 2F 00",
       {"F0 03 43 10 F7", "F0 01 F7"}},
      {"none after the end of track", "00 F0 01 F7  00 FF 2F 00  00 F0 01 F7", {"F0 01 F7"}},
      {"an end of track with a longer length is no end",
       "00 FF 2F 01 00  00 F0 01 F7",
       {"F0 01 F7"}},
      {"running status F0 gives a whole event",
       "00 F0 01 F7  00 02 43 F7",
       {"F0 01 F7", "F0 02 43 F7"}},
      {"damage ends the search", "00 F0 01 F7  00 F0 05 43", {"F0 01 F7"}},
      {"a track without an end of track ends with its data", "00 C0 01 00 F0 01 F7", {"F0 01 F7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const Bytes data = Hex(c.data);
    EventScanner scanner(data);
    std::vector<Bytes> found;
    ScannedEvent event;
    while (scanner.NextSystemExclusive(event)) {
      Bytes bytes{event.status};
      bytes.insert(bytes.end(), event.data.begin(), event.data.end());
      found.push_back(bytes);
    }
    ASSERT_EQ(found.size(), c.found.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], Hex(c.found[i]));
    EXPECT_FALSE(scanner.NextSystemExclusive(event)) << "still ended on the next call";
  }
}

// The chunks are the ones FindChunk copies: the same data, for every ordinal, also where a
// declared length runs past the end of the image or a header is cut off.
TEST_F(ImageScannerTest, FindsTheChunksFindChunkCopies) {
  const struct {
    const char* rule;
    const char* image;
  } cases[] = {
      {"header and two tracks",
       "4D 54 68 64 00 00 00 06 00 01 00 02 01 E0  4D 54 72 6B 00 00 00 02 C0 01  "
       "4D 54 72 6B 00 00 00 01 07"},
      {"another chunk between them is skipped",
       "4D 54 72 6B 00 00 00 01 01  58 59 5A 57 00 00 00 02 4D 54  4D 54 72 6B 00 00 00 00"},
      {"a length past the end is cut to the bytes there", "4D 54 72 6B 00 00 00 09 01 02 03"},
      {"a length near 2^32", "4D 54 72 6B FF FF FF FF 01 02 03"},
      {"a header cut off is no chunk", "4D 54 72 6B 00 00 00 01 01  4D 54 72 6B 00 00"},
      {"a chunk that ends the image exactly", "4D 54 72 6B 00 00 00 00"},
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const Bytes image = Hex(c.image);
    for (const std::uint32_t tag : {kTagMThd, kTagMTrk}) {
      ChunkScanner chunks(image);
      std::span<const std::uint8_t> data;
      std::int32_t ordinal = 0;
      for (; chunks.Next(tag, data); ++ordinal) {
        BlockHandle copy = FindChunk(blocks, std::span<const std::uint8_t>(image), tag, ordinal);
        ASSERT_NE(copy, nullptr) << "ordinal " << ordinal;
        EXPECT_EQ(Bytes(*copy + 8, *copy + BlockSize(blocks, copy)),
                  Bytes(data.begin(), data.end()));
        EXPECT_EQ(LoadBigEndian32(*copy + 4), data.size());
        BlockFree(blocks, copy);
      }
      EXPECT_EQ(FindChunk(blocks, std::span<const std::uint8_t>(image), tag, ordinal), nullptr);
    }
  }
}

}  // namespace
