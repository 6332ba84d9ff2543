// pellum-tg-sim: a tone generator on a MIDI port, for the tests. It holds the bundled
// example's dump, answers each bulk dump request for a block it holds with that block after a
// short delay, ignores every other message, and sends its whole dump unasked on SIGUSR1 (the
// panel's dump button).
//
//   pellum-tg-sim --name NAME [--device N] [--delay MS] [--lack ADDR]... [--bad-checksum ADDR]...
//                 [--ready FILE]
//
// NAME names its ports (on JACK: NAME:in, and NAME-01:out or so). ADDR is a block address as
// six hexadecimal digits (083330). --lack leaves the block out, as a smaller model would;
// --bad-checksum sends it with its checksum off by one. FILE is written once the ports are
// open. It runs until SIGTERM or SIGINT.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "midi/bulk_message.h"
#include "midi/ports.h"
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
  std::string readyFile;
};

bool ParseArguments(int argc, char** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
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
    } else if (option == "--ready") {
      settings.readyFile = value;
    } else {
      return false;
    }
  }
  return !settings.name.empty();
}

// The dump as the instrument sends it: one message per block, in its own order.
std::vector<std::pair<std::uint32_t, midi::Message>> DumpMessages(const Settings& settings) {
  dumpgen::DumpSettings example = dumpgen::ExampleSettings();
  example.device = settings.device;
  std::vector<std::pair<std::uint32_t, midi::Message>> messages;
  for (const dumpgen::Block& block : dumpgen::DumpBlocks(example)) {
    if (settings.lacking.count(block.address) != 0) continue;
    midi::Message message = {0xF0};
    const dumpgen::Bytes body = dumpgen::BulkBody(settings.device, block.address, block.data);
    message.insert(message.end(), body.begin(), body.end());
    if (settings.badChecksum.count(block.address) != 0) {
      std::uint8_t& checksum = message[message.size() - 2];
      checksum = static_cast<std::uint8_t>((checksum + 1) & 0x7F);
    }
    messages.emplace_back(block.address, std::move(message));
  }
  return messages;
}

// The block a message asks for, when it is a request for this device.
std::optional<std::uint32_t> RequestedAddress(const midi::Message& message, std::uint8_t device) {
  if (message.size() != 8 || message[0] != 0xF0 || message[1] != 0x43 ||
      message[2] != (0x20 | device) || message[3] != 0x4C || message[7] != 0xF7) {
    return std::nullopt;
  }
  return std::uint32_t{message[4]} << 16 | std::uint32_t{message[5]} << 8 | message[6];
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseArguments(argc, argv, settings)) {
    std::fprintf(stderr,
                 "Usage: pellum-tg-sim --name NAME [--device N] [--delay MS] [--lack ADDR]... "
                 "[--bad-checksum ADDR]... [--ready FILE]\n");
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
  const auto dump = DumpMessages(settings);
  std::map<std::uint32_t, const midi::Message*> byAddress;
  for (const auto& [address, message] : dump) byAddress[address] = &message;
  if (!settings.readyFile.empty()) std::ofstream(settings.readyFile) << "ready\n";

  auto send = [&](const midi::Message& message) {
    if (!ports->output().Send(message, &error)) {
      std::fprintf(stderr, "pellum-tg-sim: cannot send: %s\n", error.c_str());
    }
  };
  while (!stopRequested) {
    if (dumpRequested.exchange(false)) {
      // As on a MIDI cable, one block after the other, not all at once.
      for (const auto& entry : dump) {
        send(entry.second);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    const std::optional<midi::Message> message =
        ports->input().Receive(std::chrono::milliseconds(50));
    if (!message) continue;
    const std::optional<std::uint32_t> address = RequestedAddress(*message, settings.device);
    if (!address) continue;
    const auto block = byAddress.find(*address);
    if (block == byAddress.end()) continue;
    std::this_thread::sleep_for(settings.delay);
    send(*block->second);
  }
  return 0;
}
