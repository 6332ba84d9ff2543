// The MIDI port module: what talks to the ALSA sequencer and to JACK (through RtMidi), built as
// a module of its own (pellum-midi.so) that a program opens only when it uses a MIDI port, so
// that a conversion never loads the MIDI libraries. ports.h is the interface the rest of the
// code uses; this is the one between ports.cpp and the module.
//
// Plain C on both sides: the program and the module may each carry their own C++ library, so
// nothing of C++ (no string, no exception, no allocation that the other side frees) crosses.
// No entry lets anything escape it, and none calls back into the program: texts and messages
// are copied into storage the caller gives.
//
// To extend it, add a member at the end of PellumMidiModule and raise
// PELLUM_MIDI_MODULE_INTERFACE: a program refuses a module of another number, since the two
// are installed together.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PELLUM_MIDI_MODULE_INTERFACE 3

// The one symbol the module exports: a function that gives its table.
#define PELLUM_MIDI_MODULE_ENTRY "pellum_midi_module"

// The environment variable that chooses the MIDI system: "alsa" or "jack".
#define PELLUM_MIDI_SYSTEM_VARIABLE "PELLUM_MIDI_SYSTEM"

// An open connection to the MIDI system, with one input and one output of this program's own.
typedef struct PellumMidiPorts PellumMidiPorts;

// Storage of the caller's for a text (a reason, a port name): the module writes at most
// `capacity` - 1 bytes and a terminating zero there, cutting a longer text. A null `text` or a
// `capacity` of 0 takes nothing.
typedef struct {
  char* text;
  size_t capacity;
} PellumMidiText;

// The size of the caller's storage a reason always fits in.
#define PELLUM_MIDI_TEXT_SIZE 1024

typedef enum { PELLUM_MIDI_INPUT = 0, PELLUM_MIDI_OUTPUT = 1 } PellumMidiDirection;

// Functions that can fail give 1 on success and 0 with the reason put into `error`.
typedef struct {
  int interface;  // PELLUM_MIDI_MODULE_INTERFACE of the module's build

  // Opens the MIDI system: the one $PELLUM_MIDI_SYSTEM names when it is set, else the ALSA
  // sequencer when it can be opened, else a running JACK server (none is started). `client`
  // names this program there. Null and the reason, with what to do, when none can be reached.
  PellumMidiPorts* (*open)(const char* client, PellumMidiText error);
  // Closes the ports; gives up waiting after a while when the MIDI system hangs.
  void (*close)(PellumMidiPorts* ports);
  // "ALSA" or "JACK", as long as the ports are open.
  const char* (*system_name)(const PellumMidiPorts* ports);

  // The ports others offer: those this program can receive from (PELLUM_MIDI_INPUT) and those
  // it can send to (PELLUM_MIDI_OUTPUT), numbered from 0.
  unsigned (*port_count)(PellumMidiPorts* ports, PellumMidiDirection direction);
  void (*port_name)(PellumMidiPorts* ports, PellumMidiDirection direction, unsigned index,
                    PellumMidiText name);
  // Connects this program's input or output to the port of that number, once.
  int (*connect)(PellumMidiPorts* ports, PellumMidiDirection direction, unsigned index,
                 PellumMidiText error);
  // Opens an input or output port of this program's own under `name`, for others to connect to.
  int (*open_own)(PellumMidiPorts* ports, PellumMidiDirection direction, const char* name,
                  PellumMidiText error);

  // The next System Exclusive message that came to the input (other messages are dropped),
  // waiting up to `timeout_ms` milliseconds for one: gives its size, 0 when none came. It is
  // copied into `bytes` when it fits in `capacity`; a larger one is left where it is, to be
  // taken by the next call, with room for it.
  size_t (*receive)(PellumMidiPorts* ports, long long timeout_ms, unsigned char* bytes,
                    size_t capacity);
  // Sends one whole MIDI message (any kind) to the output.
  int (*send)(PellumMidiPorts* ports, const unsigned char* bytes, size_t size,
              PellumMidiText error);

  // From now on every message that comes to the input reaches `receive`, channel messages too,
  // not only System Exclusive ones (timing clock and active sensing still do not).
  void (*receive_every_kind)(PellumMidiPorts* ports);
} PellumMidiModule;

typedef const PellumMidiModule* (*PellumMidiModuleEntry)(void);

#ifdef __cplusplus
}
#endif
