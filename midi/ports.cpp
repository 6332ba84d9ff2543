#include "midi/ports.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace midi {
namespace {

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

// Messages from RtMidi's own thread, waiting for the capture's.
class MessageQueue : public MessageInput {
 public:
  void Push(Message message) {
    {
      std::lock_guard lock(mutex_);
      messages_.push_back(std::move(message));
    }
    arrived_.notify_one();
  }

  std::optional<Message> Receive(std::chrono::milliseconds timeout) override {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, timeout, [&] { return !messages_.empty(); })) return std::nullopt;
    Message message = std::move(messages_.front());
    messages_.pop_front();
    return message;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Message> messages_;
};

void OnMessage(double, std::vector<unsigned char>* message, void* user) {
  if (message == nullptr || message->empty() || message->front() != 0xF0) return;
  static_cast<MessageQueue*>(user)->Push(Message(message->begin(), message->end()));
}

}  // namespace

class MidiPorts::Impl : public MessageOutput {
 public:
  Impl(RtMidi::Api api, std::string systemName, const std::string& client)
      : systemName_(std::move(systemName)), in_(api, client), out_(api, client) {
    in_.setErrorCallback(RecordError, &errors_);
    out_.setErrorCallback(RecordError, &errors_);
    in_.ignoreTypes(false, true, true);  // System Exclusive through, timing and sensing not
    in_.setCallback(OnMessage, &queue_);
  }

  std::vector<std::string> Names(RtMidi& ports) {
    std::vector<std::string> names;
    const unsigned count = ports.getPortCount();
    for (unsigned i = 0; i < count; ++i) names.push_back(ports.getPortName(i));
    return names;
  }

  // Runs `open` and tells whether RtMidi reported an error meanwhile.
  template <typename Open>
  bool Try(Open open, const std::string& what, std::string* error) {
    errors_.Clear();
    try {
      open();
    } catch (const RtMidiError& failure) {
      errors_.failed = true;
      errors_.text = failure.getMessage();
    }
    if (!errors_.failed) return true;
    if (error) *error = "cannot open " + what + " (" + errors_.text + ")";
    return false;
  }

  bool Send(const Message& message, std::string* reason) override {
    errors_.Clear();
    try {
      out_.sendMessage(&message);
    } catch (const RtMidiError& failure) {
      errors_.failed = true;
      errors_.text = failure.getMessage();
    }
    if (errors_.failed && reason) *reason = errors_.text;
    return !errors_.failed;
  }

  std::string systemName_;
  ErrorRecord errors_;
  MessageQueue queue_;
  RtMidiIn in_;
  RtMidiOut out_;
};

std::unique_ptr<MidiPorts> MidiPorts::Open(const std::string& client, std::string* error) {
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return nullptr;
  };
  const char* chosen = std::getenv(kSystemVariable);
  const std::string wanted = chosen ? chosen : "";
  if (!wanted.empty() && wanted != "alsa" && wanted != "jack") {
    return fail(std::string(kSystemVariable) + " is '" + wanted + "'; it can be alsa or jack");
  }

  std::string alsa;
  if (wanted != "jack") {
    alsa = AlsaRefusal();
    if (alsa.empty()) {
      return std::unique_ptr<MidiPorts>(
          new MidiPorts(std::make_unique<Impl>(RtMidi::LINUX_ALSA, "ALSA", client)));
    }
    if (wanted == "alsa") return fail("no MIDI system: " + alsa + ". " + kAdvice);
  }
  const std::string jack = JackRefusal();
  if (jack.empty()) {
    return std::unique_ptr<MidiPorts>(
        new MidiPorts(std::make_unique<Impl>(RtMidi::UNIX_JACK, "JACK", client)));
  }
  if (wanted == "jack") return fail("no MIDI system: " + jack + ". " + kAdvice);
  return fail("no MIDI system can be reached: " + alsa + " and " + jack + ". " + kAdvice);
}

MidiPorts::MidiPorts(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MidiPorts::~MidiPorts() {
  // Closing a JACK client can hang in libjack when another client of the server closes at the
  // same moment. The ports are closed on a thread of their own, given up after a while: the
  // server drops the client when the process ends.
  auto closing = std::make_shared<std::promise<void>>();
  std::future<void> closed = closing->get_future();
  std::thread closer([impl = std::shared_ptr<Impl>(std::move(impl_)), closing]() mutable {
    impl.reset();
    closing->set_value();
  });
  if (closed.wait_for(kCloseTimeout) == std::future_status::ready) {
    closer.join();
  } else {
    closer.detach();
  }
}

const std::string& MidiPorts::SystemName() const { return impl_->systemName_; }

std::vector<std::string> MidiPorts::InputPorts() { return impl_->Names(impl_->in_); }
std::vector<std::string> MidiPorts::OutputPorts() { return impl_->Names(impl_->out_); }

// A new connection takes effect with the server's next cycle or so: what is sent before may
// be lost, so the first request waits this long.
constexpr std::chrono::milliseconds kConnectionSettles{50};

bool MidiPorts::ConnectInput(unsigned index, std::string* error) {
  if (!impl_->Try([&] { impl_->in_.openPort(index, "dump in"); },
                  "the MIDI input port " + impl_->in_.getPortName(index), error)) {
    return false;
  }
  std::this_thread::sleep_for(kConnectionSettles);
  return true;
}

bool MidiPorts::ConnectOutput(unsigned index, std::string* error) {
  if (!impl_->Try([&] { impl_->out_.openPort(index, "requests out"); },
                  "the MIDI output port " + impl_->out_.getPortName(index), error)) {
    return false;
  }
  std::this_thread::sleep_for(kConnectionSettles);
  return true;
}

bool MidiPorts::OpenOwnInput(const std::string& name, std::string* error) {
  return impl_->Try([&] { impl_->in_.openVirtualPort(name); }, "a MIDI input port " + name, error);
}

bool MidiPorts::OpenOwnOutput(const std::string& name, std::string* error) {
  return impl_->Try([&] { impl_->out_.openVirtualPort(name); }, "a MIDI output port " + name,
                    error);
}

MessageInput& MidiPorts::input() { return impl_->queue_; }
MessageOutput& MidiPorts::output() { return *impl_; }

}  // namespace midi
