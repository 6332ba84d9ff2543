// The MIDI port module (pellum-midi.so): the ports of port_module.h on RtMidi, over the ALSA
// sequencer or a JACK server. Every entry catches what the libraries throw: nothing but a
// return value and a reason goes back to the program.
#include "midi/port_module.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Message = std::vector<unsigned char>;

void Put(PellumMidiText sink, const std::string& text) {
  if (sink.put != nullptr) sink.put(sink.target, text.data(), text.size());
}

// The libraries' own complaints go nowhere: each failure reaches the user as one message.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void QuietJack(const char*) {}

// Why the ALSA sequencer cannot be used, or "".
std::string AlsaRefusal() {
  snd_lib_error_set_handler(QuietAlsa);
  snd_seq_t* sequencer = nullptr;
  const int status = snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, 0);
  if (status < 0) {
    return std::string("the ALSA sequencer cannot be opened (") + snd_strerror(status) + ")";
  }
  snd_seq_close(sequencer);
  return "";
}

// Why no JACK server can be used, or "". A server that is busy may not answer the first
// time; one that is not there says so at once.
std::string JackRefusal() {
  jack_set_error_function(QuietJack);
  jack_set_info_function(QuietJack);
  jack_status_t status{};
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    jack_client_t* client = jack_client_open("pellum-probe", JackNoStartServer, &status);
    if (client != nullptr) {
      jack_client_close(client);
      return "";
    }
  }
  if ((status & JackServerFailed) != 0) return "no JACK server is running";
  return "the JACK server refuses connections (status " + std::to_string(int{status}) + ")";
}

constexpr std::chrono::seconds kCloseTimeout{2};

// How long a JACK process callback that was under way when its port closed is given to end:
// many cycles of any server's period.
constexpr std::chrono::milliseconds kCallbackEnds{100};

// A new connection takes effect with the server's next cycle or so: what is sent before may
// be lost, so the first request waits this long.
constexpr std::chrono::milliseconds kConnectionSettles{50};

constexpr const char* kAdvice =
    "On a desktop, load the ALSA sequencer (sudo modprobe snd-seq) or start a JACK server, "
    "connect the tone generator, and try again";

// Errors RtMidi reports while a call runs; read right after the call.
struct ErrorRecord {
  std::string text;
  bool failed = false;
  void Clear() {
    text.clear();
    failed = false;
  }
};

void RecordError(RtMidiError::Type type, const std::string& text, void* user) {
  auto* record = static_cast<ErrorRecord*>(user);
  if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
  record->text = text;
  record->failed = true;
}

// Messages from RtMidi's own thread, waiting for the program's.
class MessageQueue {
 public:
  void Push(Message message) {
    {
      std::lock_guard lock(mutex_);
      messages_.push_back(std::move(message));
    }
    arrived_.notify_one();
  }

  bool Receive(std::chrono::milliseconds timeout, Message& message) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, timeout, [&] { return !messages_.empty(); })) return false;
    message = std::move(messages_.front());
    messages_.pop_front();
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Message> messages_;
};

// What comes to the input and is kept for Receive: System Exclusive messages, or every kind.
struct Inbox {
  MessageQueue queue;
  std::atomic<bool> everyKind{false};
};

void OnMessage(double, std::vector<unsigned char>* message, void* user) {
  auto* inbox = static_cast<Inbox*>(user);
  if (message == nullptr || message->empty()) return;
  if (message->front() != 0xF0 && !inbox->everyKind.load()) return;
  inbox->queue.Push(Message(message->begin(), message->end()));
}

}  // namespace

struct PellumMidiPorts {
  PellumMidiPorts(RtMidi::Api api, const char* systemName, const std::string& client)
      : systemName(systemName), in(api, client), out(api, client) {
    in.setErrorCallback(RecordError, &errors);
    out.setErrorCallback(RecordError, &errors);
    in.ignoreTypes(false, true, true);  // System Exclusive through, timing and sensing not
    in.setCallback(OnMessage, &inbox);
  }

  RtMidi& Side(PellumMidiDirection direction) {
    if (direction == PELLUM_MIDI_INPUT) return in;
    return out;
  }

  // RtMidi's JACK output frees the buffer its process callback reads before it closes its JACK
  // client. Its port is closed first here, after which every callback the server starts returns
  // at once; one already under way is given time to end before the buffer goes (a callback
  // found reading freed memory was a crash at the end of a capture on a loaded machine).
  ~PellumMidiPorts() {
    if (out.getCurrentApi() != RtMidi::UNIX_JACK) return;
    try {
      out.closePort();
    } catch (const std::exception&) {
      // Closed or not, the output is destroyed as it is.
    }
    std::this_thread::sleep_for(kCallbackEnds);
  }
  PellumMidiPorts(const PellumMidiPorts&) = delete;
  PellumMidiPorts& operator=(const PellumMidiPorts&) = delete;

  // Runs `call` and tells whether it went without an error; the reason is in `errors.text`.
  template <typename Call>
  bool Try(Call call) {
    errors.Clear();
    try {
      call();
    } catch (const RtMidiError& failure) {
      errors.failed = true;
      errors.text = failure.getMessage();
    } catch (const std::exception& failure) {
      errors.failed = true;
      errors.text = failure.what();
    }
    return !errors.failed;
  }

  // The name of a port, or "" when there is none of that number.
  std::string NameOf(PellumMidiDirection direction, unsigned index) {
    try {
      return Side(direction).getPortName(index);
    } catch (const std::exception&) {
      return "";
    }
  }

  const char* systemName;
  ErrorRecord errors;
  Inbox inbox;
  RtMidiIn in;
  RtMidiOut out;
};

namespace {

PellumMidiPorts* Open(RtMidi::Api api, const char* systemName, const std::string& client,
                      PellumMidiText error) {
  try {
    return new PellumMidiPorts(api, systemName, client);
  } catch (const RtMidiError& failure) {
    Put(error, std::string("cannot open the ") + systemName + " MIDI system (" +
                   failure.getMessage() + "). " + kAdvice);
  } catch (const std::exception& failure) {
    Put(error,
        std::string("cannot open the ") + systemName + " MIDI system (" + failure.what() + ")");
  }
  return nullptr;
}

PellumMidiPorts* OpenPorts(const char* client, PellumMidiText error) {
  try {
    const char* chosen = std::getenv(PELLUM_MIDI_SYSTEM_VARIABLE);
    const std::string wanted = chosen ? chosen : "";
    if (!wanted.empty() && wanted != "alsa" && wanted != "jack") {
      Put(error, std::string(PELLUM_MIDI_SYSTEM_VARIABLE) + " is '" + wanted +
                     "'; it can be alsa or jack");
      return nullptr;
    }
    std::string alsa;
    if (wanted != "jack") {
      alsa = AlsaRefusal();
      if (alsa.empty()) return Open(RtMidi::LINUX_ALSA, "ALSA", client, error);
      if (wanted == "alsa") {
        Put(error, "no MIDI system: " + alsa + ". " + kAdvice);
        return nullptr;
      }
    }
    const std::string jack = JackRefusal();
    if (jack.empty()) return Open(RtMidi::UNIX_JACK, "JACK", client, error);
    if (wanted == "jack") {
      Put(error, "no MIDI system: " + jack + ". " + kAdvice);
    } else {
      Put(error, "no MIDI system can be reached: " + alsa + " and " + jack + ". " + kAdvice);
    }
  } catch (const std::exception& failure) {
    Put(error, std::string("cannot open the MIDI system (") + failure.what() + ")");
  }
  return nullptr;
}

void ClosePorts(PellumMidiPorts* ports) {
  if (ports == nullptr) return;
  // Closing a JACK client can hang in libjack when another client of the server closes at the
  // same moment. The ports are closed on a thread of their own, given up after a while: the
  // server drops the client when the process ends.
  try {
    auto closing = std::make_shared<std::promise<void>>();
    std::future<void> closed = closing->get_future();
    std::thread closer([owned = std::unique_ptr<PellumMidiPorts>(ports), closing]() mutable {
      owned.reset();
      closing->set_value();
    });
    if (closed.wait_for(kCloseTimeout) == std::future_status::ready) {
      closer.join();
    } else {
      closer.detach();
    }
  } catch (const std::exception&) {
    // No thread could be started: the ports stay open until the process ends.
  }
}

const char* SystemName(const PellumMidiPorts* ports) { return ports->systemName; }

unsigned PortCount(PellumMidiPorts* ports, PellumMidiDirection direction) {
  try {
    return ports->Side(direction).getPortCount();
  } catch (const std::exception&) {
    return 0;
  }
}

void PortName(PellumMidiPorts* ports, PellumMidiDirection direction, unsigned index,
              PellumMidiText name) {
  try {
    Put(name, ports->NameOf(direction, index));
  } catch (const std::exception&) {
    // The name could not be copied: the caller keeps an empty one.
  }
}

const char* DirectionWord(PellumMidiDirection direction) {
  return direction == PELLUM_MIDI_INPUT ? "input" : "output";
}

int Connect(PellumMidiPorts* ports, PellumMidiDirection direction, unsigned index,
            PellumMidiText error) {
  try {
    const bool input = direction == PELLUM_MIDI_INPUT;
    RtMidi& side = ports->Side(direction);
    if (!ports->Try([&] { side.openPort(index, input ? "dump in" : "requests out"); })) {
      Put(error, std::string("cannot open the MIDI ") + DirectionWord(direction) + " port " +
                     ports->NameOf(direction, index) + " (" + ports->errors.text + ")");
      return 0;
    }
    std::this_thread::sleep_for(kConnectionSettles);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

int OpenOwn(PellumMidiPorts* ports, PellumMidiDirection direction, const char* name,
            PellumMidiText error) {
  try {
    RtMidi& side = ports->Side(direction);
    if (ports->Try([&] { side.openVirtualPort(name); })) return 1;
    Put(error, std::string("cannot open a MIDI ") + DirectionWord(direction) + " port " + name +
                   " (" + ports->errors.text + ")");
  } catch (const std::exception&) {
  }
  return 0;
}

int Receive(PellumMidiPorts* ports, long long timeoutMs, PellumMidiBytes message) {
  try {
    Message received;
    if (!ports->inbox.queue.Receive(std::chrono::milliseconds(timeoutMs), received)) return 0;
    if (message.put != nullptr) message.put(message.target, received.data(), received.size());
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

int Send(PellumMidiPorts* ports, const unsigned char* bytes, std::size_t size,
         PellumMidiText error) {
  try {
    if (ports->Try([&] {
          const Message message(bytes, bytes + size);
          ports->out.sendMessage(&message);
        })) {
      return 1;
    }
    Put(error, ports->errors.text);
  } catch (const std::exception&) {
  }
  return 0;
}

void ReceiveEveryKind(PellumMidiPorts* ports) { ports->inbox.everyKind = true; }

constexpr PellumMidiModule kModule = {
    PELLUM_MIDI_MODULE_INTERFACE,
    OpenPorts,
    ClosePorts,
    SystemName,
    PortCount,
    PortName,
    Connect,
    OpenOwn,
    Receive,
    Send,
    ReceiveEveryKind,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PellumMidiModule* pellum_midi_module() {
  return &kModule;
}
