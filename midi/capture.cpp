#include "midi/capture.h"

#include <algorithm>
#include <iterator>

namespace midi {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest single wait, so that a stop request is seen quickly.
constexpr milliseconds kStep{50};

milliseconds Remaining(Clock::time_point deadline) {
  return std::max(milliseconds{0},
                  std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

std::string Count(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "02 01 00, 08 00 30 and 30 0D 00", at most `limit` of them, then "and N more".
std::string AddressList(const std::vector<std::uint32_t>& addresses, std::size_t limit = 8) {
  std::string list;
  const std::size_t shown = std::min(addresses.size(), limit);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) list += i + 1 == shown && shown == addresses.size() ? " and " : ", ";
    list += AddressText(addresses[i]);
  }
  if (shown < addresses.size())
    list += " and " + std::to_string(addresses.size() - shown) + " more";
  return list;
}

}  // namespace

Capture::Capture(MessageInput& input, CaptureOptions options, const std::atomic<bool>& stop,
                 ProgressFunction progress)
    : input_(input), options_(options), stop_(stop), progress_(std::move(progress)) {}

void Capture::Report(std::uint32_t address) {
  state_.address = address;
  state_.missing = static_cast<int>(result_.missing.size());
  state_.badChecksum = static_cast<int>(result_.badChecksum.size());
  if (progress_) progress_(state_);
}

Capture::Arrival Capture::ReceiveOne(milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  Arrival arrival;
  std::optional<Message> message;
  while (!message && !stop_.load()) {
    const milliseconds left = Remaining(deadline);
    message = input_.Receive(std::min(left, kStep));
    if (left == milliseconds{0}) break;
  }
  if (!message || message->empty() || message->front() != 0xF0) return arrival;
  arrival.came = true;
  arrival.block = ReadBulkBlock(*message);
  if (arrival.block) {
    ++result_.blocks;
    ++state_.received;
    if (!arrival.block->checksumOk) {
      result_.badChecksum.push_back(arrival.block->address);
    }
  } else {
    ++result_.otherMessages;
  }
  result_.messages.push_back(std::move(*message));
  return arrival;
}

CaptureResult Capture::Listen() {
  result_ = {};
  state_ = {};
  // Until the first message: as long as allowed; then until a silence.
  const bool waitForever = options_.firstMessage == milliseconds{0};
  const Clock::time_point firstDeadline = Clock::now() + options_.firstMessage;
  while (!stop_.load()) {
    if (result_.messages.empty()) {
      if (!waitForever && Remaining(firstDeadline) == milliseconds{0}) break;
      const Arrival arrival = ReceiveOne(waitForever ? kStep : Remaining(firstDeadline));
      if (arrival.came) Report();
      continue;
    }
    const Arrival arrival = ReceiveOne(options_.silence);
    if (!arrival.came) break;
    Report();
  }
  result_.stopped = stop_.load();
  return std::move(result_);
}

CaptureResult Capture::Request(MessageOutput& output) {
  result_ = {};
  state_ = {};
  result_.requested = true;
  const std::vector<PlannedBlock> plan = RequestPlan();
  state_.planned = static_cast<int>(plan.size());
  std::vector<std::uint32_t> answered;

  for (std::size_t i = 0; i < plan.size() && !stop_.load(); ++i) {
    const PlannedBlock& block = plan[i];
    if (std::find(result_.absentGroups.begin(), result_.absentGroups.end(), block.group) !=
        result_.absentGroups.end()) {
      continue;
    }
    if (!output.Send(BulkRequest(options_.device, block.address), &result_.sendError)) break;
    ++state_.requested;
    Report(block.address);

    bool came = false;
    const Clock::time_point deadline = Clock::now() + options_.wait;
    while (!came && !stop_.load() && Remaining(deadline) > milliseconds{0}) {
      const Arrival arrival = ReceiveOne(Remaining(deadline));
      if (!arrival.block || arrival.block->device != options_.device) continue;
      const std::uint32_t address = arrival.block->address;
      answered.push_back(address);
      came = address == block.address;
      // An answer that came too late for its own request is no longer missing.
      std::erase(result_.missing, address);
    }
    if (stop_.load()) break;
    if (!came) {
      const bool opensGroup =
          block.group != BlockGroup::Always && (i == 0 || plan[i - 1].group != block.group);
      if (opensGroup) {
        result_.absentGroups.push_back(block.group);
        state_.planned -= static_cast<int>(
            std::count_if(plan.begin() + static_cast<std::ptrdiff_t>(i) + 1, plan.end(),
                          [&](const PlannedBlock& other) { return other.group == block.group; }));
      } else {
        result_.missing.push_back(block.address);
      }
    }
    Report(block.address);
    if (answered.empty() && state_.requested >= kUnansweredRequestLimit) {
      result_.noAnswer = true;
      break;
    }
  }
  result_.stopped = stop_.load();
  std::sort(result_.missing.begin(), result_.missing.end());
  return std::move(result_);
}

std::string CaptureSummary(const CaptureResult& result) {
  std::string summary = Count(static_cast<std::size_t>(result.blocks), "block", "blocks") +
                        " received, " + std::to_string(result.missing.size()) + " missing, " +
                        std::to_string(result.badChecksum.size()) + " with a wrong checksum";
  if (!result.missing.empty()) {
    summary += "\nMissing: " + AddressList(result.missing) + ".";
  }
  if (!result.badChecksum.empty()) {
    summary += "\nWrong checksum (kept in the file): " + AddressList(result.badChecksum) + ".";
  }
  if (!result.absentGroups.empty()) {
    std::string groups;
    for (std::size_t i = 0; i < result.absentGroups.size(); ++i) {
      if (i > 0) groups += i + 1 == result.absentGroups.size() ? " and " : ", ";
      groups += GroupName(result.absentGroups[i]);
    }
    summary += "\nNo answer for " + groups + " (a model without them): not asked for further.";
  }
  if (result.otherMessages > 0) {
    summary += '\n';
    summary += Count(static_cast<std::size_t>(result.otherMessages),
                     "other System Exclusive message", "other System Exclusive messages");
    summary += " kept as well.";
  }
  return summary;
}

}  // namespace midi
