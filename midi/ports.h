// The MIDI ports of the system: the ALSA sequencer on a desktop, or a JACK server. Lists the
// ports, connects to one input and one output, and opens ports of its own for others to
// connect to (the tests' simulated tone generator does that). The work is done by the MIDI
// port module (port_module.h), opened with the first Open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "midi/capture.h"
#include "midi/port_module.h"

namespace midi {

// The environment variable that chooses the MIDI system: "alsa" or "jack".
inline constexpr const char* kSystemVariable = PELLUM_MIDI_SYSTEM_VARIABLE;

class MidiPorts {
 public:
  // Opens the MIDI system: the one $PELLUM_MIDI_SYSTEM names when it is set, else the ALSA
  // sequencer when it can be opened, else a running JACK server (none is started). `client`
  // names this program there. Null and the reason, with what to do, when none can be reached
  // or when the MIDI port module is missing.
  static std::unique_ptr<MidiPorts> Open(const std::string& client, std::string* error);

  MidiPorts(const MidiPorts&) = delete;
  MidiPorts& operator=(const MidiPorts&) = delete;
  ~MidiPorts();

  // "ALSA" or "JACK".
  const std::string& SystemName() const;

  // The ports others offer, by their names on the system, in the order their numbers follow:
  // those this program can receive from, and those it can send to.
  std::vector<std::string> InputPorts();
  std::vector<std::string> OutputPorts();

  // Connects to the port of that number, once; false and the reason when that fails.
  bool ConnectInput(unsigned index, std::string* error);
  bool ConnectOutput(unsigned index, std::string* error);
  // Opens a port of this program's own under `name`, which others connect to.
  bool OpenOwnInput(const std::string& name, std::string* error);
  bool OpenOwnOutput(const std::string& name, std::string* error);

  // System Exclusive messages from the connected or own input (other messages are dropped
  // unless ReceiveEveryKind was called), and the connected or own output (any MIDI message can
  // be sent).
  MessageInput& input();
  MessageOutput& output();
  // From now on the input gives every message, channel messages too (a device that follows
  // what it is sent wants them); timing clock and active sensing are still dropped.
  void ReceiveEveryKind();

 private:
  class Connection final : public MessageInput, public MessageOutput {
   public:
    Connection(const PellumMidiModule& module, PellumMidiPorts* ports)
        : module_(module), ports_(ports) {}
    std::optional<Message> Receive(std::chrono::milliseconds timeout) override;
    bool Send(const Message& message, std::string* reason) override;

   private:
    friend class MidiPorts;
    static constexpr std::size_t kReceiveRoom = 4096;
    const PellumMidiModule& module_;
    PellumMidiPorts* ports_;
    std::vector<std::uint8_t> room_;  // where the module copies a message received
  };

  MidiPorts(const PellumMidiModule& module, PellumMidiPorts* ports);
  std::vector<std::string> Names(PellumMidiDirection direction);

  Connection connection_;
  std::string systemName_;
};

}  // namespace midi
