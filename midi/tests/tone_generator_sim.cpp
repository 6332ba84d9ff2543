// pellum-tg-sim: a tone generator on a MIDI port, for the tests. It has a memory, the model of
// the tone generator's state: what it receives for its device number (bulk dump blocks with a
// right checksum, parameter changes, System On, master volume) and every channel message
// changes it, as on the instrument. It answers each bulk dump request for a block it has with
// that block of its memory after a short delay, and sends its whole dump unasked on SIGUSR1
// (the panel's dump button). It has the blocks `pellum capture --request` asks for but drum
// set-ups 3 and 4, as a model with two drum set-ups; at the start its memory holds the bundled
// example's dump.
//
//   pellum-tg-sim --name NAME [--device N] [--delay MS] [--lack ADDR]... [--bad-checksum ADDR]...
//                 [--power-on] [--drop-every N] [--log FILE] [--ready FILE]
//
// NAME names its ports (on JACK: NAME:in, and NAME-01:out or so). ADDR is a block address as
// six hexadecimal digits (083330). --lack leaves the block out, as a smaller model would;
// --bad-checksum sends it with its checksum off by one. --power-on starts with the memory at
// its power-on values instead of the example's. --drop-every N leaves every Nth answer unsent,
// as a busy MIDI connection loses one. --log writes every message received, in hexadecimal,
// one a line. FILE is written once the ports are open. It runs until SIGTERM or SIGINT.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "midi/bulk_message.h"
#include "midi/ports.h"
#include "midi/request_plan.h"
#include "state/tone_state.h"
#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/dump_settings.h"

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<bool> dumpRequested{false};

void OnStop(int) { stopRequested = true; }
void OnDumpButton(int) { dumpRequested = true; }

struct Settings {
  std::string name;
  std::uint8_t device = 0;
  std::chrono::milliseconds delay{1};
  std::set<std::uint32_t> lacking;
  std::set<std::uint32_t> badChecksum;
  bool powerOn = false;
  int dropEvery = 0;
  std::string logFile;
  std::string readyFile;
};

bool ParseArguments(int argc, char** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--power-on") {
      settings.powerOn = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (option == "--name") {
      settings.name = value;
    } else if (option == "--device") {
      settings.device = static_cast<std::uint8_t>(std::stoi(value) & 0x0F);
    } else if (option == "--delay") {
      settings.delay = std::chrono::milliseconds(std::stoi(value));
    } else if (option == "--lack") {
      settings.lacking.insert(static_cast<std::uint32_t>(std::stoul(value, nullptr, 16)));
    } else if (option == "--bad-checksum") {
      settings.badChecksum.insert(static_cast<std::uint32_t>(std::stoul(value, nullptr, 16)));
    } else if (option == "--drop-every") {
      settings.dropEvery = std::stoi(value);
    } else if (option == "--log") {
      settings.logFile = value;
    } else if (option == "--ready") {
      settings.readyFile = value;
    } else {
      return false;
    }
  }
  return !settings.name.empty();
}

// The blocks it has, in address order: the order of its own dump.
std::vector<std::uint32_t> HeldBlocks(const Settings& settings) {
  std::vector<std::uint32_t> held;
  for (const midi::PlannedBlock& block : midi::RequestPlan()) {
    if (block.group == midi::BlockGroup::DrumSetup3 ||
        block.group == midi::BlockGroup::DrumSetup4 || settings.lacking.count(block.address)) {
      continue;
    }
    held.push_back(block.address);
  }
  return held;
}

// The memory at the start: the example's dump over the power-on values, or those alone.
state::ToneState StartingMemory(const Settings& settings) {
  state::ToneState memory;
  if (settings.powerOn) return memory;
  for (const dumpgen::Block& block : dumpgen::DumpBlocks(dumpgen::ExampleSettings())) {
    midi::Message message = {0xF0};
    const dumpgen::Bytes body = dumpgen::BulkBody(0, block.address, block.data);
    message.insert(message.end(), body.begin(), body.end());
    memory.Apply(message);
  }
  return memory;
}

// The block at `address` of the memory as the instrument sends it.
midi::Message BlockMessage(const state::ToneState& memory, std::uint32_t address,
                           const Settings& settings) {
  const std::span<const std::uint8_t> bytes = memory.Block(address);
  midi::Message message = {0xF0};
  const dumpgen::Bytes body = dumpgen::BulkBody(settings.device, address, bytes);
  message.insert(message.end(), body.begin(), body.end());
  if (settings.badChecksum.count(address) != 0) {
    std::uint8_t& checksum = message[message.size() - 2];
    checksum = static_cast<std::uint8_t>((checksum + 1) & 0x7F);
  }
  return message;
}

// The block a message asks for, when it is a request for this device.
std::optional<std::uint32_t> RequestedAddress(const midi::Message& message, std::uint8_t device) {
  if (message.size() != 8 || message[0] != 0xF0 || message[1] != 0x43 ||
      message[2] != (0x20 | device) || message[3] != 0x4C || message[7] != 0xF7) {
    return std::nullopt;
  }
  return std::uint32_t{message[4]} << 16 | std::uint32_t{message[5]} << 8 | message[6];
}

// Whether the instrument takes the message into its memory: a VQ message only for its own
// device number, a bulk dump block only whole and with a right checksum.
bool Takes(const midi::Message& message, std::uint8_t device) {
  const bool vq =
      message.size() >= 4 && message[0] == 0xF0 && message[1] == 0x43 && message[3] == 0x4C;
  if (!vq) return true;
  if ((message[2] & 0x0F) != device) return false;
  if ((message[2] & 0xF0) != 0x00) return true;
  const std::optional<midi::BulkBlockInfo> block = midi::ReadBulkBlock(message);
  return block && block->checksumOk;
}

void Log(std::ofstream& log, const midi::Message& message) {
  if (!log.is_open()) return;
  char digits[4];
  for (std::size_t i = 0; i < message.size(); ++i) {
    std::snprintf(digits, sizeof digits, i == 0 ? "%02X" : " %02X", message[i]);
    log << digits;
  }
  log << '\n' << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseArguments(argc, argv, settings)) {
    std::fprintf(stderr,
                 "Usage: pellum-tg-sim --name NAME [--device N] [--delay MS] [--lack ADDR]... "
                 "[--bad-checksum ADDR]... [--power-on] [--drop-every N] [--log FILE] "
                 "[--ready FILE]\n");
    return 2;
  }
  std::signal(SIGTERM, OnStop);
  std::signal(SIGINT, OnStop);
  std::signal(SIGUSR1, OnDumpButton);

  std::string error;
  std::unique_ptr<midi::MidiPorts> ports = midi::MidiPorts::Open(settings.name, &error);
  if (!ports || !ports->OpenOwnInput("in", &error) || !ports->OpenOwnOutput("out", &error)) {
    std::fprintf(stderr, "pellum-tg-sim: %s\n", error.c_str());
    return 3;
  }
  ports->ReceiveEveryKind();
  state::ToneState memory = StartingMemory(settings);
  const std::vector<std::uint32_t> held = HeldBlocks(settings);
  const std::set<std::uint32_t> heldSet(held.begin(), held.end());
  std::ofstream log;
  if (!settings.logFile.empty()) log.open(settings.logFile);
  if (!settings.readyFile.empty()) std::ofstream(settings.readyFile) << "ready\n";

  auto send = [&](const midi::Message& message) {
    if (!ports->output().Send(message, &error)) {
      std::fprintf(stderr, "pellum-tg-sim: cannot send: %s\n", error.c_str());
    }
  };
  int answers = 0;
  while (!stopRequested) {
    if (dumpRequested.exchange(false)) {
      // As on a MIDI cable, one block after the other, not all at once.
      for (const std::uint32_t address : held) {
        send(BlockMessage(memory, address, settings));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    const std::optional<midi::Message> message =
        ports->input().Receive(std::chrono::milliseconds(50));
    if (!message) continue;
    Log(log, *message);
    const std::optional<std::uint32_t> address = RequestedAddress(*message, settings.device);
    if (!address) {
      if (Takes(*message, settings.device)) memory.Apply(*message);
      continue;
    }
    if (heldSet.count(*address) == 0) continue;
    ++answers;
    if (settings.dropEvery > 0 && answers % settings.dropEvery == 0) continue;
    std::this_thread::sleep_for(settings.delay);
    send(BlockMessage(memory, *address, settings));
  }
  return 0;
}
