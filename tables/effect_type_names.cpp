// The effect type names per effect, as in tables/names/effect-types.tsv (effect, msb, lsb,
// name). A type number names the same effect in every list; variation and insertion share one.
#include <algorithm>
#include <array>
#include <iterator>

#include "tables/names.h"
#include "tables/text_pool.h"

namespace tables {
namespace {

using E = Effect;

// clang-format off
constexpr EffectTypeName kEffectTypeNames[] = {
    // reverb
    {E::kReverb, 0x00, 0x00, "No Effect"},
    {E::kReverb, 0x01, 0x00, "Hall 1"},
    {E::kReverb, 0x01, 0x01, "Hall 2"},
    {E::kReverb, 0x01, 0x06, "Hall M"},
    {E::kReverb, 0x01, 0x07, "Hall L"},
    {E::kReverb, 0x02, 0x00, "Room 1"},
    {E::kReverb, 0x02, 0x01, "Room 2"},
    {E::kReverb, 0x02, 0x02, "Room 3"},
    {E::kReverb, 0x02, 0x05, "Room S"},
    {E::kReverb, 0x02, 0x06, "Room M"},
    {E::kReverb, 0x02, 0x07, "Room L"},
    {E::kReverb, 0x03, 0x00, "Stage 1"},
    {E::kReverb, 0x03, 0x01, "Stage 2"},
    {E::kReverb, 0x04, 0x00, "Plate"},
    {E::kReverb, 0x04, 0x07, "GM Plate"},
    {E::kReverb, 0x10, 0x00, "White Room"},
    {E::kReverb, 0x11, 0x00, "Tunnel"},
    {E::kReverb, 0x12, 0x00, "Canyon"},
    {E::kReverb, 0x13, 0x00, "Basement"},

    // chorus
    {E::kChorus, 0x00, 0x00, "No Effect"},
    {E::kChorus, 0x41, 0x00, "Chorus 1"},
    {E::kChorus, 0x41, 0x01, "Chorus 2"},
    {E::kChorus, 0x41, 0x02, "Chorus 3"},
    {E::kChorus, 0x41, 0x03, "GM Chorus 1"},
    {E::kChorus, 0x41, 0x04, "GM Chorus 2"},
    {E::kChorus, 0x41, 0x05, "GM Chorus 3"},
    {E::kChorus, 0x41, 0x06, "GM Chorus 4"},
    {E::kChorus, 0x41, 0x07, "FB Chorus"},
    {E::kChorus, 0x41, 0x08, "Chorus 4"},
    {E::kChorus, 0x42, 0x00, "Celeste 1"},
    {E::kChorus, 0x42, 0x01, "Celeste 2"},
    {E::kChorus, 0x42, 0x02, "Celeste 3"},
    {E::kChorus, 0x42, 0x08, "Celeste 4"},
    {E::kChorus, 0x43, 0x00, "Flanger 1"},
    {E::kChorus, 0x43, 0x01, "Flanger 2"},
    {E::kChorus, 0x43, 0x07, "GM Flanger"},
    {E::kChorus, 0x43, 0x08, "Flanger 3"},
    {E::kChorus, 0x44, 0x00, "Symphonic"},
    {E::kChorus, 0x48, 0x00, "Phaser 1"},
    {E::kChorus, 0x57, 0x00, "Ensemble Detune"},

    // variation
    {E::kVariation, 0x00, 0x00, "No Effect"},
    {E::kVariation, 0x01, 0x00, "Hall 1"},
    {E::kVariation, 0x01, 0x01, "Hall 2"},
    {E::kVariation, 0x01, 0x06, "Hall M"},
    {E::kVariation, 0x01, 0x07, "Hall L"},
    {E::kVariation, 0x02, 0x00, "Room 1"},
    {E::kVariation, 0x02, 0x01, "Room 2"},
    {E::kVariation, 0x02, 0x02, "Room 3"},
    {E::kVariation, 0x02, 0x05, "Room S"},
    {E::kVariation, 0x02, 0x06, "Room M"},
    {E::kVariation, 0x02, 0x07, "Room L"},
    {E::kVariation, 0x03, 0x00, "Stage 1"},
    {E::kVariation, 0x03, 0x01, "Stage 2"},
    {E::kVariation, 0x04, 0x00, "Plate"},
    {E::kVariation, 0x04, 0x07, "GM Plate"},
    {E::kVariation, 0x05, 0x00, "Delay L,C,R"},
    {E::kVariation, 0x06, 0x00, "Delay L,R"},
    {E::kVariation, 0x07, 0x00, "Echo"},
    {E::kVariation, 0x08, 0x00, "Cross Delay"},
    {E::kVariation, 0x09, 0x00, "Early Reflection 1"},
    {E::kVariation, 0x09, 0x01, "Early Reflection 2"},
    {E::kVariation, 0x0A, 0x00, "Gate Reverb"},
    {E::kVariation, 0x0B, 0x00, "Reverse Gate"},
    {E::kVariation, 0x10, 0x00, "White Room"},
    {E::kVariation, 0x11, 0x00, "Tunnel"},
    {E::kVariation, 0x12, 0x00, "Canyon"},
    {E::kVariation, 0x13, 0x00, "Basement"},
    {E::kVariation, 0x14, 0x00, "Karaoke 1"},
    {E::kVariation, 0x14, 0x01, "Karaoke 2"},
    {E::kVariation, 0x14, 0x02, "Karaoke 3"},
    {E::kVariation, 0x15, 0x00, "Tempo Delay"},
    {E::kVariation, 0x15, 0x08, "Tempo Echo"},
    {E::kVariation, 0x16, 0x00, "Tempo Cross"},
    {E::kVariation, 0x40, 0x00, "Thru"},
    {E::kVariation, 0x41, 0x00, "Chorus 1"},
    {E::kVariation, 0x41, 0x01, "Chorus 2"},
    {E::kVariation, 0x41, 0x02, "Chorus 3"},
    {E::kVariation, 0x41, 0x03, "GM Chorus 1"},
    {E::kVariation, 0x41, 0x04, "GM Chorus 2"},
    {E::kVariation, 0x41, 0x05, "GM Chorus 3"},
    {E::kVariation, 0x41, 0x06, "GM Chorus 4"},
    {E::kVariation, 0x41, 0x07, "FB Chorus"},
    {E::kVariation, 0x41, 0x08, "Chorus 4"},
    {E::kVariation, 0x42, 0x00, "Celeste 1"},
    {E::kVariation, 0x42, 0x01, "Celeste 2"},
    {E::kVariation, 0x42, 0x02, "Celeste 3"},
    {E::kVariation, 0x42, 0x08, "Celeste 4"},
    {E::kVariation, 0x43, 0x00, "Flanger 1"},
    {E::kVariation, 0x43, 0x01, "Flanger 2"},
    {E::kVariation, 0x43, 0x07, "GM Flanger"},
    {E::kVariation, 0x43, 0x08, "Flanger 3"},
    {E::kVariation, 0x44, 0x00, "Symphonic"},
    {E::kVariation, 0x45, 0x00, "Rotary Speaker"},
    {E::kVariation, 0x45, 0x01, "Distortion + Rotary Speaker"},
    {E::kVariation, 0x45, 0x02, "Overdrive + Rotary Speaker"},
    {E::kVariation, 0x45, 0x03, "Amp + Rotary Speaker"},
    {E::kVariation, 0x46, 0x00, "Tremolo"},
    {E::kVariation, 0x47, 0x00, "Auto Pan"},
    {E::kVariation, 0x48, 0x00, "Phaser 1"},
    {E::kVariation, 0x48, 0x08, "Phaser 2"},
    {E::kVariation, 0x49, 0x00, "Distortion"},
    {E::kVariation, 0x49, 0x01, "Compressor + Distortion"},
    {E::kVariation, 0x49, 0x08, "Stereo Distortion"},
    {E::kVariation, 0x4A, 0x00, "Overdrive"},
    {E::kVariation, 0x4A, 0x08, "Stereo Overdrive"},
    {E::kVariation, 0x4B, 0x00, "Amp Simulator"},
    {E::kVariation, 0x4B, 0x01, "Amp Simulator 2"},
    {E::kVariation, 0x4B, 0x08, "Stereo Amp Simulator"},
    {E::kVariation, 0x4C, 0x00, "3-Band EQ"},
    {E::kVariation, 0x4D, 0x00, "2-Band EQ"},
    {E::kVariation, 0x4E, 0x00, "Auto Wah"},
    {E::kVariation, 0x4E, 0x01, "Auto Wah + Distortion"},
    {E::kVariation, 0x4E, 0x02, "Auto Wah + Overdrive"},
    {E::kVariation, 0x50, 0x00, "Pitch Change 1"},
    {E::kVariation, 0x50, 0x01, "Pitch Change 2"},
    {E::kVariation, 0x51, 0x00, "Harmonic Enhancer"},
    {E::kVariation, 0x52, 0x00, "Touch Wah 1"},
    {E::kVariation, 0x52, 0x01, "Touch Wah + Distortion"},
    {E::kVariation, 0x52, 0x02, "Touch Wah + Overdrive"},
    {E::kVariation, 0x52, 0x08, "Touch Wah 2"},
    {E::kVariation, 0x53, 0x00, "Compressor"},
    {E::kVariation, 0x54, 0x00, "Noise Gate"},
    {E::kVariation, 0x56, 0x00, "2-Way Rotary Speaker"},
    {E::kVariation, 0x56, 0x01, "Distortion + 2-Way Rotary Speaker"},
    {E::kVariation, 0x56, 0x02, "Overdrive + 2-Way Rotary Speaker"},
    {E::kVariation, 0x56, 0x03, "Amp Simulator + 2-Way Rotary Speaker"},
    {E::kVariation, 0x57, 0x00, "Ensemble Detune"},
    {E::kVariation, 0x58, 0x00, "Ambience"},
    {E::kVariation, 0x5D, 0x00, "Talking Modulator"},
    {E::kVariation, 0x5E, 0x00, "Lo-Fi"},
    {E::kVariation, 0x5F, 0x00, "Distortion + Delay"},
    {E::kVariation, 0x5F, 0x01, "Overdrive + Delay"},
    {E::kVariation, 0x60, 0x00, "Compressor + Distortion + Delay"},
    {E::kVariation, 0x60, 0x01, "Compressor + Overdrive + Delay"},
    {E::kVariation, 0x61, 0x00, "Wah + Distortion + Delay"},
    {E::kVariation, 0x61, 0x01, "Wah + Overdrive + Delay"},
    {E::kVariation, 0x62, 0x00, "V Distortion Hard"},
    {E::kVariation, 0x62, 0x01, "V Distortion Hard + Delay"},
    {E::kVariation, 0x62, 0x02, "V Distortion Soft"},
    {E::kVariation, 0x62, 0x03, "V Distortion Soft + Delay"},
    {E::kVariation, 0x63, 0x00, "Dual Rotor Speaker 1"},
    {E::kVariation, 0x63, 0x01, "Dual Rotor Speaker 2"},
    {E::kVariation, 0x64, 0x00, "Distortion + Tempo Delay"},
    {E::kVariation, 0x64, 0x01, "Overdrive + Tempo Delay"},
    {E::kVariation, 0x65, 0x00, "Compressor + Distortion + Tempo Delay"},
    {E::kVariation, 0x65, 0x01, "Compressor + Overdrive + Tempo Delay"},
    {E::kVariation, 0x66, 0x00, "Wah + Distortion + Tempo Delay"},
    {E::kVariation, 0x66, 0x01, "Wah + Overdrive + Tempo Delay"},
    {E::kVariation, 0x67, 0x00, "V Distortion Hard + Tempo Delay"},
    {E::kVariation, 0x67, 0x01, "V Distortion Soft + Tempo Delay"},
    {E::kVariation, 0x68, 0x00, "V Flanger"},
    {E::kVariation, 0x6B, 0x00, "Tempo Flanger"},
    {E::kVariation, 0x6C, 0x00, "Tempo Phaser"},
    {E::kVariation, 0x71, 0x00, "Ring Modulator"},
    {E::kVariation, 0x7F, 0x01, "3D Manual"},
    {E::kVariation, 0x7F, 0x02, "3D Auto"},

    // insertion
    {E::kInsertion, 0x00, 0x00, "No Effect"},
    {E::kInsertion, 0x01, 0x00, "Hall 1"},
    {E::kInsertion, 0x01, 0x01, "Hall 2"},
    {E::kInsertion, 0x01, 0x06, "Hall M"},
    {E::kInsertion, 0x01, 0x07, "Hall L"},
    {E::kInsertion, 0x02, 0x00, "Room 1"},
    {E::kInsertion, 0x02, 0x01, "Room 2"},
    {E::kInsertion, 0x02, 0x02, "Room 3"},
    {E::kInsertion, 0x02, 0x05, "Room S"},
    {E::kInsertion, 0x02, 0x06, "Room M"},
    {E::kInsertion, 0x02, 0x07, "Room L"},
    {E::kInsertion, 0x03, 0x00, "Stage 1"},
    {E::kInsertion, 0x03, 0x01, "Stage 2"},
    {E::kInsertion, 0x04, 0x00, "Plate"},
    {E::kInsertion, 0x04, 0x07, "GM Plate"},
    {E::kInsertion, 0x05, 0x00, "Delay L,C,R"},
    {E::kInsertion, 0x06, 0x00, "Delay L,R"},
    {E::kInsertion, 0x07, 0x00, "Echo"},
    {E::kInsertion, 0x08, 0x00, "Cross Delay"},
    {E::kInsertion, 0x09, 0x00, "Early Reflection 1"},
    {E::kInsertion, 0x09, 0x01, "Early Reflection 2"},
    {E::kInsertion, 0x0A, 0x00, "Gate Reverb"},
    {E::kInsertion, 0x0B, 0x00, "Reverse Gate"},
    {E::kInsertion, 0x10, 0x00, "White Room"},
    {E::kInsertion, 0x11, 0x00, "Tunnel"},
    {E::kInsertion, 0x12, 0x00, "Canyon"},
    {E::kInsertion, 0x13, 0x00, "Basement"},
    {E::kInsertion, 0x14, 0x00, "Karaoke 1"},
    {E::kInsertion, 0x14, 0x01, "Karaoke 2"},
    {E::kInsertion, 0x14, 0x02, "Karaoke 3"},
    {E::kInsertion, 0x15, 0x00, "Tempo Delay"},
    {E::kInsertion, 0x15, 0x08, "Tempo Echo"},
    {E::kInsertion, 0x16, 0x00, "Tempo Cross"},
    {E::kInsertion, 0x40, 0x00, "Thru"},
    {E::kInsertion, 0x41, 0x00, "Chorus 1"},
    {E::kInsertion, 0x41, 0x01, "Chorus 2"},
    {E::kInsertion, 0x41, 0x02, "Chorus 3"},
    {E::kInsertion, 0x41, 0x03, "GM Chorus 1"},
    {E::kInsertion, 0x41, 0x04, "GM Chorus 2"},
    {E::kInsertion, 0x41, 0x05, "GM Chorus 3"},
    {E::kInsertion, 0x41, 0x06, "GM Chorus 4"},
    {E::kInsertion, 0x41, 0x07, "FB Chorus"},
    {E::kInsertion, 0x41, 0x08, "Chorus 4"},
    {E::kInsertion, 0x42, 0x00, "Celeste 1"},
    {E::kInsertion, 0x42, 0x01, "Celeste 2"},
    {E::kInsertion, 0x42, 0x02, "Celeste 3"},
    {E::kInsertion, 0x42, 0x08, "Celeste 4"},
    {E::kInsertion, 0x43, 0x00, "Flanger 1"},
    {E::kInsertion, 0x43, 0x01, "Flanger 2"},
    {E::kInsertion, 0x43, 0x07, "GM Flanger"},
    {E::kInsertion, 0x43, 0x08, "Flanger 3"},
    {E::kInsertion, 0x44, 0x00, "Symphonic"},
    {E::kInsertion, 0x45, 0x00, "Rotary Speaker"},
    {E::kInsertion, 0x45, 0x01, "Distortion + Rotary Speaker"},
    {E::kInsertion, 0x45, 0x02, "Overdrive + Rotary Speaker"},
    {E::kInsertion, 0x45, 0x03, "Amp + Rotary Speaker"},
    {E::kInsertion, 0x46, 0x00, "Tremolo"},
    {E::kInsertion, 0x47, 0x00, "Auto Pan"},
    {E::kInsertion, 0x48, 0x00, "Phaser 1"},
    {E::kInsertion, 0x48, 0x08, "Phaser 2"},
    {E::kInsertion, 0x49, 0x00, "Distortion"},
    {E::kInsertion, 0x49, 0x01, "Compressor + Distortion"},
    {E::kInsertion, 0x49, 0x08, "Stereo Distortion"},
    {E::kInsertion, 0x4A, 0x00, "Overdrive"},
    {E::kInsertion, 0x4A, 0x08, "Stereo Overdrive"},
    {E::kInsertion, 0x4B, 0x00, "Amp Simulator"},
    {E::kInsertion, 0x4B, 0x01, "Amp Simulator 2"},
    {E::kInsertion, 0x4B, 0x08, "Stereo Amp Simulator"},
    {E::kInsertion, 0x4C, 0x00, "3-Band EQ"},
    {E::kInsertion, 0x4D, 0x00, "2-Band EQ"},
    {E::kInsertion, 0x4E, 0x00, "Auto Wah"},
    {E::kInsertion, 0x4E, 0x01, "Auto Wah + Distortion"},
    {E::kInsertion, 0x4E, 0x02, "Auto Wah + Overdrive"},
    {E::kInsertion, 0x50, 0x00, "Pitch Change 1"},
    {E::kInsertion, 0x50, 0x01, "Pitch Change 2"},
    {E::kInsertion, 0x51, 0x00, "Harmonic Enhancer"},
    {E::kInsertion, 0x52, 0x00, "Touch Wah 1"},
    {E::kInsertion, 0x52, 0x01, "Touch Wah + Distortion"},
    {E::kInsertion, 0x52, 0x02, "Touch Wah + Overdrive"},
    {E::kInsertion, 0x52, 0x08, "Touch Wah 2"},
    {E::kInsertion, 0x53, 0x00, "Compressor"},
    {E::kInsertion, 0x54, 0x00, "Noise Gate"},
    {E::kInsertion, 0x56, 0x00, "2-Way Rotary Speaker"},
    {E::kInsertion, 0x56, 0x01, "Distortion + 2-Way Rotary Speaker"},
    {E::kInsertion, 0x56, 0x02, "Overdrive + 2-Way Rotary Speaker"},
    {E::kInsertion, 0x56, 0x03, "Amp Simulator + 2-Way Rotary Speaker"},
    {E::kInsertion, 0x57, 0x00, "Ensemble Detune"},
    {E::kInsertion, 0x58, 0x00, "Ambience"},
    {E::kInsertion, 0x5D, 0x00, "Talking Modulator"},
    {E::kInsertion, 0x5E, 0x00, "Lo-Fi"},
    {E::kInsertion, 0x5F, 0x00, "Distortion + Delay"},
    {E::kInsertion, 0x5F, 0x01, "Overdrive + Delay"},
    {E::kInsertion, 0x60, 0x00, "Compressor + Distortion + Delay"},
    {E::kInsertion, 0x60, 0x01, "Compressor + Overdrive + Delay"},
    {E::kInsertion, 0x61, 0x00, "Wah + Distortion + Delay"},
    {E::kInsertion, 0x61, 0x01, "Wah + Overdrive + Delay"},
    {E::kInsertion, 0x62, 0x00, "V Distortion Hard"},
    {E::kInsertion, 0x62, 0x01, "V Distortion Hard + Delay"},
    {E::kInsertion, 0x62, 0x02, "V Distortion Soft"},
    {E::kInsertion, 0x62, 0x03, "V Distortion Soft + Delay"},
    {E::kInsertion, 0x63, 0x00, "Dual Rotor Speaker 1"},
    {E::kInsertion, 0x63, 0x01, "Dual Rotor Speaker 2"},
    {E::kInsertion, 0x64, 0x00, "Distortion + Tempo Delay"},
    {E::kInsertion, 0x64, 0x01, "Overdrive + Tempo Delay"},
    {E::kInsertion, 0x65, 0x00, "Compressor + Distortion + Tempo Delay"},
    {E::kInsertion, 0x65, 0x01, "Compressor + Overdrive + Tempo Delay"},
    {E::kInsertion, 0x66, 0x00, "Wah + Distortion + Tempo Delay"},
    {E::kInsertion, 0x66, 0x01, "Wah + Overdrive + Tempo Delay"},
    {E::kInsertion, 0x67, 0x00, "V Distortion Hard + Tempo Delay"},
    {E::kInsertion, 0x67, 0x01, "V Distortion Soft + Tempo Delay"},
    {E::kInsertion, 0x68, 0x00, "V Flanger"},
    {E::kInsertion, 0x6B, 0x00, "Tempo Flanger"},
    {E::kInsertion, 0x6C, 0x00, "Tempo Phaser"},
    {E::kInsertion, 0x71, 0x00, "Ring Modulator"},
    {E::kInsertion, 0x7F, 0x01, "3D Manual"},
    {E::kInsertion, 0x7F, 0x02, "3D Auto"},
};
// clang-format on

constexpr std::string_view kEffectWords[] = {"reverb", "chorus", "variation", "insertion"};

// The rows as compiled in: the names as places in one pool.
struct PackedTypeName {
  // Part of the key, because the type number alone is ambiguous: 0x01 0x00 occurs for reverb,
  // variation and insertion, each time in a row of its own.
  Effect effect;
  // The type number stays split into its two bytes here, unlike the typeWord of the effect default
  // tables, which joins them: typeWord 0x4108 there is msb 0x41 and lsb 0x08 here.
  std::uint8_t msb;
  std::uint8_t lsb;
  // Not text by itself but a place in a pool. It can be read only through the pool that returned
  // it, the texts member of the same PackedTable; with another pool it would point at the wrong
  // characters.
  PooledText name;
};

// The number of characters in all names together, worked out by a lambda that is called on the
// spot, because TextPool takes its size as a template argument and so needs a constant. It follows
// the list above by itself: a longer name or a new row enlarges the pool without a number to
// adjust.
constexpr std::size_t kTextSize = [] {
  std::size_t size = 0;
  // Every row counts, even when its name has been counted before: "Hall 1" stands in the reverb,
  // variation and insertion lists and adds 3 x 6 = 18 characters. The sum is therefore the total
  // for the case that no text is shared between rows.
  for (const EffectTypeName& row : kEffectTypeNames) size += row.name.size();
  return size;
}();

// Keeps the pool and the rows that point into it in one object, so that they are built, stored and
// used together. A row taken out of this object loses the pool its name needs.
struct PackedTable {
  TextPool<kTextSize> texts;
  // One packed row for each source row, with the length taken from the source list so that the two
  // can't drift apart. The braces give the elements initial values, which the loop that builds
  // kPacked then replaces one by one.
  std::array<PackedTypeName, std::size(kEffectTypeNames)> rows{};
};

// Builds the packed table while compiling, again with a lambda called on the spot, since filling
// the pool takes a loop and a plain initializer couldn't hold one. From here on kEffectTypeNames
// is only the source: EffectTypeNames and FindEffectTypeName both read kPacked, so a name added to
// the list above reaches them without further work.
constexpr PackedTable kPacked = [] {
  PackedTable packed;
  // Runs over the source by index because the same index addresses the packed row. Order is kept,
  // so the rows stay grouped as reverb, chorus, variation and insertion.
  for (std::size_t i = 0; i < std::size(kEffectTypeNames); ++i) {
    const EffectTypeName& row = kEffectTypeNames[i];
    // Add puts the name into the pool and returns its place, which goes straight into the row. The
    // pool and the row must belong to the same packed object, or the place would mean nothing when
    // Text is asked for it later.
    packed.rows[i] = {row.effect, row.msb, row.lsb, packed.texts.Add(row.name)};
  }
  return packed;
}();

}  // namespace

// Gives the lower-case word for an effect by using the enumerator's value as an index into
// kEffectWords. That works only as long as the words stand in the order of the values of Effect:
// reverb at 0, chorus at 1, variation at 2, insertion at 3. An effect added to the enumeration
// needs its word at the matching position.
std::string_view EffectWord(Effect effect) {
  // The index isn't checked, so the caller must pass one of the four effects. A number cast to
  // Effect from outside 0-3 would read past the array.
  return kEffectWords[static_cast<std::size_t>(effect)];
}

// Unpacks the whole table into a new vector in the order of the source list. Each call builds the
// vector again and gives it to the caller, who may sort or filter it without touching kPacked. To
// look up a single name, FindEffectTypeName does the job without an allocation.
std::vector<EffectTypeName> EffectTypeNames() {
  std::vector<EffectTypeName> rows;
  // The number of rows is known beforehand, so one allocation is enough and push_back never has to
  // move rows.
  rows.reserve(kPacked.rows.size());
  for (const PackedTypeName& row : kPacked.rows) {
    // Turns the row's place back into text through the pool it came from. The other three members
    // are copied as they are.
    rows.push_back({row.effect, row.msb, row.lsb, kPacked.texts.Text(row.name)});
  }
  return rows;
}

// Looks a name up by effect and both bytes of the type number, and returns an empty view if there
// is no such row. Empty can't be mistaken for a real result, since every row has a name: type 0x00
// 0x00 gives "No Effect", not an empty text. The view points into kPacked, which lasts as long as
// the program, so the caller may keep it.
std::string_view FindEffectTypeName(Effect effect, std::uint8_t msb, std::uint8_t lsb) {
  // A linear search from the first row, which doesn't depend on the order of the list. Chorus type
  // 0x41 0x00, for example, is found at index 20, after the 19 reverb rows and the chorus row "No
  // Effect". No effect lists a type number twice, so the first match is also the only one.
  const auto found =
      std::find_if(kPacked.rows.begin(), kPacked.rows.end(), [&](const PackedTypeName& row) {
        // All three must match exactly, and there is no fall-back to a related type. Reverb 0x01
        // 0x02 finds nothing although 0x01 0x00 and 0x01 0x01 have names, and reverb 0x41 0x00
        // finds nothing although chorus, variation and insertion call it "Chorus 1".
        return row.effect == effect && row.msb == msb && row.lsb == lsb;
      });
  // The test for the end comes first because found may be dereferenced only when it points to a
  // row.
  return found == kPacked.rows.end() ? std::string_view{} : kPacked.texts.Text(found->name);
}

}  // namespace tables
