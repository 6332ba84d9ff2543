/*
 * Gathers System Exclusive messages from an input, either by listening until a silence or by
 * requesting the blocks of a plan one at a time, and puts the outcome into words. Both ways take
 * messages through one receiving step that files them in result_ and counts them in state_.
 * Requesting makes a first pass over the plan, then repeat passes for what did not come. Each run
 * clears the shared state at its start and moves the result out at its end. The waiting loops
 * check the stop flag, so a stopped run still returns what it has gathered.
 */
#include "midi/capture.h"

#include <algorithm>
#include <iterator>

namespace midi {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest single wait, so that a stop request is seen quickly.
constexpr milliseconds kStep{50};

// Never negative, so the result can serve as a timeout. Fractions are cut off: less than one
// millisecond left counts as zero.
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
    // "and" joins the last address only when the list is whole; a shortened list keeps its commas,
    // because "and N more" follows.
    if (i > 0) list += i + 1 == shown && shown == addresses.size() ? " and " : ", ";
    list += AddressText(addresses[i]);
  }
  if (shown < addresses.size())
    list += " and " + std::to_string(addresses.size() - shown) + " more";
  return list;
}

// "Asked again for 40 blocks that did not come at first: all came."
std::string AskedAgainSentence(const CaptureResult& result) {
  // Expects at least one block asked again, since zero of zero would read as "all came". With 40
  // asked again and 37 come, the outcome is "37 came".
  const bool one = result.askedAgain == 1;
  std::string outcome;
  if (result.cameAgain == result.askedAgain) {
    outcome = one ? "it came" : "all came";
  } else if (result.cameAgain == 0) {
    outcome = one ? "it did not come" : "none came";
  } else {
    outcome = std::to_string(result.cameAgain) + " came";
  }
  return "Asked again for " +
         Count(static_cast<std::size_t>(result.askedAgain), "block", "blocks") +
         " that did not come at first: " + outcome + ".";
}

}  // namespace

Capture::Capture(MessageInput& input, CaptureOptions options, const std::atomic<bool>& stop,
                 ProgressFunction progress)
    : input_(input), options_(options), stop_(stop), progress_(std::move(progress)) {}

void Capture::Report(std::uint32_t address) {
  state_.address = address;
  // Taken from the result's lists on every report, so code that adds or erases an address needs no
  // counter of its own.
  state_.missing = static_cast<int>(result_.missing.size());
  state_.badChecksum = static_cast<int>(result_.badChecksum.size());
  if (progress_) progress_(state_);
}

// Waits for one message and files it. `came` is set for any System Exclusive message, `block` only
// for a bulk dump block.
Capture::Arrival Capture::ReceiveOne(milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  Arrival arrival;
  std::optional<Message> message;
  while (!message && !stop_.load()) {
    const milliseconds left = Remaining(deadline);
    message = input_.Receive(std::min(left, kStep));
    // Tested after the receive, so even a timeout of zero looks at the input once.
    if (left == milliseconds{0}) break;
  }
  if (!message || message->empty() || message->front() != 0xF0) return arrival;
  arrival.came = true;
  arrival.block = ReadBulkBlock(*message);
  if (arrival.block) {
    ++result_.blocks;
    ++state_.received;
    // A block with a wrong checksum still counts as received and is kept; only its address is
    // noted.
    if (!arrival.block->checksumOk) {
      result_.badChecksum.push_back(arrival.block->address);
    }
  } else {
    ++result_.otherMessages;
  }
  // Moved last, because ReadBulkBlock reads the message above; the arrival holds only decoded
  // values, not a view of it.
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
      // Without a first deadline the wait goes in steps of kStep, and the loop starts over after
      // each empty one.
      const Arrival arrival = ReceiveOne(waitForever ? kStep : Remaining(firstDeadline));
      if (arrival.came) Report();
      continue;
    }
    // The silence is measured afresh after each message, so a long dump is not cut off while
    // messages keep coming.
    const Arrival arrival = ReceiveOne(options_.silence);
    if (!arrival.came) break;
    Report();
  }
  result_.stopped = stop_.load();
  return std::move(result_);
}

// True only when the block at `address` came from the chosen device in time; a failed send, a stop
// and a timeout all give false.
bool Capture::Ask(MessageOutput& output, std::uint32_t address) {
  if (!output.Send(BulkRequest(options_.device, address), &result_.sendError)) {
    if (result_.sendError.empty()) result_.sendError = "the MIDI system refused the request";
    return false;
  }
  ++state_.requested;
  Report(address);
  // Set once for the whole request: other messages arriving meanwhile do not lengthen the wait.
  const Clock::time_point deadline = Clock::now() + options_.wait;
  while (!stop_.load() && Remaining(deadline) > milliseconds{0}) {
    const Arrival arrival = ReceiveOne(Remaining(deadline));
    // Messages passed over here have already been filed by ReceiveOne, so they stay in the result
    // without counting as an answer.
    if (!arrival.block || arrival.block->device != options_.device) continue;
    answered_ = true;
    // An answer that came too late for its own request is no longer missing.
    std::erase(result_.missing, arrival.block->address);
    if (arrival.block->address == address) return true;
  }
  return false;
}

namespace {

bool Holds(const std::vector<BlockGroup>& groups, BlockGroup group) {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

bool Holds(const std::vector<std::uint32_t>& addresses, std::uint32_t address) {
  return std::find(addresses.begin(), addresses.end(), address) != addresses.end();
}

// The bulk dump blocks in address order, as the tone generator sends its own dump, each where
// one of them was (a block that came twice keeps both, in the order they came); every other
// message stays where it is. The converter reads blocks in the order they come.
void PutBlocksInAddressOrder(std::vector<Message>& messages) {
  // The places are collected in ascending order, so the k-th of them takes the block with the k-th
  // lowest address. Block 08 00 00, another message, block 02 01 00 becomes block 02 01 00, the
  // other message, block 08 00 00.
  std::vector<std::size_t> places;
  std::vector<std::pair<std::uint32_t, Message>> blocks;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const std::optional<BulkBlockInfo> block = ReadBulkBlock(messages[i]);
    if (!block) continue;
    places.push_back(i);
    blocks.emplace_back(block->address, std::move(messages[i]));
  }
  // Compares addresses alone; a plain sort of the pairs would order blocks of equal address by
  // their bytes.
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 0; k < places.size(); ++k) messages[places[k]] = std::move(blocks[k].second);
}

// Whether plan[i] is the first block of a group that a model may not have.
bool OpensGroup(const std::vector<PlannedBlock>& plan, std::size_t i) {
  // Looks only at the entry before, so the blocks of a group must stand next to each other in the
  // plan.
  return plan[i].group != BlockGroup::Always && (i == 0 || plan[i - 1].group != plan[i].group);
}

// The blocks of the group after its first one.
int RestOfGroup(const std::vector<PlannedBlock>& plan, std::size_t first) {
  return static_cast<int>(
      std::count_if(plan.begin() + static_cast<std::ptrdiff_t>(first) + 1, plan.end(),
                    [&](const PlannedBlock& other) { return other.group == plan[first].group; }));
}

}  // namespace

CaptureResult Capture::Request(MessageOutput& output) {
  result_ = {};
  state_ = {};
  // These two live outside the result and must be cleared as well, or an earlier run would count
  // as an answer to this one.
  answered_ = false;
  askedAgain_.clear();
  result_.requested = true;
  const std::vector<PlannedBlock> plan = RequestPlan();
  state_.planned = static_cast<int>(plan.size());

  for (std::size_t i = 0; i < plan.size() && !Ended(); ++i) {
    const PlannedBlock& block = plan[i];
    if (Holds(result_.absentGroups, block.group)) continue;
    const bool came = Ask(output, block.address);
    // Checked before the block is judged, so a request cut short by the end of the run is not
    // filed as missing.
    if (Ended()) break;
    if (!came) {
      if (OpensGroup(plan, i)) {
        result_.absentGroups.push_back(block.group);
        // The first block has been asked for and stays in the count. In a group of five, four are
        // taken off.
        state_.planned -= RestOfGroup(plan, i);
      } else {
        result_.missing.push_back(block.address);
      }
    }
    Report(block.address);
    // One block from the chosen device, whatever its address, is enough to rule this out for the
    // rest of the run.
    if (!answered_ && state_.requested >= kUnansweredRequestLimit) {
      result_.noAnswer = true;
      break;
    }
  }
  for (int pass = 0; pass < options_.retries && !Ended() && !result_.noAnswer; ++pass) {
    // The first pass over the plan is number 1, so the first repeat shows as 2.
    state_.pass = pass + 2;
    // Absent groups get one more chance, in the first repeat only. A pass that finds nothing to
    // ask for ends the repeats early.
    if (!AskAgain(output, plan, pass == 0 ? result_.absentGroups : std::vector<BlockGroup>{})) {
      break;
    }
  }
  result_.stopped = stop_.load();
  std::sort(result_.missing.begin(), result_.missing.end());
  // The first blocks of groups that did not answer again are told of with the groups.
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (OpensGroup(plan, i) && Holds(result_.absentGroups, plan[i].group)) {
      std::erase(askedAgain_, plan[i].address);
    }
  }
  // With three addresses left here and one of them still missing, cameAgain becomes 2. Blocks that
  // came late count as come, since Ask erased them from the missing list.
  result_.askedAgain = static_cast<int>(askedAgain_.size());
  for (const std::uint32_t address : askedAgain_) {
    if (!Holds(result_.missing, address)) ++result_.cameAgain;
  }
  // Repeated blocks were appended behind blocks of higher addresses; without repeats the order of
  // arrival is left alone.
  if (result_.askedAgain > 0) PutBlocksInAddressOrder(result_.messages);
  return std::move(result_);
}

// One repeat pass in plan order, over the missing blocks and the first blocks of `groups`. A group
// whose first block now comes is asked for in full within the same pass. Returns whether there was
// anything to ask for.
bool Capture::AskAgain(MessageOutput& output, const std::vector<PlannedBlock>& plan,
                       std::vector<BlockGroup> groups) {
  // A copy, because result_.missing shrinks in Ask and grows below while the plan is walked.
  const std::vector<std::uint32_t> missing = result_.missing;
  std::vector<BlockGroup> found;  // groups whose first block came now
  bool asked = false;
  for (std::size_t i = 0; i < plan.size() && !Ended(); ++i) {
    const PlannedBlock& block = plan[i];
    const bool groupAgain = Holds(groups, block.group);
    const bool opener = groupAgain && OpensGroup(plan, i);
    // Read before the group can be added to `found`, so it is false for the first block itself and
    // true for those after it.
    const bool restOfFound = Holds(found, block.group);
    // Still missing, unless it came meanwhile, late.
    const bool stillMissing =
        Holds(missing, block.address) && Holds(result_.missing, block.address);
    if (!opener && !restOfFound && !stillMissing) continue;
    asked = true;
    // The rest of a found group is left out, being requested for the first time; one that fails
    // now is added by the next pass, if there is one.
    if (!restOfFound && !Holds(askedAgain_, block.address)) askedAgain_.push_back(block.address);
    const bool came = Ask(output, block.address);
    if (Ended()) break;
    if (opener && came) {
      std::erase(result_.absentGroups, block.group);
      found.push_back(block.group);
      // Puts back exactly what Request took off when the group seemed absent. If the first block
      // fails again, the group stays absent and the count stays lowered.
      state_.planned += RestOfGroup(plan, i);
    } else if (restOfFound && !came) {
      result_.missing.push_back(block.address);  // asked for the first time
    }
    Report(block.address);
  }
  // Blocks of a found group were appended behind older entries with possibly higher addresses.
  std::sort(result_.missing.begin(), result_.missing.end());
  return asked;
}

// The first line is there even when all counts are zero; each further line appears only when it
// has something to tell and brings its own line break in front, so the text never ends in one.
std::string CaptureSummary(const CaptureResult& result) {
  std::string summary = Count(static_cast<std::size_t>(result.blocks), "block", "blocks") +
                        " received, " + std::to_string(result.missing.size()) + " missing, " +
                        std::to_string(result.badChecksum.size()) + " with a wrong checksum";
  if (result.askedAgain > 0) summary += "\n" + AskedAgainSentence(result);
  if (!result.missing.empty()) {
    summary += "\nMissing: " + AddressList(result.missing) + ".";
  }
  if (!result.badChecksum.empty()) {
    summary += "\nWrong checksum (kept in the file): " + AddressList(result.badChecksum) + ".";
  }
  if (!result.absentGroups.empty()) {
    std::string groups;
    for (std::size_t i = 0; i < result.absentGroups.size(); ++i) {
      // Two groups are joined by "and" alone, three by a comma and then "and".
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
