// The MIDI port module (pellum-midi.so): the ports of port_module.h on RtMidi, over the ALSA
// sequencer or a JACK server. Every entry is noexcept and catches whatever is thrown under it,
// the input callback on RtMidi's thread too: nothing but a return value and a reason, copied
// into the caller's storage, goes back to the program.
#include "midi/port_module.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Message = std::vector<unsigned char>;

// Copies the pieces one after the other into the caller's storage, cut to its size. Asks for
// no memory, so that it can give the reason of any failure, running out of memory too.
void PutPieces(PellumMidiText sink, std::initializer_list<const char*> pieces) noexcept {
  if (sink.text == nullptr || sink.capacity == 0) return;
  std::size_t used = 0;
  for (const char* piece : pieces) {
    if (piece == nullptr) continue;
    const std::size_t size = std::min(std::strlen(piece), sink.capacity - 1 - used);
    std::memcpy(sink.text + used, piece, size);
    used += size;
  }
  sink.text[used] = '\0';
}

void Put(PellumMidiText sink, const std::string& text) noexcept { PutPieces(sink, {text.c_str()}); }

// The reason of a failure the entry did not expect, without asking for memory: the library's
// own words for an exception of the standard library, a fixed text for anything else.
void PutUnexpected(PellumMidiText sink, const char* doing) noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    PutPieces(sink, {doing, ": out of memory"});
  } catch (const std::exception& failure) {
    PutPieces(sink, {doing, " (", failure.what(), ")"});
  } catch (...) {
    PutPieces(sink, {doing, ": an unexpected failure in the MIDI port module"});
  }
}

#ifdef PELLUM_MIDI_MODULE_SEAMS
// The tests' seam: an exception armed for one place of the module, thrown once when the place
// is reached. Built only into the tests' copy of the module.
std::mutex seamMutex;
std::string seamPlace;
int seamKind = 0;

void Seam(const char* place) {
  int kind = 0;
  {
    const std::lock_guard lock(seamMutex);
    if (seamPlace != place) return;
    kind = seamKind;
    seamPlace.clear();
  }
  switch (kind) {
    case 1:
      throw std::runtime_error("injected at " + std::string(place));
    case 2:
      throw std::bad_alloc();
    default:
      throw kind;  // not an exception of the standard library
  }
}
#else
inline void Seam(const char*) {}
#endif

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

void RecordError(RtMidiError::Type type, const std::string& text, void* user) noexcept {
  auto* record = static_cast<ErrorRecord*>(user);
  if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
  record->failed = true;
  try {
    record->text = text;
  } catch (...) {
    record->text.clear();  // the failure stands, without RtMidi's words for it
  }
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

  // The size of the next message, 0 when none came in time; the message is copied into
  // `bytes` and taken when it fits in `capacity`, else it stays next.
  std::size_t Receive(std::chrono::milliseconds timeout, unsigned char* bytes,
                      std::size_t capacity) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, timeout, [&] { return !messages_.empty(); })) return 0;
    const Message& next = messages_.front();
    const std::size_t size = next.size();
    if (size <= capacity && bytes != nullptr) {
      std::memcpy(bytes, next.data(), size);
      messages_.pop_front();
    }
    return size;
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

// On RtMidi's thread, where nothing may escape: a message that cannot be kept (no memory for
// it) is lost, as on a busy cable, and the capture finds its block missing.
void OnMessage(double, std::vector<unsigned char>* message, void* user) noexcept {
  try {
    Seam("callback");
    auto* inbox = static_cast<Inbox*>(user);
    if (message == nullptr || message->empty()) return;
    if (message->front() != 0xF0 && !inbox->everyKind.load()) return;
    inbox->queue.Push(Message(message->begin(), message->end()));
  } catch (...) {
  }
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
    } catch (...) {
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
    return !errors.failed;  // anything else goes on to the entry's own catch
  }

  // The name of a port, or "" when there is none of that number.
  std::string NameOf(PellumMidiDirection direction, unsigned index) {
    try {
      return Side(direction).getPortName(index);
    } catch (const RtMidiError&) {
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
    PutPieces(error, {"cannot open the ", systemName, " MIDI system (", failure.what(), ")"});
  }
  return nullptr;
}

PellumMidiPorts* OpenPorts(const char* client, PellumMidiText error) noexcept {
  try {
    Seam("open");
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
  } catch (...) {
    PutUnexpected(error, "cannot open the MIDI system");
  }
  return nullptr;
}

// Closers still at work, those given up on too. The process must not end under them: its end
// takes down the libraries they are in (a closer still inside libjack crashed the program at
// its end), so the end waits for them a while longer.
std::atomic<int> closersAtWork{0};
constexpr std::chrono::seconds kEndWaitsForClosers{5};

void WaitForClosers() noexcept {
  const auto deadline = std::chrono::steady_clock::now() + kEndWaitsForClosers;
  while (closersAtWork.load() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void ClosePorts(PellumMidiPorts* ports) noexcept {
  if (ports == nullptr) return;
  // Closing a JACK client can hang in libjack when another client of the server closes at the
  // same moment. The ports are closed on a thread of their own, given up after a while: the
  // server drops the client when the process ends.
  try {
    Seam("close");
    static const bool endWaits = std::atexit(WaitForClosers) == 0;
    (void)endWaits;
    auto closing = std::make_shared<std::promise<void>>();
    std::future<void> closed = closing->get_future();
    ++closersAtWork;
    std::thread closer;
    try {
      closer = std::thread([ports, closing]() noexcept {
        delete ports;  // nothing escapes a destructor
        closing->set_value();
        --closersAtWork;
      });
    } catch (...) {
      --closersAtWork;
      throw;
    }
    if (closed.wait_for(kCloseTimeout) == std::future_status::ready) {
      closer.join();
    } else {
      closer.detach();
    }
  } catch (...) {
    // No thread could be started: the ports stay open until the process ends.
  }
}

const char* SystemName(const PellumMidiPorts* ports) noexcept { return ports->systemName; }

unsigned PortCount(PellumMidiPorts* ports, PellumMidiDirection direction) noexcept {
  try {
    Seam("port_count");
    return ports->Side(direction).getPortCount();
  } catch (...) {
    return 0;
  }
}

void PortName(PellumMidiPorts* ports, PellumMidiDirection direction, unsigned index,
              PellumMidiText name) noexcept {
  PutPieces(name, {""});
  try {
    Seam("port_name");
    Put(name, ports->NameOf(direction, index));
  } catch (...) {
    // The name could not be had: the caller keeps an empty one.
  }
}

const char* DirectionWord(PellumMidiDirection direction) {
  return direction == PELLUM_MIDI_INPUT ? "input" : "output";
}

int Connect(PellumMidiPorts* ports, PellumMidiDirection direction, unsigned index,
            PellumMidiText error) noexcept {
  try {
    Seam("connect");
    const bool input = direction == PELLUM_MIDI_INPUT;
    RtMidi& side = ports->Side(direction);
    if (!ports->Try([&] { side.openPort(index, input ? "dump in" : "requests out"); })) {
      Put(error, std::string("cannot open the MIDI ") + DirectionWord(direction) + " port " +
                     ports->NameOf(direction, index) + " (" + ports->errors.text + ")");
      return 0;
    }
    std::this_thread::sleep_for(kConnectionSettles);
    return 1;
  } catch (...) {
    PutUnexpected(error, direction == PELLUM_MIDI_INPUT ? "cannot open the MIDI input port"
                                                        : "cannot open the MIDI output port");
    return 0;
  }
}

int OpenOwn(PellumMidiPorts* ports, PellumMidiDirection direction, const char* name,
            PellumMidiText error) noexcept {
  try {
    Seam("open_own");
    RtMidi& side = ports->Side(direction);
    if (ports->Try([&] { side.openVirtualPort(name); })) return 1;
    Put(error, std::string("cannot open a MIDI ") + DirectionWord(direction) + " port " + name +
                   " (" + ports->errors.text + ")");
  } catch (...) {
    PutUnexpected(error, direction == PELLUM_MIDI_INPUT ? "cannot open a MIDI input port"
                                                        : "cannot open a MIDI output port");
  }
  return 0;
}

std::size_t Receive(PellumMidiPorts* ports, long long timeoutMs, unsigned char* bytes,
                    std::size_t capacity) noexcept {
  try {
    Seam("receive");
    return ports->inbox.queue.Receive(std::chrono::milliseconds(timeoutMs), bytes, capacity);
  } catch (...) {
    return 0;
  }
}

int Send(PellumMidiPorts* ports, const unsigned char* bytes, std::size_t size,
         PellumMidiText error) noexcept {
  try {
    Seam("send");
    if (ports->Try([&] {
          const Message message(bytes, bytes + size);
          ports->out.sendMessage(&message);
        })) {
      return 1;
    }
    Put(error, ports->errors.text);
  } catch (...) {
    PutUnexpected(error, "the message could not be sent");
  }
  return 0;
}

void ReceiveEveryKind(PellumMidiPorts* ports) noexcept { ports->inbox.everyKind = true; }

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

#ifdef PELLUM_MIDI_MODULE_SEAMS
// The tests' copy of the module: arms an exception for `place` (an entry's name, or "callback"
// for the input callback): 1 a std::runtime_error, 2 a std::bad_alloc, anything else that
// number thrown as an int.
extern "C" __attribute__((visibility("default"))) void pellum_midi_module_seam(const char* place,
                                                                               int kind) {
  const std::lock_guard lock(seamMutex);
  seamPlace = place;
  seamKind = kind;
}

// Hands `bytes` to the input callback as RtMidi's thread would, for a queue of its own; gives
// how many messages the queue then holds.
extern "C" __attribute__((visibility("default"))) int pellum_midi_module_seam_deliver(
    const unsigned char* bytes, size_t size) {
  Inbox inbox;
  std::vector<unsigned char> message(bytes, bytes + size);
  OnMessage(0.0, &message, &inbox);
  int held = 0;
  unsigned char taken[1024];
  while (inbox.queue.Receive(std::chrono::milliseconds(0), taken, sizeof taken) > 0) ++held;
  return held;
}
#endif
