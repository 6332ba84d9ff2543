// Receiving a bulk dump from a tone generator: listening while the user starts the dump on the
// device, or asking for every block in turn. Works on any message input and output (the MIDI
// ports of ports.h, or a test's own).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "midi/bulk_message.h"
#include "midi/request_plan.h"

namespace midi {

// Where System Exclusive messages come from.
class MessageInput {
 public:
  virtual ~MessageInput() = default;
  // The next message that arrived, waiting at most `timeout` for one; nothing when none came.
  virtual std::optional<Message> Receive(std::chrono::milliseconds timeout) = 0;
};

// Where requests go.
class MessageOutput {
 public:
  virtual ~MessageOutput() = default;
  // Gives false and a reason when the message could not be sent.
  virtual bool Send(const Message& message, std::string* reason) = 0;
};

// Request mode: how many more passes ask for what did not come, unless told otherwise.
inline constexpr int kDefaultRetries = 2;
inline constexpr int kMostRetries = 10;

struct CaptureOptions {
  std::uint8_t device = 0;                    // the device number requests carry, 0-15
  std::chrono::milliseconds wait{500};        // request mode: how long each answer may take
  int retries = kDefaultRetries;              // request mode: passes asking again (0: none)
  std::chrono::milliseconds silence{3000};    // listening: the end, once messages have come
  std::chrono::milliseconds firstMessage{0};  // listening: the longest wait for the first
                                              // message (0: until stopped)
};

// How far a capture has come, for a progress line or a progress bar.
struct CaptureProgress {
  int received = 0;           // bulk dump blocks received
  int requested = 0;          // request mode: requests sent so far
  int planned = 0;            // request mode: requests sent and still to be sent
  int missing = 0;            // requested blocks that did not come
  int badChecksum = 0;        // blocks received with a wrong checksum
  std::uint32_t address = 0;  // request mode: the block last asked for
  int pass = 1;               // request mode: 1 over every block, 2 and on asking again
};

struct CaptureResult {
  std::vector<Message> messages;           // every System Exclusive message, in arrival order
                                           // (when blocks were asked for again, the bulk dump
                                           // blocks among them in address order)
  int blocks = 0;                          // bulk dump blocks among them
  int otherMessages = 0;                   // System Exclusive messages that are no bulk dump block
  std::vector<std::uint32_t> missing;      // requested blocks that did not come, ascending
  std::vector<std::uint32_t> badChecksum;  // blocks with a wrong checksum, in arrival order
  std::vector<BlockGroup> absentGroups;    // groups whose first block got no answer
  int askedAgain = 0;                      // blocks asked for again after the first pass
  int cameAgain = 0;                       // of those, the blocks that came
  bool requested = false;                  // made in request mode
  bool stopped = false;                    // the user stopped it (Ctrl+C, Cancel)
  bool noAnswer = false;                   // request mode: the first requests all went unanswered
  std::string sendError;                   // a request could not be sent: why
};

// How many of the first requests may go unanswered before the device is taken to be silent.
inline constexpr int kUnansweredRequestLimit = 3;

class Capture {
 public:
  using ProgressFunction = std::function<void(const CaptureProgress&)>;

  // `stop` may be set from another thread or a signal handler to end the capture early.
  Capture(MessageInput& input, CaptureOptions options, const std::atomic<bool>& stop,
          ProgressFunction progress = {});

  // Keeps every message until `silence` has passed without one after the first, until
  // `firstMessage` has passed without any, or until stopped.
  CaptureResult Listen();

  // Asks for each block of RequestPlan() in turn and waits up to `wait` for its answer. A
  // block that does not come is noted and the capture goes on, but when the first block of
  // the A/D parts or of a drum set-up gets no answer the rest of that group is not asked for.
  // Ends early when none of the first kUnansweredRequestLimit requests is answered.
  //
  // Then up to `retries` more passes, in address order, ask again for every block that has
  // not come. The first of them asks once more for the first block of each group that did
  // not answer: when it comes now, the rest of the group is asked for in the same pass; when
  // it does not, the group is taken to be missing from the model.
  CaptureResult Request(MessageOutput& output);

 private:
  struct Arrival {
    bool came = false;                   // a message came (and was kept)
    std::optional<BulkBlockInfo> block;  // it was a bulk dump block
  };
  // Waits up to `timeout` for a message (in short steps, watching `stop`) and keeps it.
  Arrival ReceiveOne(std::chrono::milliseconds timeout);
  void Report(std::uint32_t address = 0);
  // Sends the request for `address` and waits for its answer; an answer to an earlier
  // request that comes meanwhile is kept and no longer missing. False when the answer did not
  // come (or the request could not be sent, or the capture was stopped).
  bool Ask(MessageOutput& output, std::uint32_t address);
  // One more pass over what did not come; `groups` are the groups whose first block is asked
  // for again. False when nothing was left to ask for.
  bool AskAgain(MessageOutput& output, const std::vector<PlannedBlock>& plan,
                std::vector<BlockGroup> groups);
  bool Ended() const { return stop_.load() || !result_.sendError.empty(); }

  MessageInput& input_;
  CaptureOptions options_;
  const std::atomic<bool>& stop_;
  ProgressFunction progress_;
  CaptureResult result_;
  CaptureProgress state_;
  bool answered_ = false;                  // request mode: any block came
  std::vector<std::uint32_t> askedAgain_;  // the blocks asked for again so far
};

// "204 blocks received, 0 missing, 0 with a wrong checksum", followed by sentences for the
// blocks asked for again, the missing blocks, the wrong checksums, the groups the device does
// not have and messages that are no bulk dump block.
std::string CaptureSummary(const CaptureResult& result);

}  // namespace midi
