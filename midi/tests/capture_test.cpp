// The capture's rules, against a tone generator in the same process: what is asked for, in
// which order, what counts as missing, and when a capture ends.
#include "midi/capture.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <thread>

#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/dump_settings.h"

namespace {

using std::chrono::milliseconds;

// The example's dump, answering each request at once with the block it names.
class FakeToneGenerator : public midi::MessageInput, public midi::MessageOutput {
 public:
  // Builds an answer for each block of the example ahead of time. `order_` keeps the order of the
  // dump beside the map, because it must still name an address after Lack has taken its block
  // away.
  explicit FakeToneGenerator(std::uint8_t device = 0) : device_(device) {
    for (const dumpgen::Block& block : dumpgen::DumpBlocks(dumpgen::ExampleSettings())) {
      midi::Message message = {0xF0};
      const dumpgen::Bytes body = dumpgen::BulkBody(device, block.address, block.data);
      message.insert(message.end(), body.begin(), body.end());
      blocks_[block.address] = message;
      order_.push_back(block.address);
    }
  }

  // The address stays in `order_`: DumpInOrder passes over it, but PressDumpButton looks each one
  // up with at(), which throws for a block that is gone.
  void Lack(std::uint32_t address) { blocks_.erase(address); }
  void SpoilChecksum(std::uint32_t address) {
    midi::Message& message = blocks_.at(address);
    // The checksum is the byte before the closing F7. Changing its lowest bit makes the sum wrong
    // and keeps the byte below 80.
    message[message.size() - 2] ^= 0x01;
  }
  // The answer to this request comes only after the next request.
  void AnswerLate(std::uint32_t address) { late_.insert(address); }
  // The first answer with this block is lost on the way.
  void LoseFirstAnswer(std::uint32_t address) { lostOnce_.insert(address); }
  // Every `n`th answer is lost on the way.
  void LoseEvery(int n) { loseEvery_ = n; }
  // The whole dump, unasked.
  void PressDumpButton() {
    for (std::uint32_t address : order_) pending_.push_back(blocks_.at(address));
  }

  // Notes the request, releases the answers held back by the one before, and then queues, holds or
  // loses its own answer. It returns true even when no answer will come, since the sending itself
  // went well.
  bool Send(const midi::Message& message, std::string*) override {
    requests_.push_back(message);
    // Done before the new request is looked at, so a late answer comes ahead of the answer to this
    // request.
    for (midi::Message& held : held_) pending_.push_back(std::move(held));
    held_.clear();
    // A request is eight bytes long and has 20 plus the device number in its third byte. Requests
    // to another device stay in `requests_` but get no answer.
    if (message.size() != 8 || message[2] != (0x20 | device_)) return true;
    const std::uint32_t address = std::uint32_t{message[4]} << 16 | message[5] << 8 | message[6];
    const auto block = blocks_.find(address);
    if (block == blocks_.end()) return true;
    // Counted only for blocks that exist, and before any loss. Requests for the absent drum
    // set-ups therefore do not shift which answers LoseEvery drops.
    ++answers_;
    // erase gives 1 the first time and 0 after that, so the same block is answered when it is
    // asked for again.
    if (lostOnce_.erase(address) != 0) return true;
    if (loseEvery_ > 0 && answers_ % loseEvery_ == 0) return true;
    (late_.count(address) != 0 ? held_ : pending_).push_back(block->second);
    return true;
  }

  // Sleeps for the whole timeout when nothing is queued, as a silent port would. Nothing can
  // arrive during the sleep: answers are queued by Send and PressDumpButton, on the same thread.
  std::optional<midi::Message> Receive(milliseconds timeout) override {
    if (pending_.empty()) {
      std::this_thread::sleep_for(timeout);
      return std::nullopt;
    }
    midi::Message message = std::move(pending_.front());
    pending_.pop_front();
    return message;
  }

  std::vector<midi::Message> DumpInOrder() const {
    std::vector<midi::Message> dump;
    for (std::uint32_t address : order_) {
      if (blocks_.count(address) != 0) dump.push_back(blocks_.at(address));
    }
    return dump;
  }
  const std::vector<midi::Message>& requests() const { return requests_; }

 private:
  std::uint8_t device_;
  std::map<std::uint32_t, midi::Message> blocks_;
  std::vector<std::uint32_t> order_;
  std::set<std::uint32_t> late_;
  std::set<std::uint32_t> lostOnce_;
  int loseEvery_ = 0;
  int answers_ = 0;
  std::deque<midi::Message> pending_;
  // Answers that wait for the next request; without one they are never delivered.
  std::deque<midi::Message> held_;
  std::vector<midi::Message> requests_;
};

class CaptureTest : public ::testing::Test {
 protected:
  // Runs a capture with the fake as both input and output. An answer that is neither lost nor late
  // is queued before Send returns, so a wait of 5 milliseconds is enough and unanswered requests
  // cost little time.
  midi::CaptureResult Request(FakeToneGenerator& tg, std::uint8_t device = 0,
                              int retries = midi::kDefaultRetries) {
    midi::CaptureOptions options;
    options.device = device;
    options.retries = retries;
    options.wait = milliseconds(5);
    midi::Capture capture(tg, options, stop_,
                          [&](const midi::CaptureProgress& p) { progress_.push_back(p); });
    return capture.Request(tg);
  }

  // GoogleTest makes a new fixture for each test, so a stop set in one does not reach the next.
  std::atomic<bool> stop_{false};
  std::vector<midi::CaptureProgress> progress_;
};

TEST_F(CaptureTest, RequestReceivesTheWholeDumpInItsOwnOrder) {
  FakeToneGenerator tg;
  const midi::CaptureResult result = Request(tg);
  EXPECT_EQ(result.messages, tg.DumpInOrder());
  // 10 system and effect blocks, 32 for the 16 parts, 4 for the two A/D parts and 79 for each of
  // two drum set-ups: 10 + 32 + 4 + 158 = 204.
  EXPECT_EQ(result.blocks, 204);
  EXPECT_TRUE(result.missing.empty());
  // Drum set-ups 3 and 4 are asked for twice each: their first notes get no answer, neither
  // in the first pass nor when asked again.
  EXPECT_EQ(result.absentGroups,
            (std::vector{midi::BlockGroup::DrumSetup3, midi::BlockGroup::DrumSetup4}));
  EXPECT_EQ(tg.requests().size(), 204u + 2u + 2u);
  EXPECT_EQ(tg.requests().front(), midi::BulkRequest(0, 0x000000));
  // The first pass takes requests 0 to 205: the 204 blocks and the first notes of set-ups 3 and 4.
  // Number 206 therefore opens the second pass, which has only those two notes left to ask for.
  EXPECT_EQ(tg.requests()[206], midi::BulkRequest(0, 0x320D00));
  EXPECT_EQ(tg.requests().back(), midi::BulkRequest(0, 0x330D00));
  EXPECT_EQ(midi::CaptureSummary(result),
            "204 blocks received, 0 missing, 0 with a wrong checksum\n"
            "No answer for drum set-up 3 and drum set-up 4 (a model without them): not asked "
            "for further.");

  ASSERT_FALSE(progress_.empty());
  EXPECT_EQ(progress_.back().received, 204);
  EXPECT_EQ(progress_.back().requested, 208);
  EXPECT_EQ(progress_.back().planned, 206);  // 362 at first, less 78 for each absent set-up
  EXPECT_EQ(progress_.back().pass, 2);
  EXPECT_EQ(progress_.front().planned, 362);
}

// With no retries, the lost block stays missing, and the first notes of set-ups 3 and 4 are asked
// for once instead of twice.
TEST_F(CaptureTest, WithoutRetriesEveryBlockIsAskedForOnce) {
  FakeToneGenerator tg;
  tg.LoseFirstAnswer(0x080230);
  const midi::CaptureResult result = Request(tg, 0, 0);
  EXPECT_EQ(tg.requests().size(), 204u + 2u);
  EXPECT_EQ(result.missing, (std::vector<std::uint32_t>{0x080230}));
  EXPECT_EQ(result.askedAgain, 0);
}

TEST_F(CaptureTest, ABlockLostOnceComesWhenAskedAgainAndTakesItsPlace) {
  FakeToneGenerator tg;
  tg.LoseFirstAnswer(0x000000);
  tg.LoseFirstAnswer(0x305B00);
  const midi::CaptureResult result = Request(tg);
  EXPECT_EQ(result.blocks, 204);
  EXPECT_TRUE(result.missing.empty());
  // The first notes of the absent set-ups were asked for again too, but do not count here; only
  // the two lost blocks do.
  EXPECT_EQ(result.askedAgain, 2);
  EXPECT_EQ(result.cameAgain, 2);
  // The blocks asked again follow in address order, with the first blocks of the groups that
  // did not answer.
  const std::vector<midi::Message> again(tg.requests().begin() + 206, tg.requests().end());
  EXPECT_EQ(again, (std::vector{midi::BulkRequest(0, 0x000000), midi::BulkRequest(0, 0x305B00),
                                midi::BulkRequest(0, 0x320D00), midi::BulkRequest(0, 0x330D00)}));
  // They take their place among the others, so that the capture converts as a whole one.
  EXPECT_EQ(result.messages, tg.DumpInOrder());
  EXPECT_EQ(midi::CaptureSummary(result),
            "204 blocks received, 0 missing, 0 with a wrong checksum\n"
            "Asked again for 2 blocks that did not come at first: all came.\n"
            "No answer for drum set-up 3 and drum set-up 4 (a model without them): not asked "
            "for further.");
}

// Losing the first note makes set-up 2 look absent, so its other notes are not asked for at first.
// They are asked for once 31 0D 00 has come after all, and as the first answer for 31 0E 00 is
// lost as well, that note needs one more request. Both count as asked again, and set-up 2 must not
// end up among the absent groups.
TEST_F(CaptureTest, AGroupWhoseFirstAnswerWasLostIsAskedForWhenItComesAgain) {
  FakeToneGenerator tg;
  tg.LoseFirstAnswer(0x310D00);  // drum set-up 2
  tg.LoseFirstAnswer(0x310E00);  // and its second note, the first time it is asked for
  const midi::CaptureResult result = Request(tg);
  EXPECT_EQ(result.blocks, 204);
  EXPECT_TRUE(result.missing.empty());
  EXPECT_EQ(result.absentGroups,
            (std::vector{midi::BlockGroup::DrumSetup3, midi::BlockGroup::DrumSetup4}));
  EXPECT_EQ(result.askedAgain, 2);
  EXPECT_EQ(progress_.back().planned, 206);
}

TEST_F(CaptureTest, EachPassAsksAgainForWhatIsStillMissing) {
  // Every fifth answer lost: 40 of the 204 blocks at first, then 8 of those 40, then 2 of
  // those 8, and none of the last 2.
  const struct {
    int retries;
    std::size_t missing;
  } cases[] = {{0, 40}, {1, 8}, {2, 2}, {3, 0}};
  // The count of answers runs on through the passes. Answers 1 to 204 hold 40 multiples of five,
  // 205 to 244 hold 8, 245 to 252 hold 2, and 253 and 254 none. The A/D parts and the two drum
  // set-ups begin with answers 43, 47 and 126, so no loss makes a whole group look absent.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.retries);
    FakeToneGenerator tg;
    tg.LoseEvery(5);
    const midi::CaptureResult result = Request(tg, 0, c.retries);
    EXPECT_EQ(result.missing.size(), c.missing);
    EXPECT_EQ(result.blocks, 204 - static_cast<int>(c.missing));
    // Counts blocks, not requests: a block asked for in three passes counts once, so the number
    // stays 40 however many retries there are.
    EXPECT_EQ(result.askedAgain, c.retries == 0 ? 0 : 40);
    EXPECT_EQ(result.cameAgain, c.retries == 0 ? 0 : 40 - static_cast<int>(c.missing));
    EXPECT_TRUE(std::is_sorted(result.missing.begin(), result.missing.end()));
    if (c.missing == 0) {
      EXPECT_EQ(result.messages, tg.DumpInOrder());
    }
  }
  FakeToneGenerator tg;
  tg.LoseEvery(5);
  // Runs with the default number of retries, which leaves two blocks missing, like the row for two
  // retries above. The text is compared only up to "Missing: ", without the addresses.
  EXPECT_NE(midi::CaptureSummary(Request(tg))
                .find("202 blocks received, 2 missing, 0 with a wrong checksum\n"
                      "Asked again for 40 blocks that did not come at first: 38 came.\n"
                      "Missing: "),
            std::string::npos);
}

TEST_F(CaptureTest, AMissingBlockIsReportedAndTheCaptureGoesOn) {
  FakeToneGenerator tg;
  tg.Lack(0x080230);
  // The first note of the set-up has answered, so a later gap is a missing block and does not make
  // the group absent.
  tg.Lack(0x305B00);  // the last note of drum set-up 1: the set-up is there
  const midi::CaptureResult result = Request(tg);
  EXPECT_EQ(result.blocks, 202);
  EXPECT_EQ(result.missing, (std::vector<std::uint32_t>{0x080230, 0x305B00}));
  EXPECT_EQ(midi::CaptureSummary(result),
            "202 blocks received, 2 missing, 0 with a wrong checksum\n"
            "Asked again for 2 blocks that did not come at first: none came.\n"
            "Missing: 08 02 30 and 30 5B 00.\n"
            "No answer for drum set-up 3 and drum set-up 4 (a model without them): not asked "
            "for further.");
}

// Only the first block of each group is taken away; the fake would answer for the others. The
// block count and the loop over the requests thus show that they were not asked for. Blocks of an
// absent group are not listed as missing either.
TEST_F(CaptureTest, AGroupWhoseFirstBlockDoesNotComeIsNotAskedForFurther) {
  FakeToneGenerator tg;
  tg.Lack(0x100000);  // the A/D parts
  tg.Lack(0x310D00);  // drum set-up 2
  const midi::CaptureResult result = Request(tg);
  EXPECT_TRUE(result.missing.empty());
  EXPECT_EQ(result.absentGroups,
            (std::vector{midi::BlockGroup::AdParts, midi::BlockGroup::DrumSetup2,
                         midi::BlockGroup::DrumSetup3, midi::BlockGroup::DrumSetup4}));
  // Four blocks for the two A/D parts and 79 notes of drum set-up 2 fall away.
  EXPECT_EQ(result.blocks, 204 - 4 - 79);
  for (const midi::Message& request : tg.requests()) {
    EXPECT_NE(request, midi::BulkRequest(0, 0x100030));
    EXPECT_NE(request, midi::BulkRequest(0, 0x310E00));
  }
}

TEST_F(CaptureTest, ABlockWithAWrongChecksumIsKeptAndReported) {
  FakeToneGenerator tg;
  tg.SpoilChecksum(0x020140);
  const midi::CaptureResult result = Request(tg);
  EXPECT_EQ(result.blocks, 204);
  // DumpInOrder reads the same spoiled block, so equality here means that it was kept byte for
  // byte.
  EXPECT_EQ(result.messages, tg.DumpInOrder());
  EXPECT_EQ(result.badChecksum, (std::vector<std::uint32_t>{0x020140}));
  EXPECT_NE(
      midi::CaptureSummary(result).find("204 blocks received, 0 missing, 1 with a wrong checksum\n"
                                        "Wrong checksum (kept in the file): 02 01 40."),
      std::string::npos);
}

TEST_F(CaptureTest, ALateAnswerIsKeptAndNotMissing) {
  FakeToneGenerator tg;
  // The answer for 08 00 00 is held until the next request goes out, so it arrives when the
  // capture is already waiting for another block. It must be accepted by its own address, not by
  // the request last sent.
  tg.AnswerLate(0x080000);
  const midi::CaptureResult result = Request(tg);
  EXPECT_EQ(result.blocks, 204);
  EXPECT_TRUE(result.missing.empty());
}

TEST_F(CaptureTest, RequestsCarryTheDeviceNumberAndAnotherDeviceDoesNotAnswer) {
  FakeToneGenerator tg(5);
  EXPECT_EQ(Request(tg, 5).blocks, 204);
  EXPECT_EQ(tg.requests().front(), midi::BulkRequest(5, 0));

  FakeToneGenerator other(5);
  // The fake expects 25 in the third byte and gets 20. With no answer at all the capture gives up
  // after kUnansweredRequestLimit requests instead of going through the whole plan.
  const midi::CaptureResult result = Request(other, 0);
  EXPECT_TRUE(result.noAnswer);
  EXPECT_EQ(result.blocks, 0);
  EXPECT_EQ(other.requests().size(), std::size_t{midi::kUnansweredRequestLimit});
}

TEST_F(CaptureTest, AStopEndsTheRequestsAndKeepsWhatCame) {
  FakeToneGenerator tg;
  midi::CaptureOptions options;
  options.wait = milliseconds(5);
  // Sets the stop from inside the progress report, as soon as ten blocks have come. The capture is
  // built here because the fixture's Request only records the progress.
  midi::Capture capture(tg, options, stop_, [&](const midi::CaptureProgress& p) {
    if (p.received == 10) stop_ = true;
  });
  const midi::CaptureResult result = capture.Request(tg);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.blocks, 10);
  // Leaves room for one request beyond the ten that were answered.
  EXPECT_LE(tg.requests().size(), 11u);
}

TEST_F(CaptureTest, ListeningKeepsTheUnaskedDumpAndEndsAfterASilence) {
  FakeToneGenerator tg;
  // The whole dump is queued before Listen starts, so only the silence after the last block, 20
  // milliseconds, can end the capture. That is a normal end, hence `stopped` is false.
  tg.PressDumpButton();
  midi::CaptureOptions options;
  options.silence = milliseconds(20);
  midi::Capture capture(tg, options, stop_);
  const midi::CaptureResult result = capture.Listen();
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(result.messages, tg.DumpInOrder());
  EXPECT_EQ(midi::CaptureSummary(result),
            "204 blocks received, 0 missing, 0 with a wrong checksum");
}

TEST_F(CaptureTest, ListeningWithoutAnyMessageEndsOnAStopOrAfterTheFirstWait) {
  FakeToneGenerator silent;
  midi::CaptureOptions options;
  // Limits the wait for a first message; with nothing queued, Listen returns when it has passed.
  options.firstMessage = milliseconds(30);
  EXPECT_TRUE(midi::Capture(silent, options, stop_).Listen().messages.empty());

  // Must be set before the second Listen: a `firstMessage` of 0 sets no limit, and on this one
  // thread nothing could set the stop later.
  stop_ = true;
  options.firstMessage = milliseconds(0);  // until stopped
  const midi::CaptureResult stopped = midi::Capture(silent, options, stop_).Listen();
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(midi::CaptureSummary(stopped), "0 blocks received, 0 missing, 0 with a wrong checksum");
}

}  // namespace
