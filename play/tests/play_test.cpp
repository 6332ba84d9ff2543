// What is played of a file, and the sound measured: a song whose dump turns part 2 down and
// pans part 3 hard left, rendered with its set-up and as it is (which is what a player that
// ignores the dump makes of it).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "play/play_list.h"
#include "play/player.h"
#include "play/soundfont.h"
#include "play/synth.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

using dumpgen::Bytes;
using dumpgen::Event;
using dumpgen::Track;

constexpr std::uint32_t kBar = 1920;  // 4/4 at 480 ticks per quarter note: 2 s at 120

// Each part plays alone for a bar, so that its sound can be measured apart: part 1 in bar 4,
// part 2 in bar 5, part 3 in bar 6 (from 6, 8 and 10 seconds).
constexpr double kPartStart[] = {6.0, 8.0, 10.0};

// A note of a beat on the channel at the tick, in a track of its own with other things a song
// carries around it.
Track NoteTrack(std::uint8_t channel, std::uint8_t program, std::uint32_t at) {
  Track track;
  track.events.push_back({0, dumpgen::TrackNameEvent("Part " + std::to_string(channel + 1))});
  track.events.push_back({at - 4, dumpgen::ProgramChange(channel, program)});
  for (std::uint8_t note : {60, 64, 67}) {
    track.events.push_back({note == 60 ? 4u : 0u, {std::uint8_t(0x90 | channel), note, 100}});
  }
  for (std::uint8_t note : {60, 64, 67}) {
    track.events.push_back({note == 60 ? 480u : 0u, {std::uint8_t(0x80 | channel), note, 0}});
  }
  // Messages the model holds nothing of, after the notes: another maker's System Exclusive
  // (text for a display) and a lyric.
  track.events.push_back({10, dumpgen::SysExEvent(Bytes{0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00,
                                                        'H', 'i', 0x01, 0xF7})});
  track.events.push_back({10, dumpgen::TextMetaEvent(0x05, "la")});
  return track;
}

dumpgen::DumpSettings SettingsOfTheTest() {
  dumpgen::DumpSettings settings;
  settings.parts[1].volume = 0x20;  // part 2 turned down
  settings.parts[2].pan = 0x01;     // part 3 hard left
  return settings;
}

// Format 1: the tempo map, the dump in a track of its own, then a track per part (in an order
// of their own). `before` goes in front of the dump in its track.
Bytes TestSong(const std::vector<Bytes>& before = {}) {
  dumpgen::SmfSpec spec;
  Track conductor;
  conductor.events.push_back({0, dumpgen::TimeSignatureEvent(4, 2)});
  conductor.events.push_back({0, dumpgen::TempoEvent(500000)});
  spec.tracks.push_back(conductor);
  Track dump;
  dump.events.push_back({0, dumpgen::TrackNameEvent("Set-up")});
  for (const Bytes& event : before) dump.events.push_back({0, event});
  for (Event& block : dumpgen::DumpEvents(SettingsOfTheTest(), 0, 4)) {
    dump.events.push_back(std::move(block));
  }
  spec.tracks.push_back(dump);
  spec.tracks.push_back(NoteTrack(2, 40, 5 * kBar));  // violin
  spec.tracks.push_back(NoteTrack(0, 0, 3 * kBar));   // piano
  spec.tracks.push_back(NoteTrack(1, 19, 4 * kBar));  // organ
  return dumpgen::BuildSmf(spec);
}

std::string TestSoundFont() { return play::FirstExisting(play::UsualSoundFonts()); }

struct Energy {
  double left = 0;
  double right = 0;
  double Both() const { return left + right; }
};

// The energy of each side over a second and a half from `start` seconds.
Energy EnergyFrom(const std::vector<float>& samples, double start) {
  Energy energy;
  const auto first = static_cast<std::size_t>(start * play::kSampleRate);
  const auto last = static_cast<std::size_t>((start + 1.5) * play::kSampleRate);
  for (std::size_t frame = first; frame < last && 2 * frame + 1 < samples.size(); ++frame) {
    energy.left += double(samples[2 * frame]) * samples[2 * frame];
    energy.right += double(samples[2 * frame + 1]) * samples[2 * frame + 1];
  }
  return energy;
}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    soundfont_ = TestSoundFont();
    if (soundfont_.empty()) GTEST_SKIP() << "no General MIDI SoundFont (timgm6mb-soundfont)";
  }

  std::vector<float> Render(const play::PlayList& list) {
    std::string error;
    auto synth = play::Synth::Open(soundfont_, &error);
    EXPECT_NE(synth, nullptr) << error;
    if (synth == nullptr) return {};
    const std::atomic<bool> stop{false};
    return play::RenderSamples(*synth, list.list.messages, stop);
  }

  std::string soundfont_;
};

TEST_F(PlayTest, TheSetUpChangesThePartsItNamesAndNothingElse) {
  const Bytes file = TestSong();
  const play::PlayList song = play::PreparePlay(file, VqLevel::kStandard, false);
  const play::PlayList original = play::PreparePlay(file, VqLevel::kStandard, true);
  ASSERT_EQ(song.kind, play::PlayList::Kind::kSong) << song.refusal;
  ASSERT_EQ(original.kind, play::PlayList::Kind::kAsItIs);
  EXPECT_TRUE(song.hasDump);
  // The song's timing is kept, so that the parts sound at the same times in both.
  ASSERT_EQ(song.startBars + song.bars, 0u);

  const std::vector<float> withSetup = Render(song);
  const std::vector<float> asItIs = Render(original);
  ASSERT_FALSE(withSetup.empty());
  const Energy piano[] = {EnergyFrom(asItIs, kPartStart[0]), EnergyFrom(withSetup, kPartStart[0])};
  const Energy organ[] = {EnergyFrom(asItIs, kPartStart[1]), EnergyFrom(withSetup, kPartStart[1])};
  const Energy violin[] = {EnergyFrom(asItIs, kPartStart[2]), EnergyFrom(withSetup, kPartStart[2])};
  for (const Energy* part : {piano, organ, violin}) ASSERT_GT(part[0].Both(), 0.0);

  // Part 1: the dump leaves it as at power-on; it sounds the same.
  EXPECT_NEAR(piano[1].left / piano[0].left, 1.0, 0.1);
  EXPECT_NEAR(piano[1].right / piano[0].right, 1.0, 0.1);
  // Part 2: volume 32 against 100, much quieter on both sides, still centred.
  EXPECT_LT(organ[1].Both(), 0.1 * organ[0].Both());
  EXPECT_NEAR(organ[1].left / organ[1].right, organ[0].left / organ[0].right, 0.2);
  // Part 3: hard left: the right side all but silent; as it is, centred.
  EXPECT_NEAR(violin[0].left / violin[0].right, 1.0, 0.2);
  EXPECT_LT(violin[1].right, 0.05 * violin[1].left);
  EXPECT_NEAR(violin[1].Both() / violin[0].Both(), 1.0, 0.15);
  // Before the first note both are silent.
  EXPECT_LT(EnergyFrom(withSetup, 1.0).Both(), 1e-6);
}

TEST_F(PlayTest, WavFileHoldsTheRenderedSound) {
  const Bytes file = TestSong();
  const play::PlayList song = play::PreparePlay(file, VqLevel::kLevel3, false);
  std::string error;
  auto synth = play::Synth::Open(soundfont_, &error);
  ASSERT_NE(synth, nullptr) << error;
  const auto path = std::filesystem::temp_directory_path() /
                    ("pellum-play-test-" + std::to_string(::getpid()) + ".wav");
  const std::atomic<bool> stop{false};
  std::vector<play::PlayProgress> reports;
  const play::PlayResult result =
      play::RenderToWav(*synth, song.list.messages, path.string(), stop,
                        [&](const play::PlayProgress& progress) { reports.push_back(progress); });
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_FALSE(result.stopped);
  platform::FileBytes wav;
  ASSERT_TRUE(platform::ReadWholeFile(path.string(), wav).ok());
  std::filesystem::remove(path);
  const std::span<const std::uint8_t> bytes = wav.span();
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  const auto frames = (bytes.size() - 44) / 4;
  // The song's last note ends at 10.5 s; the notes ring out after it.
  EXPECT_GT(frames, static_cast<std::size_t>(11 * play::kSampleRate));
  EXPECT_LT(frames, static_cast<std::size_t>(23 * play::kSampleRate));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().at, reports.back().length);
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].at, reports[i - 1].at);
}

TEST_F(PlayTest, AStopEndsTheRenderingAndWritesNothing) {
  const Bytes file = TestSong();
  const play::PlayList song = play::PreparePlay(file, VqLevel::kStandard, false);
  std::string error;
  auto synth = play::Synth::Open(soundfont_, &error);
  ASSERT_NE(synth, nullptr) << error;
  const auto path = std::filesystem::temp_directory_path() /
                    ("pellum-play-stop-" + std::to_string(::getpid()) + ".wav");
  std::atomic<bool> stop{false};
  const play::PlayResult result =
      play::RenderToWav(*synth, song.list.messages, path.string(), stop,
                        [&](const play::PlayProgress&) { stop = true; });
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SoundFontTest, MissingAndBrokenSoundFontsAreRefusedWithTheReason) {
  std::string error;
  bool soundfontFailed = false;
  EXPECT_EQ(play::Synth::Open("/nonexistent/GM.sf2", &error, &soundfontFailed), nullptr);
  EXPECT_TRUE(soundfontFailed);
  EXPECT_EQ(error, "No such file or directory");

  const auto broken = std::filesystem::temp_directory_path() /
                      ("pellum-broken-" + std::to_string(::getpid()) + ".sf2");
  const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 's', 'f', '2', '\n'};
  ASSERT_TRUE(platform::ReplaceFile(broken.string(), text).ok());
  error.clear();
  EXPECT_EQ(play::Synth::Open(broken.string(), &error, &soundfontFailed), nullptr);
  std::filesystem::remove(broken);
  EXPECT_TRUE(soundfontFailed);
  EXPECT_EQ(error, "it is not a SoundFont");
}

TEST(SoundFontTest, TheOneAskedForComesFirstThenTheStoredOneThenAnInstalledOne) {
  EXPECT_EQ(play::ChooseSoundFont("a.sf2", "b.sf2"), "a.sf2");
  EXPECT_EQ(play::ChooseSoundFont("", "b.sf2"), "b.sf2");
  EXPECT_EQ(play::ChooseSoundFont("", ""), play::FirstExisting(play::UsualSoundFonts()));
  const char* const none[] = {"/nonexistent/a.sf2", "/"};
  EXPECT_EQ(play::FirstExisting(none), "");
}

TEST(PlayListTest, WhatIsPlayedOfEachKindOfFile) {
  const Bytes text = {'M', 'T', 'h', 'x', '\n'};
  EXPECT_EQ(play::PreparePlay(text, VqLevel::kStandard, false).kind,
            play::PlayList::Kind::kNotMidi);

  // A song without a dump plays as it is, with or without --original.
  dumpgen::SmfSpec plain;
  plain.tracks.push_back(NoteTrack(0, 0, 480));
  const Bytes noDump = dumpgen::BuildSmf(plain);
  const play::PlayList asItIs = play::PreparePlay(noDump, VqLevel::kStandard, false);
  EXPECT_EQ(asItIs.kind, play::PlayList::Kind::kAsItIs);
  EXPECT_FALSE(asItIs.hasDump);
  EXPECT_EQ(asItIs.list.messages.size(), 8u);  // program, 3 on, 3 off, the other maker's

  // As it is, the dump's blocks are among the messages; with the set-up, none is.
  const Bytes file = TestSong();
  auto blocks = [](const play::PlayList& list) {
    return std::count_if(list.list.messages.begin(), list.list.messages.end(),
                         [](const midi::TimedMessage& m) {
                           return m.bytes.size() > 4 && m.bytes[1] == 0x43 && m.bytes[3] == 0x4C &&
                                  (m.bytes[2] & 0xF0) == 0x00;
                         });
  };
  EXPECT_GT(blocks(play::PreparePlay(file, VqLevel::kStandard, true)), 100);
  EXPECT_EQ(blocks(play::PreparePlay(file, VqLevel::kStandard, false)), 0);

  // A message before the dump that the model cannot follow: no song, and why.
  const Bytes unknown = dumpgen::SysExEvent(Bytes{0x44, 0x01, 0x02, 0xF7});
  const play::PlayList refused = play::PreparePlay(TestSong({unknown}), VqLevel::kStandard, false);
  EXPECT_EQ(refused.kind, play::PlayList::Kind::kRefused);
  EXPECT_NE(refused.refusal.find("track 2"), std::string::npos) << refused.refusal;
  EXPECT_EQ(play::PreparePlay(TestSong({unknown}), VqLevel::kStandard, true).kind,
            play::PlayList::Kind::kAsItIs);
}

}  // namespace
