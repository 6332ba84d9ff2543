// What a file sends to a tone generator and when, and the sending itself against an output in
// the same process: its order, a stop, a failure, All Notes Off.
#include "midi/send.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "midi/send_file.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// "90 3C 64" gives 90 3C 64; spaces and line breaks between the bytes.
midi::Message Hex(std::string_view text) {
  midi::Message bytes;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\n') {
      ++i;
      continue;
    }
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return bytes;
}

// A Standard MIDI File of the tracks (their events as hex, delta times included; the end of
// track is added).
midi::Message File(std::uint16_t division, std::initializer_list<std::string_view> tracks) {
  midi::Message file = Hex("4D 54 68 64 00 00 00 06 00 01");
  file.push_back(0);
  file.push_back(static_cast<std::uint8_t>(tracks.size()));
  file.push_back(static_cast<std::uint8_t>(division >> 8));
  file.push_back(static_cast<std::uint8_t>(division));
  for (std::string_view track : tracks) {
    midi::Message events = Hex(track);
    const midi::Message end = Hex("00 FF 2F 00");
    events.insert(events.end(), end.begin(), end.end());
    const midi::Message head = Hex("4D 54 72 6B");
    file.insert(file.end(), head.begin(), head.end());
    for (int shift = 24; shift >= 0; shift -= 8) {
      file.push_back(static_cast<std::uint8_t>(events.size() >> shift));
    }
    file.insert(file.end(), events.begin(), events.end());
  }
  return file;
}

struct Sent {
  microseconds at;
  midi::Message bytes;
};

std::vector<Sent> Timed(const midi::SendList& list) {
  std::vector<Sent> timed;
  for (const midi::TimedMessage& message : list.messages)
    timed.push_back({message.at, message.bytes});
  return timed;
}

bool operator==(const Sent& a, const Sent& b) { return a.at == b.at && a.bytes == b.bytes; }
void PrintTo(const Sent& sent, std::ostream* out) {
  *out << sent.at.count() << " us:";
  for (std::uint8_t b : sent.bytes) *out << ' ' << std::hex << int{b} << std::dec;
}

TEST(SendListTest, EveryTrackIsTimedByTheTempoMapOfTheFile) {
  // 480 ticks a quarter; 120 until tick 480 of the first track, then 240.
  const midi::Message file = File(480, {"00 FF 51 03 07 A1 20"      // tempo 500000
                                        "83 60 FF 51 03 03 D0 90",  // 480: tempo 250000
                                        "00 C0 05"                  // 0: program change
                                        "83 60 90 3C 64"            // 480
                                        "83 60 80 3C 00"            // 960
                                        "00 B9 07 64"});            // 960, channel 10
  const midi::SendList list = midi::ListToSend(file);
  EXPECT_TRUE(list.refusal.empty());
  EXPECT_EQ(Timed(list), (std::vector<Sent>{{microseconds(0), Hex("C0 05")},
                                            {microseconds(500000), Hex("90 3C 64")},
                                            {microseconds(750000), Hex("80 3C 00")},
                                            {microseconds(750000), Hex("B9 07 64")}}));
  EXPECT_EQ(list.channels, 0x0201);
  EXPECT_EQ(midi::ChannelList(list.channels), "1 and 10");
}

TEST(SendListTest, DivisionsInFramesAndDivisionsThatGiveNoTiming) {
  // 25 frames a second, 40 ticks a frame: a millisecond a tick; the tempo does not count.
  const midi::Message smpte = File(0xE728, {"00 FF 51 03 03 D0 90 64 90 3C 64"});
  EXPECT_EQ(midi::ListToSend(smpte).messages.at(0).at, microseconds(100000));
  for (std::uint16_t division : {0x0000, 0xE700, 0x8028}) {
    SCOPED_TRACE(division);
    const midi::SendList list = midi::ListToSend(File(division, {"00 90 3C 64"}));
    EXPECT_TRUE(list.messages.empty());
    EXPECT_NE(list.refusal.find("gives no timing"), std::string::npos);
  }
}

TEST(SendListTest, SystemExclusiveWholeDividedOrEscapedAndMetaEventsLeftOut) {
  const midi::Message file =
      File(480, {"00 F0 05 7E 7F 09 01 F7"  // GM System On, whole
                 "00 FF 01 02 68 69"        // a text event: not sent
                 "0A F0 03 43 10 4C"        // 10: a parameter change begun...
                 "0A F7 04 00 00 7E 00"     // 20: ...continued
                 "0A F7 01 F7"              // 30: ...and ended
                 "00 F7 01 F8"              // 30: an escaped timing clock
                 "00 F7 02 01 02"           // 30: an escape of data bytes alone: not sent
                 "00 F0 02 43 10",          // 30: begun, never ended: left out
                 "14 F0 02 41 10"           // 20, another track: begun...
                 "00 F0 03 7F 7F F7"});     // ...and begun again before its end
  const midi::SendList list = midi::ListToSend(file);
  EXPECT_EQ(Timed(list),
            (std::vector<Sent>{{microseconds(0), Hex("F0 7E 7F 09 01 F7")},
                               {microseconds(20833), Hex("F0 7F 7F F7")},
                               {microseconds(31250), Hex("F0 43 10 4C 00 00 7E 00 F7")},
                               {microseconds(31250), Hex("F8")}}));
  EXPECT_EQ(list.unfinished, 2);
  EXPECT_EQ(list.channels, 0);
}

TEST(SendListTest, TheDeviceNumberGoesIntoEveryVqMessageOnly) {
  const midi::Message file = File(480, {"00 F0 08 43 10 4C 00 00 7E 00 F7"  // parameter change
                                        "00 F0 05 43 20 4C 00 F7"           // a request
                                        "00 F0 06 43 10 27 30 00 F7"        // another model
                                        "00 F0 05 7E 7F 09 01 F7"});
  const midi::SendList list = midi::ListToSend(file, std::uint8_t{5});
  ASSERT_EQ(list.messages.size(), 4u);
  EXPECT_EQ(list.messages[0].bytes, Hex("F0 43 15 4C 00 00 7E 00 F7"));
  EXPECT_EQ(list.messages[1].bytes, Hex("F0 43 25 4C 00 F7"));
  EXPECT_EQ(list.messages[2].bytes, Hex("F0 43 10 27 30 00 F7"));
  EXPECT_EQ(list.messages[3].bytes, Hex("F0 7E 7F 09 01 F7"));
}

TEST(SendFileTest, ADumpSendsItsSetUpAndOtherFilesTheirOwnEvents) {
  const std::vector<std::uint8_t> example = dumpgen::ExampleFile();
  const midi::FileToSend setup = midi::PrepareSend(example, Preferences{}, false);
  ASSERT_EQ(setup.kind, midi::FileToSend::Kind::kSetup);
  // The set-up's 176 events less its tempo and time signature.
  EXPECT_EQ(setup.list.messages.size(), 174u);
  EXPECT_EQ(setup.list.messages.front().bytes, Hex("F0 7E 7F 09 01 F7"));
  // The VQ System On waits for the GM one to take effect: 480 ticks at 120 to the quarter.
  EXPECT_EQ(setup.list.messages[1].at, milliseconds(500));
  EXPECT_GT(midi::PrepareSend(example, Preferences{0, 2, 0, 0}, false).list.messages.size(),
            setup.list.messages.size());

  const midi::FileToSend raw = midi::PrepareSend(example, Preferences{}, true);
  EXPECT_EQ(raw.kind, midi::FileToSend::Kind::kRaw);
  // The dump's 204 blocks, and the notes of the example's third track on channels 1 and 10.
  EXPECT_EQ(std::count_if(raw.list.messages.begin(), raw.list.messages.end(),
                          [](const midi::TimedMessage& m) { return m.bytes[0] == 0xF0; }),
            204);
  EXPECT_EQ(raw.list.channels, 0x0201);

  const midi::Message song = File(96, {"00 90 3C 64 60 80 3C 00"});
  const midi::FileToSend events = midi::PrepareSend(song, Preferences{}, false);
  EXPECT_EQ(events.kind, midi::FileToSend::Kind::kEvents);
  EXPECT_EQ(events.list.messages.size(), 2u);

  const std::string text = "not a MIDI file";
  EXPECT_EQ(
      midi::PrepareSend(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        Preferences{}, false)
          .kind,
      midi::FileToSend::Kind::kNotMidi);
}

// An output that keeps what it is sent, when, and can stop the send or fail at a message.
class RecordingOutput : public midi::MessageOutput {
 public:
  bool Send(const midi::Message& message, std::string* reason) override {
    if (failAt_ == sent_.size()) {
      failAt_ = SIZE_MAX;
      *reason = "the port went away";
      return false;
    }
    sent_.push_back(
        {std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - start_),
         message});
    if (stopAfter_ == sent_.size()) stop = true;
    return true;
  }

  std::atomic<bool> stop{false};
  std::size_t stopAfter_ = SIZE_MAX;
  std::size_t failAt_ = SIZE_MAX;
  std::vector<Sent> sent_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

std::vector<midi::TimedMessage> Notes() {
  return {{microseconds(0), Hex("C0 05")},
          {microseconds(0), Hex("90 3C 64")},
          {microseconds(20000), Hex("99 24 64")},
          {microseconds(40000), Hex("F0 7E 7F 09 01 F7")},
          {microseconds(60000), Hex("80 3C 00")}};
}

TEST(SenderTest, EachMessageGoesInOrderAndNotBeforeItsTime) {
  RecordingOutput output;
  std::vector<midi::SendProgress> progress;
  midi::Sender sender(output, output.stop,
                      [&](const midi::SendProgress& p) { progress.push_back(p); });
  const std::vector<midi::TimedMessage> messages = Notes();
  const midi::SendResult result = sender.Send(messages);
  EXPECT_EQ(result.sent, 5u);
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(result.notesOffChannels, 0);  // a whole send ends as the file does
  ASSERT_EQ(output.sent_.size(), 5u);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(output.sent_[i].bytes, messages[i].bytes);
    EXPECT_GE(output.sent_[i].at, messages[i].at);
  }
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().sent, 5u);
  EXPECT_EQ(progress.back().length, microseconds(60000));
}

// Silenced: on each channel played the sustain pedal up first (a note it holds would go on
// sounding through All Notes Off), then All Sound Off and All Notes Off.
TEST(SenderTest, AStopOrAFailureSilencesTheChannelsPlayed) {
  RecordingOutput stopped;
  stopped.stopAfter_ = 3;  // after the note on channel 10
  const midi::SendResult result = midi::Sender(stopped, stopped.stop).Send(Notes());
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.sent, 3u);
  EXPECT_EQ(result.notesOffChannels, 0x0201);
  std::vector<midi::Message> after;
  for (std::size_t i = 3; i < stopped.sent_.size(); ++i) after.push_back(stopped.sent_[i].bytes);
  EXPECT_EQ(after, (std::vector<midi::Message>{Hex("B0 40 00"), Hex("B0 78 00"), Hex("B0 7B 00"),
                                               Hex("B9 40 00"), Hex("B9 78 00"), Hex("B9 7B 00")}));

  RecordingOutput failing;
  failing.failAt_ = 2;
  const midi::SendResult failed = midi::Sender(failing, failing.stop).Send(Notes());
  EXPECT_EQ(failed.sendError, "the port went away");
  EXPECT_EQ(failed.sent, 2u);
  EXPECT_EQ(failed.notesOffChannels, 0x0001);
  ASSERT_EQ(failing.sent_.size(), 5u);
  EXPECT_EQ(failing.sent_[2].bytes, Hex("B0 40 00"));
  EXPECT_EQ(failing.sent_.back().bytes, Hex("B0 7B 00"));

  // A channel whose silencing did not all go is not counted as silenced.
  RecordingOutput lost;
  lost.stopAfter_ = 3;
  lost.failAt_ = 7;  // channel 10's All Sound Off
  const midi::SendResult partly = midi::Sender(lost, lost.stop).Send(Notes());
  EXPECT_EQ(partly.notesOffChannels, 0x0001);
  EXPECT_EQ(lost.sent_.back().bytes, Hex("B9 7B 00")) << "the rest still goes";

  // Stopped before anything went: nothing to silence.
  RecordingOutput early;
  early.stop = true;
  const midi::SendResult none = midi::Sender(early, early.stop).Send(Notes());
  EXPECT_TRUE(none.stopped);
  EXPECT_TRUE(early.sent_.empty());
}

}  // namespace
