// What one conversion owns: its block table with the memory pool, the values of the run that
// the converter reads and writes, and the preferences it was given. Two conversions with two
// contexts share nothing writable, so they can run on two threads at once.
#pragma once

#include <cstdint>

#include "convert/dump_observer.h"
#include "convert/preferences.h"
#include "convert/setup_baseline.h"
#include "smf/block.h"

struct ConversionContext {
  explicit ConversionContext(Preferences given = {}) : preferences(given) {}
  ConversionContext(const ConversionContext&) = delete;
  ConversionContext& operator=(const ConversionContext&) = delete;

  // Brings the run's values back to their start; the block table keeps what it holds.
  void StartRun() {
    tickStep = 2;
    pendingDelta = 0;
    heldChorusSend = 0;
    blocks.refused = false;
  }
  // True once memory or a block slot was refused: the conversion's result is then incomplete.
  bool OutOfMemory() const { return blocks.refused; }

  Preferences preferences;  // read, never changed by a conversion
  BlockTable blocks;        // every block of the conversion; refusals are recorded here

  std::uint16_t tickStep = 2;       // ticks between set-up events: 2 at 480 per quarter, else 1
  std::uint32_t pendingDelta = 0;   // the delta time of the next event AddSetupEvent files
  std::uint8_t heldChorusSend = 0;  // the chorus send held for the reverb send; 0 at run start

  DumpObserver* observer = nullptr;  // told of every block and parameter read (explanations)
  // The state the set-up starts from when it is not power-on (see setup_baseline.h).
  const SetupBaseline* baseline = nullptr;
};
