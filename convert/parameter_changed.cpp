#include "convert/parameter_changed.h"

#include "convert/conversion_context.h"
#include "convert/loaded_defaults.h"

namespace bulk_dump {
namespace {

// With a baseline: an effect parameter whose effect the set-up gives a new type, and a drum
// set-up parameter whose set-up it gives a new kit, are compared with the defaults that the
// type or kit loads, which the table holds as at power-on. The type itself is not.
bool LoadsDefaults(const Converter& converter, const Parameter& parameter, const Walk& walk,
                   const SetupBaseline::Start& start) {
  if (walk.key.drumBlock) {
    const std::uint8_t setup = walk.key.drumSetup;
    return setup < 4 && converter.drumKit[setup] != start.drumKit[setup];
  }
  for (const EffectCase& effect : kEffectCases) {
    if ((walk.key.keyAddress & 0xFFFFF0) != effect.keyBase) continue;
    if (walk.block.blockAddress == effect.typeAddress && parameter.position < 2) return false;
    return converter.effectType[effect.effect] != start.effectType[effect.effect];
  }
  return false;
}

}  // namespace

// Changed when a byte differs from its default; a default of 0xFE at the first differing byte
// marks a parameter that is never sent, a default of 0xFF (which no data byte equals) one that
// is always sent.
bool DiffersFromPowerOn(const Parameter& parameter, const DescriptionTable& table) {
  for (std::uint32_t k = 0; k < parameter.size; ++k) {
    const std::uint8_t powerOn = table.defaults[parameter.tableIndex + k];
    if (parameter.value[k] == powerOn) continue;
    return powerOn != 0xFE;
  }
  return false;
}

// Changed against the baseline: a byte differs from what the state holds there. A default of
// 0xFE at the first differing byte still marks a parameter that is never sent.
bool DiffersFromBaseline(const Converter& converter, const Parameter& parameter, const Walk& walk,
                         const SetupBaseline::Start& start) {
  const SetupBaseline& baseline = *converter.context->baseline;
  if (LoadsDefaults(converter, parameter, walk, start)) {
    return DiffersFromPowerOn(parameter, walk.table);
  }
  // A drum set-up given a kit again, though the one it had, starts again from the kit's rows
  // where another kit was chosen on the way, and keeps what it holds where none was: a note
  // goes out where it differs from either.
  if (walk.key.drumBlock && walk.key.drumSetup < 4 &&
      converter.drumKitGiven[walk.key.drumSetup] != 0 &&
      DiffersFromPowerOn(parameter, walk.table)) {
    return true;
  }
  std::uint8_t held[16];
  const std::uint32_t address = (std::uint32_t{walk.block.address[0]} << 16) |
                                (std::uint32_t{walk.block.address[1]} << 8) |
                                ((walk.block.address[2] + parameter.position) & 0xFF);
  if (parameter.size > sizeof held || !baseline.Read(address, held, parameter.size)) {
    return DiffersFromPowerOn(parameter, walk.table);
  }
  for (std::uint32_t k = 0; k < parameter.size; ++k) {
    if (parameter.value[k] == held[k]) continue;
    return walk.table.defaults[parameter.tableIndex + k] != 0xFE;
  }
  // The chorus send goes out with the reverb send that follows it: the two change together.
  const std::uint16_t word = walk.table.Mapping(parameter.tableIndex);
  if (walk.headBlock && (word == kHoldChorusSend || word == kReverbSendThenChorus)) {
    const std::uint32_t other =
        word == kHoldChorusSend ? parameter.position + 1 : parameter.position - 1;
    std::uint8_t otherHeld = 0;
    const std::uint32_t otherAddress =
        (address & 0xFFFF00) | ((address + other - parameter.position) & 0xFF);
    if (other < walk.block.walked && baseline.Read(otherAddress, &otherHeld, 1)) {
      return walk.block.data[other] != otherHeld;
    }
  }
  return false;
}

}  // namespace bulk_dump
