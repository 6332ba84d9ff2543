/*
 * Wraps the MIDI port module, a C table of functions, in C++ objects. Open loads the table, has
 * the module open its ports and gives both to a MidiPorts, whose Connection carries table and
 * handle for the calls that follow. Texts and received bytes come back through callbacks that fill
 * a string or Message of the caller, and a call that fails becomes false with a reason. The handle
 * is closed with the MidiPorts, so what input() and output() return must not be used after it is
 * gone.
 */
#include "midi/ports.h"

#include "midi/port_module_loader.h"

namespace midi {
namespace {

// The lambda captures nothing, so it can serve as a plain C function pointer; the string travels
// as the untyped target. The string must live as long as the module may call back. A second call
// replaces the text, it does not append.
PellumMidiText TextInto(std::string* text) {
  return {[](void* target, const char* bytes, std::size_t size) {
            static_cast<std::string*>(target)->assign(bytes, size);
          },
          text};
}

PellumMidiBytes BytesInto(Message* message) {
  return {[](void* target, const unsigned char* bytes, std::size_t size) {
            static_cast<Message*>(target)->assign(bytes, bytes + size);
          },
          message};
}

// Runs a call of the module that gives 1 or 0 and a reason; the reason goes to `error`.
template <typename Call>
bool Outcome(Call call, std::string* error) {
  // Collected here first, so that a caller may pass null for `error`, and an `error` that is given
  // stays untouched on success.
  std::string problem;
  if (call(TextInto(&problem)) != 0) return true;
  if (error) *error = problem;
  return false;
}

}  // namespace

std::unique_ptr<MidiPorts> MidiPorts::Open(const std::string& client, std::string* error) {
  std::string problem;
  const PellumMidiModule* module = LoadPortModule(&problem);
  // `problem` serves both steps: the loader's reason when there is no module, the module's own
  // when its open fails.
  PellumMidiPorts* ports =
      module != nullptr ? module->open(client.c_str(), TextInto(&problem)) : nullptr;
  if (ports == nullptr) {
    if (error) *error = problem;
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<MidiPorts>(new MidiPorts(*module, ports));
}

MidiPorts::MidiPorts(const PellumMidiModule& module, PellumMidiPorts* ports)
    : connection_(module, ports), systemName_(module.system_name(ports)) {}

MidiPorts::~MidiPorts() { connection_.module_.close(connection_.ports_); }

const std::string& MidiPorts::SystemName() const { return systemName_; }

std::vector<std::string> MidiPorts::Names(PellumMidiDirection direction) {
  const PellumMidiModule& module = connection_.module_;
  // Sized before the names are asked for, so a port whose name the module does not give keeps its
  // place as "". The position in the list is the number ConnectInput and ConnectOutput take.
  std::vector<std::string> names(module.port_count(connection_.ports_, direction));
  for (unsigned i = 0; i < names.size(); ++i) {
    module.port_name(connection_.ports_, direction, i, TextInto(&names[i]));
  }
  return names;
}

std::vector<std::string> MidiPorts::InputPorts() { return Names(PELLUM_MIDI_INPUT); }
std::vector<std::string> MidiPorts::OutputPorts() { return Names(PELLUM_MIDI_OUTPUT); }

bool MidiPorts::ConnectInput(unsigned index, std::string* error) {
  return Outcome(
      [&](PellumMidiText problem) {
        return connection_.module_.connect(connection_.ports_, PELLUM_MIDI_INPUT, index, problem);
      },
      error);
}

bool MidiPorts::ConnectOutput(unsigned index, std::string* error) {
  return Outcome(
      [&](PellumMidiText problem) {
        return connection_.module_.connect(connection_.ports_, PELLUM_MIDI_OUTPUT, index, problem);
      },
      error);
}

bool MidiPorts::OpenOwnInput(const std::string& name, std::string* error) {
  return Outcome(
      [&](PellumMidiText problem) {
        return connection_.module_.open_own(connection_.ports_, PELLUM_MIDI_INPUT, name.c_str(),
                                            problem);
      },
      error);
}

bool MidiPorts::OpenOwnOutput(const std::string& name, std::string* error) {
  return Outcome(
      [&](PellumMidiText problem) {
        return connection_.module_.open_own(connection_.ports_, PELLUM_MIDI_OUTPUT, name.c_str(),
                                            problem);
      },
      error);
}

MessageInput& MidiPorts::input() { return connection_; }
void MidiPorts::ReceiveEveryKind() { connection_.module_.receive_every_kind(connection_.ports_); }
MessageOutput& MidiPorts::output() { return connection_; }

std::optional<Message> MidiPorts::Connection::Receive(std::chrono::milliseconds timeout) {
  Message message;
  // A result of 0 means that no message was given; the empty Message is then dropped.
  if (module_.receive(ports_, timeout.count(), BytesInto(&message)) == 0) return std::nullopt;
  return message;
}

bool MidiPorts::Connection::Send(const Message& message, std::string* reason) {
  return Outcome(
      [&](PellumMidiText problem) {
        return module_.send(ports_, message.data(), message.size(), problem);
      },
      reason);
}

}  // namespace midi
