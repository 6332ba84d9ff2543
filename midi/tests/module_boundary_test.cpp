// The MIDI port module's C boundary: whatever is thrown under an entry (an exception of the
// standard library, memory running out, anything else) stays in the module, and the entry
// gives its failure with a reason in the caller's storage; the input callback on RtMidi's
// thread lets nothing out either. Runs the tests' copy of the module, whose seam throws where
// it is asked to.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <functional>
#include <string>

#include "midi/port_module.h"

namespace {

using SeamFunction = void (*)(const char* place, int kind);
using DeliverFunction = int (*)(const unsigned char* bytes, size_t size);

constexpr int kRuntimeError = 1;
constexpr int kBadAlloc = 2;
constexpr int kNotStd = 3;

class ModuleBoundary : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = ::dlopen(PELLUM_SEAMS_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << ::dlerror();
    auto entry =
        reinterpret_cast<PellumMidiModuleEntry>(::dlsym(handle_, PELLUM_MIDI_MODULE_ENTRY));
    seam_ = reinterpret_cast<SeamFunction>(::dlsym(handle_, "pellum_midi_module_seam"));
    deliver_ =
        reinterpret_cast<DeliverFunction>(::dlsym(handle_, "pellum_midi_module_seam_deliver"));
    ASSERT_TRUE(entry != nullptr && seam_ != nullptr && deliver_ != nullptr);
    module_ = entry();
    ASSERT_EQ(module_->interface, PELLUM_MIDI_MODULE_INTERFACE);
  }
  // The module stays loaded, as in the programs: its threads may outlive a test.

  void* handle_ = nullptr;
  const PellumMidiModule* module_ = nullptr;
  SeamFunction seam_ = nullptr;
  DeliverFunction deliver_ = nullptr;
};

// Every entry under each kind of exception: its failure and its reason. The seam throws before
// an entry touches the ports, so a stand-in is given for them.
TEST_F(ModuleBoundary, AnExceptionUnderAnEntryIsItsFailureWithAReason) {
  int standIn = 0;
  auto* ports = reinterpret_cast<PellumMidiPorts*>(&standIn);
  struct Case {
    const char* place;
    // Calls the entry with room for a reason; gives whether it failed.
    std::function<bool(const PellumMidiModule&, PellumMidiPorts*, PellumMidiText)> call;
    const char* doing;  // how the reason begins; null for the entries that give none
  };
  const unsigned char note[] = {0x90, 0x3C, 0x40};
  const Case cases[] = {
      {"open", [](auto& m, auto*, PellumMidiText e) { return m.open("pellum", e) == nullptr; },
       "cannot open the MIDI system"},
      {"connect",
       [](auto& m, auto* p, PellumMidiText e) {
         return m.connect(p, PELLUM_MIDI_OUTPUT, 0, e) == 0;
       },
       "cannot open the MIDI output port"},
      {"open_own",
       [](auto& m, auto* p, PellumMidiText e) {
         return m.open_own(p, PELLUM_MIDI_INPUT, "in", e) == 0;
       },
       "cannot open a MIDI input port"},
      {"send",
       [&](auto& m, auto* p, PellumMidiText e) { return m.send(p, note, sizeof note, e) == 0; },
       "the message could not be sent"},
      {"port_count",
       [](auto& m, auto* p, PellumMidiText) { return m.port_count(p, PELLUM_MIDI_INPUT) == 0; },
       nullptr},
      {"port_name",
       [](auto& m, auto* p, PellumMidiText e) {
         m.port_name(p, PELLUM_MIDI_INPUT, 0, e);
         return e.text[0] == '\0';
       },
       nullptr},
      {"receive",
       [](auto& m, auto* p, PellumMidiText) {
         unsigned char bytes[16];
         return m.receive(p, 0, bytes, sizeof bytes) == 0;
       },
       nullptr},
      {"close",
       [](auto& m, auto* p, PellumMidiText) {
         m.close(p);  // the ports stay open until the process ends
         return true;
       },
       nullptr},
  };
  const struct {
    int kind;
    std::string ending;
  } kinds[] = {
      {kRuntimeError, ""},  // " (injected at PLACE)", below
      {kBadAlloc, ": out of memory"},
      {kNotStd, ": an unexpected failure in the MIDI port module"},
  };
  for (const Case& c : cases) {
    for (const auto& kind : kinds) {
      char reason[PELLUM_MIDI_TEXT_SIZE];
      std::memset(reason, 'x', sizeof reason);
      reason[sizeof reason - 1] = '\0';
      seam_(c.place, kind.kind);
      EXPECT_TRUE(c.call(*module_, ports, {reason, sizeof reason})) << c.place << " " << kind.kind;
      if (c.doing == nullptr) continue;
      const std::string ending =
          kind.kind == kRuntimeError ? std::string(" (injected at ") + c.place + ")" : kind.ending;
      EXPECT_EQ(reason, c.doing + ending) << c.place << " " << kind.kind;
    }
  }
}

// A reason longer than the caller's room is cut to it, with its terminating zero.
TEST_F(ModuleBoundary, AReasonIsCutToTheCallersRoom) {
  char reason[8];
  std::memset(reason, 'x', sizeof reason);
  seam_("open", kBadAlloc);
  EXPECT_EQ(module_->open("pellum", {reason, sizeof reason}), nullptr);
  EXPECT_STREQ(reason, "cannot ");
  // No room at all takes nothing.
  seam_("open", kBadAlloc);
  EXPECT_EQ(module_->open("pellum", {nullptr, 0}), nullptr);

  // A reason of the module's own, without an exception, comes the same way.
  ::setenv(PELLUM_MIDI_SYSTEM_VARIABLE, "midi-over-pigeons", 1);
  char whole[PELLUM_MIDI_TEXT_SIZE];
  EXPECT_EQ(module_->open("pellum", {whole, sizeof whole}), nullptr);
  ::unsetenv(PELLUM_MIDI_SYSTEM_VARIABLE);
  EXPECT_STREQ(whole, "PELLUM_MIDI_SYSTEM is 'midi-over-pigeons'; it can be alsa or jack");
}

// On RtMidi's thread the callback lets nothing out: a message it cannot keep is lost, and the
// next one is kept as ever.
TEST_F(ModuleBoundary, TheInputCallbackLetsNothingOut) {
  const unsigned char sysex[] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  const unsigned char note[] = {0x90, 0x3C, 0x40};
  EXPECT_EQ(deliver_(sysex, sizeof sysex), 1);
  EXPECT_EQ(deliver_(note, sizeof note), 0) << "channel messages only when asked for";
  for (int kind : {kRuntimeError, kBadAlloc, kNotStd}) {
    seam_("callback", kind);
    EXPECT_EQ(deliver_(sysex, sizeof sysex), 0) << kind;
    EXPECT_EQ(deliver_(sysex, sizeof sysex), 1) << kind;
  }
}

}  // namespace
