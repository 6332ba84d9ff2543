/*
 * Drives a Synth along a list of timed messages, either by counting rendered frames
 * (RenderSamples) or by watching a steady clock (PlayThroughDevice). Both poll the stop flag while
 * they advance, send a message once its time is reached, then let the voices fade and add the
 * reverberation's tail. RenderToWav chains RenderSamples, WavFile and the file replacement. The
 * messages must be in time order, as the last one's time is taken as the length.
 */
#include "play/player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/file.h"

namespace play {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr std::size_t kBlockFrames = 512;
constexpr std::chrono::milliseconds kStep{10};
constexpr std::chrono::milliseconds kReportEvery{100};

std::size_t FrameAt(microseconds at) {
  return static_cast<std::size_t>(static_cast<double>(at.count()) * kSampleRate / 1e6 + 0.5);
}

microseconds TimeOf(std::size_t frame) {
  return microseconds(static_cast<std::int64_t>(static_cast<double>(frame) * 1e6 / kSampleRate));
}

// Lowest byte first, as WAV wants its numbers: 0x1234 in 2 bytes is written as 0x34, 0x12.
void Append(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Takes a four-letter literal and leaves out its closing zero.
void Append(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<float> RenderSamples(Synth& synth, std::span<const midi::TimedMessage> messages,
                                 const std::atomic<bool>& stop, const ProgressFunction& progress) {
  const microseconds length = messages.empty() ? microseconds(0) : messages.back().at;
  std::vector<float> samples;
  samples.reserve(2 * (FrameAt(length) + FrameAt(std::chrono::seconds(2))));
  std::size_t frame = 0;
  std::size_t reportedAt = 0;
  // Renders up to frame `end`, with a shorter last block so that the next message falls on its
  // exact frame: from 0 to 1200 goes 512, 512, 176. An `end` already reached renders nothing and
  // returns true.
  auto renderTo = [&](std::size_t end) {
    while (frame < end) {
      const std::size_t now = std::min(kBlockFrames, end - frame);
      samples.resize(samples.size() + 2 * now);
      synth.Render(std::span<float>(samples).last(2 * now));
      frame += now;
      // Counted in rendered sound, not in real time.
      if (progress && frame - reportedAt >= FrameAt(std::chrono::seconds(1))) {
        reportedAt = frame;
        progress({std::min(TimeOf(frame), length), length});
      }
      if (stop.load()) return false;
    }
    return true;
  };
  for (const midi::TimedMessage& message : messages) {
    if (!renderTo(FrameAt(message.at))) return {};
    synth.Send(message.bytes);
  }
  // The notes ring out, then the reverberation.
  const std::size_t last = frame + FrameAt(kLongestRingOut);
  // The voices are checked between whole blocks, so this may pass `last` by less than one block.
  while (frame < last && synth.ActiveVoices() > 0) {
    if (!renderTo(frame + kBlockFrames)) return {};
  }
  if (!renderTo(frame + FrameAt(kReverbTail))) return {};
  if (progress) progress({length, length});
  return samples;
}

std::vector<std::uint8_t> WavFile(std::span<const float> samples) {
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataSize);
  Append(out, "RIFF");
  // Everything after this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data chunk's
  // header, then the samples.
  Append(out, 36 + dataSize, 4);
  Append(out, "WAVE");
  Append(out, "fmt ");
  Append(out, 16, 4);
  Append(out, 1, 2);  // PCM
  Append(out, 2, 2);  // stereo
  const auto rate = static_cast<std::uint32_t>(kSampleRate);
  Append(out, rate, 4);
  Append(out, rate * 4, 4);  // bytes a second
  Append(out, 4, 2);         // bytes a frame
  Append(out, 16, 2);        // bits a sample
  Append(out, "data");
  Append(out, dataSize, 4);
  for (const float sample : samples) {
    // Without the clipping, a loud sample would not fit in 16 bits; 1.5 becomes 32767 and -1.5
    // becomes -32767.
    const float clipped = std::clamp(sample, -1.0f, 1.0f);
    const auto value = static_cast<std::int16_t>(std::lrint(clipped * 32767.0f));
    Append(out, static_cast<std::uint16_t>(value), 2);
  }
  return out;
}

PlayResult RenderToWav(Synth& synth, std::span<const midi::TimedMessage> messages,
                       const std::string& path, const std::atomic<bool>& stop,
                       const ProgressFunction& progress) {
  PlayResult result;
  const std::vector<float> samples = RenderSamples(synth, messages, stop, progress);
  // Asks the flag, not whether the samples are empty, so a stop that comes just after the last
  // block also writes nothing.
  if (stop.load()) {
    result.stopped = true;
    return result;
  }
  result.sounded = TimeOf(samples.size() / 2);
  // A WAV file's sizes are 32-bit: about six and a half hours of sound.
  if (samples.size() * 2 > 0xFFFFFFFFull - 36) {
    result.error = "the sound is too long for a WAV file";
    return result;
  }
  const platform::FileResult written = platform::ReplaceFile(path, WavFile(samples));
  if (!written.ok()) result.error = written.reason;
  return result;
}

PlayResult PlayThroughDevice(Synth& synth, std::span<const midi::TimedMessage> messages,
                             const std::atomic<bool>& stop, const ProgressFunction& progress) {
  PlayResult result;
  const microseconds length = messages.empty() ? microseconds(0) : messages.back().at;
  const Clock::time_point start = Clock::now();
  // Set back by one interval so that the first wait reports at once.
  Clock::time_point reported = start - kReportEvery;
  auto elapsed = [&] { return std::chrono::duration_cast<microseconds>(Clock::now() - start); };
  // Waits until `due` (from the start) or a stop, reporting the position on the way.
  auto waitUntil = [&](microseconds due) {
    while (!stop.load() && elapsed() < due) {
      if (progress && Clock::now() - reported >= kReportEvery) {
        reported = Clock::now();
        progress({std::min(elapsed(), length), length});
      }
      // Sleeps at most kStep at a time, so a stop is noticed soon even in a long pause.
      std::this_thread::sleep_until(std::min(start + due, Clock::now() + kStep));
    }
    return !stop.load();
  };
  bool played = true;
  for (const midi::TimedMessage& message : messages) {
    if (!waitUntil(message.at)) {
      played = false;
      break;
    }
    synth.Send(message.bytes);
  }
  if (played) {
    const microseconds ringOut = elapsed() + kLongestRingOut;
    // The body is empty because waitUntil does the sleeping; a stop ends the loop and makes the
    // wait below return false too.
    while (synth.ActiveVoices() > 0 && elapsed() < ringOut && waitUntil(elapsed() + kStep)) {
    }
    played = waitUntil(elapsed() + kReverbTail);
  }
  if (!played) {
    synth.AllSoundsOff();
    result.stopped = true;
  }
  result.sounded = elapsed();
  if (progress) progress({std::min(elapsed(), length), length});
  return result;
}

std::string ClockTime(std::chrono::microseconds time) {
  // Negative times count as zero and part seconds are dropped: 125,900,000 microseconds give 125
  // seconds, shown as "2:05".
  const long long seconds = std::max<long long>(time.count(), 0) / 1000000;
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  }
  return text;
}

}  // namespace play
