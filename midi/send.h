// Sending timed messages to a tone generator (`pellum send`, the desktop's Send to Tone
// Generator): each at its time, a stop at once on request, and then the channels that were
// played silenced (sustain off, All Sound Off, All Notes Off). Works on any message output (the
// MIDI ports of ports.h, or a test's own).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <span>
#include <string>

#include "midi/capture.h"
#include "midi/send_list.h"

namespace midi {

// How far a send has come, for a progress line or a progress bar.
struct SendProgress {
  std::size_t sent = 0;                 // messages sent so far
  std::size_t total = 0;                // messages in the list
  std::chrono::microseconds at{0};      // the time of the last message sent
  std::chrono::microseconds length{0};  // the time of the last message of the list
};

struct SendResult {
  std::size_t sent = 0;
  bool stopped = false;                        // the user stopped it (Ctrl+C, Stop)
  std::string sendError;                       // a message could not be sent: why
  std::uint16_t notesOffChannels = 0;          // the channels silenced after a stop
  std::chrono::steady_clock::duration took{};  // from the first message to the last
};

// After the last message: the time the MIDI system is given to pass it on before the ports
// are closed (a JACK client writes its messages out in its next cycle).
inline constexpr std::chrono::milliseconds kDrainTime{100};

class Sender {
 public:
  using ProgressFunction = std::function<void(const SendProgress&)>;

  // `stop` may be set from another thread or a signal handler to end the send at once.
  Sender(MessageOutput& output, const std::atomic<bool>& stop, ProgressFunction progress = {});

  // Sends each message when its time has come, from now. A stop or a failure ends it; when
  // channel messages were sent by then, each of their channels is silenced (SilenceMessages). The
  // progress is reported now and then (at most every 50 milliseconds) and at the end.
  SendResult Send(std::span<const TimedMessage> messages);

 private:
  MessageOutput& output_;
  const std::atomic<bool>& stop_;
  ProgressFunction progress_;
};

}  // namespace midi
