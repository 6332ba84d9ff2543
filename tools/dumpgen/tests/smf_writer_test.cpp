/*
 * Checks the bytes that the MIDI file writer produces, from single variable-length numbers and
 * meta events up to whole files. The file tests fill an SmfSpec, pass it to BuildSmf and compare
 * the result with bytes written out by hand; one test drives TrackBuilder directly. Both sides are
 * mostly turned into hex text, so a failure shows readable bytes. Deliberately faulty files are
 * covered as well, since the writer must pass such input through unchanged.
 */
#include "tools/dumpgen/smf_writer.h"

#include <gtest/gtest.h>

#include "tests/support/hex.h"

namespace dumpgen {
namespace {

using testing_support::Hex;
using testing_support::ToHex;

// The values sit on both sides of each change in length: 7F still fits one byte, 80 needs two. 480
// is 3 * 128 + 96, hence 83 60.
TEST(VarLen, WritesSevenBitGroupsHighestFirst) {
  const struct {
    std::uint32_t value;
    const char* bytes;
  } cases[] = {
      {0x00, "00"},
      {0x40, "40"},
      {0x7F, "7F"},
      {0x80, "81 00"},
      {480, "83 60"},
      {0x2000, "C0 00"},
      {0x3FFF, "FF 7F"},
      {0x4000, "81 80 00"},
      {0x1FFFFF, "FF FF 7F"},
      {0x200000, "81 80 80 00"},
      {0x0FFFFFFF, "FF FF FF 7F"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToHex(VarLen(c.value)), ToHex(Hex(c.bytes))) << "value " << c.value;
  }
}

// The writer adds the closing 00 FF 2F 00 itself and counts it in the chunk length: 7 bytes of
// tempo event with its delta plus 4 make 0B.
TEST(BuildSmf, WritesHeaderTracksAndClosingEndOfTrack) {
  SmfSpec spec;
  spec.format = 1;
  spec.division = 480;
  spec.tracks.push_back({{{0, TempoEvent(500000)}}});
  spec.tracks.push_back({{{10, {0xB0, 0x07, 0x64}}, {0, {0xC0, 0x05}}}});
  EXPECT_EQ(ToHex(BuildSmf(spec)), ToHex(Hex(R"(
      4D 54 68 64 00 00 00 06  00 01 00 02 01 E0   # MThd, format 1, 2 tracks, 480
      4D 54 72 6B 00 00 00 0B                      # MTrk, 11 bytes
      00 FF 51 03 07 A1 20  00 FF 2F 00
      4D 54 72 6B 00 00 00 0B                      # MTrk, 11 bytes
      0A B0 07 64  00 C0 05  00 FF 2F 00
  )")));
}

TEST(BuildSmf, RunningStatusDropsRepeatedChannelStatusOnly) {
  SmfSpec spec;
  spec.runningStatus = true;
  spec.tracks.push_back({{
      {0, {0x90, 0x3C, 0x40}},
      {5, {0x90, 0x3E, 0x40}},  // same status: left out
      {0, {0x80, 0x3C, 0x00}},  // another status: written
      {0, {0xFF, 0x01, 0x01, 0x41}},
      {0, {0x80, 0x3E, 0x00}},  // meta event cancelled running status
      {0, {0xF0, 0x01, 0xF7}},
      {0, {0x80, 0x3F, 0x00}},  // so does System Exclusive
      {0, {0x80, 0x40, 0x00}},
  }});
  const Bytes file = BuildSmf(spec);
  // Skips the 14 bytes of the header chunk and the 8 bytes of the track's tag and length.
  const Bytes body(file.begin() + 22, file.end());
  EXPECT_EQ(ToHex(body), ToHex(Hex(R"(
      00 90 3C 40  05 3E 40  00 80 3C 00  00 FF 01 01 41  00 80 3E 00
      00 F0 01 F7  00 80 3F 00  00 40 00  00 FF 2F 00
  )")));
}

TEST(BuildSmf, CanLeaveOutEndOfTrackAndMisstateTheTrackCount) {
  SmfSpec spec;
  spec.format = 0;
  spec.division = 96;
  // Overrides the count in the header although only one track follows.
  spec.trackCount = 3;
  Track track{{{0, {0xC0, 0x05}}}};
  track.endOfTrack = false;
  spec.tracks.push_back(track);
  EXPECT_EQ(ToHex(BuildSmf(spec)), ToHex(Hex(R"(
      4D 54 68 64 00 00 00 06  00 00 00 03 00 60
      4D 54 72 6B 00 00 00 03  00 C0 05
  )")));
}

TEST(BuildSmf, WritesEventsWithoutStatusByteAsTheyAre) {
  SmfSpec spec;
  // The second event declares five bytes but holds one; neither event is completed or refused.
  spec.tracks.push_back({{{0, {0x3C, 0x40}}, {3, {0xF0, 0x05, 0x43}}}});  // no status; cut off
  const Bytes file = BuildSmf(spec);
  EXPECT_EQ(ToHex(Bytes(file.begin() + 22, file.end())), "00 3C 40 03 F0 05 43 00 FF 2F 00");
}

TEST(TrackBuilder, ProgramAndChannelPressureTakeOneDataByte) {
  TrackBuilder builder(true);
  builder.AddChannel(0, 0xC3, 0x10);
  builder.AddChannel(0, 0xC3, 0x11);
  // The delta of 200 takes two bytes, 81 48, and the new status D3 has to be written out.
  builder.AddChannel(200, 0xD3, 0x50);
  builder.AddChannel(0, 0xE3, 0x00, 0x40);
  builder.AddEndOfTrack(1);
  EXPECT_EQ(ToHex(builder.data()),
            ToHex(Hex("00 C3 10  00 11  81 48 D3 50  00 E3 00 40  01 FF 2F 00")));
}

TEST(MetaEvents, CarryTheirLengthAsVariableLengthNumber) {
  EXPECT_EQ(ToHex(TrackNameEvent("Dump")), "FF 03 04 44 75 6D 70");
  EXPECT_EQ(ToHex(TimeSignatureEvent(3, 2)), "FF 58 04 03 02 18 08");
  EXPECT_EQ(ToHex(TempoEvent(600000)), "FF 51 03 09 27 C0");
  const Bytes longText = TextMetaEvent(0x01, std::string(200, 'x'));
  // Status and type, then two length bytes because 200 is above 127, then the text.
  ASSERT_EQ(longText.size(), 2u + 2u + 200u);
  EXPECT_EQ(longText[2], 0x81);
  EXPECT_EQ(longText[3], 0x48);
  // The closing F7 counts towards the length of 5; F0 is added by the function.
  EXPECT_EQ(ToHex(SysExEvent(Hex("7E 7F 09 01 F7"))), "F0 05 7E 7F 09 01 F7");
}

}  // namespace
}  // namespace dumpgen
