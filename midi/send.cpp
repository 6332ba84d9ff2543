#include "midi/send.h"

#include <algorithm>
#include <thread>

namespace midi {
namespace {

using Clock = std::chrono::steady_clock;

// The longest single wait, so that a stop is seen at once.
constexpr std::chrono::milliseconds kStep{10};
constexpr std::chrono::milliseconds kReportEvery{50};

// The channel a channel message goes to, as a bit of SendList::channels; 0 for other messages.
std::uint16_t ChannelBit(const Message& message) {
  if (message.empty() || message[0] < 0x80 || message[0] >= 0xF0) return 0;
  return static_cast<std::uint16_t>(1u << (message[0] & 0x0F));
}

}  // namespace

Sender::Sender(MessageOutput& output, const std::atomic<bool>& stop, ProgressFunction progress)
    : output_(output), stop_(stop), progress_(std::move(progress)) {}

SendResult Sender::Send(std::span<const TimedMessage> messages) {
  SendResult result;
  SendProgress state;
  state.total = messages.size();
  if (!messages.empty()) state.length = messages.back().at;
  std::uint16_t played = 0;
  const Clock::time_point start = Clock::now();
  Clock::time_point reported = start;

  for (const TimedMessage& message : messages) {
    const Clock::time_point due = start + message.at;
    while (!stop_.load() && Clock::now() < due) {
      std::this_thread::sleep_until(std::min(due, Clock::now() + kStep));
    }
    if (stop_.load()) break;
    if (!output_.Send(message.bytes, &result.sendError)) {
      if (result.sendError.empty()) result.sendError = "the MIDI system refused the message";
      break;
    }
    played = static_cast<std::uint16_t>(played | ChannelBit(message.bytes));
    ++result.sent;
    state.sent = result.sent;
    state.at = message.at;
    if (progress_ && Clock::now() - reported >= kReportEvery) {
      reported = Clock::now();
      progress_(state);
    }
  }
  result.took = Clock::now() - start;
  result.stopped = stop_.load() && result.sent < messages.size();
  if (result.stopped || !result.sendError.empty()) {
    // Notes that were begun must not go on sounding, nor be held by a pedal left down. A
    // channel counts as silenced when all of its messages went.
    std::string ignored;
    std::uint16_t failed = 0;
    for (const Message& off : SilenceMessages(played)) {
      if (!output_.Send(off, &ignored))
        failed = static_cast<std::uint16_t>(failed | ChannelBit(off));
    }
    result.notesOffChannels = static_cast<std::uint16_t>(played & ~failed);
  }
  if (progress_) progress_(state);
  return result;
}

}  // namespace midi
