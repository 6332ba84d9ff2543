/*
 * Wraps the module's C table in a C++ object. Open gets the table from the loader and a connection
 * from the module, and each later call passes that connection back through the same table. Texts
 * return through buffers on the stack and are copied into strings, so neither side frees the
 * other's memory. One Connection member serves as both message input and output, so what input()
 * and output() give lasts only as long as the MidiPorts.
 */
#include "midi/ports.h"

#include "midi/port_module_loader.h"

namespace midi {
namespace {

// Room for a text the module writes (a reason, a port name).
struct TextRoom {
  char text[PELLUM_MIDI_TEXT_SIZE] = {};
  // Points into this object, which must therefore outlive the call it is given to. The array
  // starts zeroed, so Text() gives "" when nothing was written.
  PellumMidiText Sink() { return {text, sizeof text}; }
  std::string Text() const { return text; }
};

// Runs a call of the module that gives 1 or 0 and a reason; the reason goes to `error`.
template <typename Call>
bool Outcome(Call call, std::string* error) {
  TextRoom problem;
  // On success `error` keeps whatever it held before.
  if (call(problem.Sink()) != 0) return true;
  if (error) *error = problem.Text();
  return false;
}

}  // namespace

std::unique_ptr<MidiPorts> MidiPorts::Open(const std::string& client, std::string* error) {
  std::string problem;
  const PellumMidiModule* module = LoadPortModule(&problem);
  TextRoom reason;
  PellumMidiPorts* ports =
      module != nullptr ? module->open(client.c_str(), reason.Sink()) : nullptr;
  if (ports == nullptr) {
    // Without a table the reason is the loader's; with one, `open` itself failed and wrote its
    // own.
    if (error) *error = module != nullptr ? reason.Text() : problem;
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<MidiPorts>(new MidiPorts(*module, ports));
}

MidiPorts::MidiPorts(const PellumMidiModule& module, PellumMidiPorts* ports)
    : connection_(module, ports), systemName_(module.system_name(ports)) {}

// Copying is deleted, so the connection is closed exactly once; the table stays loaded for a later
// Open.
MidiPorts::~MidiPorts() { connection_.module_.close(connection_.ports_); }

const std::string& MidiPorts::SystemName() const { return systemName_; }

std::vector<std::string> MidiPorts::Names(PellumMidiDirection direction) {
  const PellumMidiModule& module = connection_.module_;
  // The place of a name in the vector is the number that ConnectInput or ConnectOutput takes for
  // that port.
  std::vector<std::string> names(module.port_count(connection_.ports_, direction));
  for (unsigned i = 0; i < names.size(); ++i) {
    TextRoom name;
    module.port_name(connection_.ports_, direction, i, name.Sink());
    names[i] = name.Text();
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
  // Most messages fit the room kept from the one before; a larger one is taken again with room
  // for it (it stays next in the module until then).
  if (room_.size() < kReceiveRoom) room_.resize(kReceiveRoom);
  std::size_t size = module_.receive(ports_, timeout.count(), room_.data(), room_.size());
  // A size above the room means that nothing was copied. With 4096 bytes of room and a message of
  // 10000, the room grows to 10000 and the second call takes the message, with no wait since it is
  // already there.
  if (size > room_.size()) {
    room_.resize(size);
    size = module_.receive(ports_, 0, room_.data(), room_.size());
  }
  // Covers both a wait that ended with nothing and a second call that still reports more than the
  // room holds, where copying would read past its end.
  if (size == 0 || size > room_.size()) return std::nullopt;
  return Message(room_.begin(), room_.begin() + static_cast<std::ptrdiff_t>(size));
}

bool MidiPorts::Connection::Send(const Message& message, std::string* reason) {
  return Outcome(
      [&](PellumMidiText problem) {
        return module_.send(ports_, message.data(), message.size(), problem);
      },
      reason);
}

}  // namespace midi
