// Where `pellum capture` and `pellum convert --from-midi` take the dump from: the port, the
// request mode and its timing, as given on the command line.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "cli/options.h"
#include "midi/capture.h"

namespace cli {

struct MidiSource {
  std::string port;     // the input port: a number, a name or part of one; "" the only one
  std::string outPort;  // with `request`: the output port; "" the one `port` names
  bool request = false;
  std::uint8_t device = 0;                  // the device number requests carry
  std::chrono::milliseconds silence{3000};  // listening: the end after the first block
  std::chrono::milliseconds wait{500};      // request mode: the wait for each answer
  int retries = midi::kDefaultRetries;  // request mode: passes asking again for what did not come
};

// The options that fill a MidiSource.
class MidiSourceOptions {
 public:
  void Declare(CommandParser& parser);
  // Fills `source`, or gives the mistake ("invalid device number '16' (choose 0 to 15)").
  std::string Check(MidiSource& source) const;
  // The first of the options given, for "--port needs --from-midi"; "" when none was.
  std::string FirstGiven() const;

 private:
  TextOption port_;
  TextOption outPort_;
  TextOption device_;
  TextOption timeout_;
  TextOption wait_;
  TextOption retries_;
  bool request_ = false;
  CLI::Option* requestFlag_ = nullptr;
};

// The option lines of the help texts of both commands.
inline constexpr std::string_view kMidiSourceHelp =
    R"(      --port=PORT        the MIDI input port the tone generator sends on: its
                         number, its name or a part of it (see 'pellum ports');
                         without it, the only input port there is
      --request          ask the tone generator for every block in turn instead
                         of waiting for a dump started on the device
      --out-port=PORT    with --request, the output port for the requests
                         (default: the one PORT names)
      --device=N         with --request, the device number to ask (0-15,
                         default 0)
      --wait=MS          with --request, how long to wait for each block
                         (default 500 milliseconds)
      --retries=N        with --request, how many more times to ask for the
                         blocks that did not come, in address order (0-10,
                         default 2; 0 asks for each block once)
      --timeout=SECONDS  without --request, the silence that ends the capture
                         once the dump has begun (default 3); Ctrl+C ends it
                         too
)";

}  // namespace cli
