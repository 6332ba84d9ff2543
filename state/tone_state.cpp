#include "state/tone_state.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "state/model_tables.h"
#include "state/unheld.h"
#include "tables/device_layout.h"
#include "tables/hex_text.h"
#include "tables/system_exclusive.h"

namespace state {
namespace {

using detail::ModelTables;

// Part parameters with rules of their own, by their offset in the part's head block.
using tables::kMasterVolumeOffset;  // in the system block
using tables::part_head::kBankMsb;  // then bank LSB and program
using tables::part_head::kBendPitch;
using tables::part_head::kMonoPoly;
using tables::part_head::kPan;
using tables::part_head::kPartMode;
using tables::part_head::kReceiveChannel;

// The real power-on value of a part head byte that its table marks "always sent".
std::uint8_t PartMarkerValue(int part, std::size_t entry) {
  return tables::AlwaysSentPowerOn(part, static_cast<std::uint32_t>(entry)).value_or(0x00);
}

using tables::AddressText;

ApplyResult Followed(MessageKind kind) { return {Outcome::kFollowed, kind, {}}; }
ApplyResult NoEffect(MessageKind kind) { return {Outcome::kNoEffect, kind, {}}; }
ApplyResult CannotFollow(MessageKind kind, std::string reason) {
  return {Outcome::kCannotFollow, kind, std::move(reason)};
}

// The channel messages that carry part and drum parameters, read back from the mapping words
// of the ordinary parts' and the drum set-up's tables (the converter's rules: bits 15 and 7 a
// control change, bit 7 alone a non-registered parameter, a drum note's as its LSB). The tenth
// part takes them as every other part does.
struct ChannelMap {
  static constexpr std::uint8_t kNone = 0xFF;
  struct Nrpn {
    std::uint8_t msb;
    std::uint8_t lsb;
    std::uint8_t offset;  // from the part's head; 0x30 and up in the second block
  };
  std::array<std::uint8_t, 128> controllerOffset{};
  std::vector<Nrpn> partNrpns;
  std::array<std::uint8_t, 128> drumNrpnEntry{};
};

const ChannelMap& TheChannelMap() {
  static const ChannelMap map = [] {
    ChannelMap built;
    built.controllerOffset.fill(ChannelMap::kNone);
    built.drumNrpnEntry.fill(ChannelMap::kNone);
    for (const ParameterInfo& parameter : Parameters()) {
      const std::uint16_t word = parameter.mapping;
      const Address block = parameter.block->address;
      if (word == 0 || (block != 0x080000 && block != 0x080030 && block != 0x300000)) continue;
      const auto msb = static_cast<std::uint8_t>((word >> 8) & 0x7F);
      const auto lsb = static_cast<std::uint8_t>(word & 0x7F);
      const auto offset = static_cast<std::uint8_t>(parameter.address & 0xFF);
      if (block == 0x300000) {
        if ((word & 0x8080) == 0x0080) built.drumNrpnEntry[msb] = parameter.entry;
      } else if ((word & 0x8080) == 0x8080) {
        built.controllerOffset[lsb] = offset;
      } else if ((word & 0x8080) == 0x0080) {
        built.partNrpns.push_back({msb, lsb, offset});
      }
    }
    // The device takes the filter cutoff and resonance and the envelope's attack and release,
    // which control changes 74, 71, 73 and 72 carry, from non-registered parameters 01/20,
    // 01/21, 01/63 and 01/66 as well (as it takes the decay from 01/64, the table's own).
    constexpr std::array<std::array<std::uint8_t, 2>, 4> kAlsoByNrpn = {
        {{0x20, 74}, {0x21, 71}, {0x63, 73}, {0x66, 72}}};
    for (const auto& [lsb, controller] : kAlsoByNrpn) {
      const std::uint8_t offset = built.controllerOffset[controller];
      if (offset != ChannelMap::kNone) built.partNrpns.push_back({0x01, lsb, offset});
    }
    return built;
  }();
  return map;
}

// A block at its description table's defaults, a part head's "always sent" bytes given their
// real values: the block at power-on before the effects' and the drum set-ups' rows.
void LoadDefaults(const MemoryBlock& block, const detail::Description& description,
                  std::uint8_t* bytes) {
  std::copy(description.defaults.begin(), description.defaults.end(), bytes);
  if (block.group == BlockGroup::kPart && block.address % 0x100 == 0) {
    for (std::size_t k = 0; k < block.size; ++k) {
      if (bytes[k] >= 0x80) bytes[k] = PartMarkerValue(block.index, k);
    }
  }
}

// One of the two blocks of effect `effect` at the rows of `type`: the description table's
// defaults, replaced by the row where it has one; a "never sent" or "always sent" byte of a
// row keeps the table's own default. The type's own bytes are left as they are.
void LoadEffectRow(const MemoryBlock& block, const ModelTables& tables, int effect,
                   std::uint16_t type, std::uint8_t* bytes) {
  const detail::EffectBlocks& blocks = detail::kEffectBlocks[effect];
  const bool typeBlock = block.address == blocks.typeBlock;
  const std::size_t first = typeBlock ? detail::kTypeBytes : 0;
  const std::span<const std::uint8_t> defaults = tables.DescriptionOf(block.tableKey)->defaults;
  const std::span<const std::uint8_t> row =
      tables.EffectRow(typeBlock ? blocks.typeRows : blocks.secondRows, type);
  for (std::size_t k = first; k < block.size; ++k) {
    const std::size_t r = k - first;
    bytes[k] = r < row.size() && row[r] < 0x80 ? row[r] : defaults[k];
  }
}

// The effect whose type block or second block `block` is, or -1.
int EffectOfBlock(const MemoryBlock& block) {
  for (int effect = 0; effect < 4; ++effect) {
    const detail::EffectBlocks& blocks = detail::kEffectBlocks[effect];
    if (block.address == blocks.typeBlock || block.address == blocks.secondBlock) return effect;
  }
  return -1;
}

}  // namespace

// The small updates that Apply hands each kind of message to.
class Updates {
 public:
  explicit Updates(ToneState& state) : state_(state) {}

  // ---- the memory ----

  std::uint8_t* At(const MemoryBlock& block) { return state_.memory_.data() + block.offset; }
  std::uint8_t* PartHead(int part) { return At(PartBlock(part, false)); }

  // Every block at its description table's defaults, the markers given real values, the
  // effects at their types' rows, the drum set-ups at their kits' rows.
  void PowerOn() {
    const ModelTables& tables = ModelTables::Get();
    const detail::Description* shared = nullptr;  // of the block before, which often shares it
    for (const MemoryBlock& block : MemoryBlocks()) {
      if (shared == nullptr || shared->key != block.tableKey) {
        shared = tables.DescriptionOf(block.tableKey);
      }
      LoadDefaults(block, *shared, At(block));
    }
    for (ChannelState& channel : state_.channels_) channel = ChannelState{};
    for (int effect = 0; effect < 4; ++effect) LoadEffectRows(effect, TypeOf(effect));
    for (int setup = 0; setup < kDrumSetupCount; ++setup) {
      KitAt(setup) = KitOfSetup(setup);
      LoadKitRows(setup);
    }
  }

  // An effect's parameters in both its blocks: the description tables' defaults, replaced by
  // the row of `type` where it has one; a "never sent" or "always sent" byte of a row keeps the
  // table's own default. The type's own bytes are left as they are.
  void LoadEffectRows(int effect, std::uint16_t type) {
    const ModelTables& tables = ModelTables::Get();
    const detail::EffectBlocks& blocks = detail::kEffectBlocks[effect];
    for (const Address address : {blocks.typeBlock, blocks.secondBlock}) {
      const MemoryBlock& block = *FindBlock(address);
      LoadEffectRow(block, tables, effect, type, At(block));
    }
  }

  std::uint16_t TypeOf(int effect) const {
    return state_.EffectType(static_cast<EffectUnit>(effect));
  }

  // What the settings of `held` are compared with (see LoadedBaseline): from power-on, each
  // effect's parameters at the rows of the type `held` has, each drum set-up at the rows of
  // the kit it has.
  void LoadRowsOf(const ToneState& held) {
    for (int effect = 0; effect < 4; ++effect) {
      LoadEffectRows(effect, held.EffectType(static_cast<EffectUnit>(effect)));
    }
    for (int setup = 0; setup < kDrumSetupCount; ++setup) {
      KitAt(setup) = held.drumKits_[static_cast<std::size_t>(setup)];
      LoadKitRows(setup);
    }
  }

  // The kit of drum set-up `setup` at power-on: the voice of the highest part whose Part Mode
  // plays it (the tenth part's standard kit for the first); the standard kit when none does.
  std::uint32_t KitOfSetup(int setup) {
    for (int part = kPartCount - 1; part >= 0; --part) {
      const std::uint8_t* head = PartHead(part);
      if (head[kPartMode] != setup + 2) continue;
      return std::uint32_t{head[kBankMsb]} << 16 | std::uint32_t{head[kBankMsb + 1]} << 8 |
             head[kBankMsb + 2];
    }
    return detail::kStandardKit;
  }

  // Every note of a drum set-up at its kit's row (the standard kit's for a voice that is no
  // kit); a note without a row, and a row's marker byte, keep the table's own default.
  void LoadKitRows(int setup) {
    const ModelTables& tables = ModelTables::Get();
    std::uint32_t kit = KitAt(setup);
    if (!tables.HasKitTable(kit)) kit = detail::kStandardKit;
    const std::span<const std::uint8_t> defaults = tables.DescriptionOf(0x300000)->defaults;
    for (int note = 0; note < kDrumNoteCount; ++note) {
      const MemoryBlock& block = DrumNoteBlock(setup, note);
      std::uint8_t* bytes = At(block);
      const std::span<const std::uint8_t> row =
          tables.DrumKitRow(kit, static_cast<std::uint8_t>(note));
      for (std::size_t k = 0; k < block.size; ++k) {
        bytes[k] = k < row.size() && row[k] < 0x80 ? row[k] : defaults[k];
      }
    }
  }

  // After a part's voice was chosen or its Part Mode written: a part in a drum Part Mode gives
  // its voice to that drum set-up, which starts again from the new kit's rows when the kit
  // changes. The kit stays when the part leaves the Part Mode, and a part in it that chooses
  // nothing leaves it alone: the set-up holds the kit chosen last, whichever part chose it (the
  // set-up file compares a drum set-up with the kit of the part whose Part Mode it read last).
  void GiveKitOf(int part) {
    const std::uint8_t* head = PartHead(part);
    const int setup = head[kPartMode] - 2;
    if (setup < 0 || setup >= kDrumSetupCount) return;
    const std::uint32_t kit = std::uint32_t{head[kBankMsb]} << 16 |
                              std::uint32_t{head[kBankMsb + 1]} << 8 | head[kBankMsb + 2];
    if (kit == KitAt(setup)) return;
    KitAt(setup) = kit;
    LoadKitRows(setup);
  }

  // Writes the parameters of `data` from `address` on, as the converter reads a block: every
  // parameter that starts within the data and the block and lies whole within both, but none
  // holding a byte of 0x80 or more. Writing an effect type loads its rows first; a voice or
  // Part Mode may load a drum set-up's kit. Returns the parameters written.
  int Write(const MemoryBlock& block, std::uint32_t start, std::span<const std::uint8_t> data) {
    const detail::Description& description = *ModelTables::Get().DescriptionOf(block.tableKey);
    std::uint8_t* bytes = At(block);
    int written = 0;
    bool voiceOrMode = false;
    for (std::uint32_t position = 0; position < data.size(); ++position) {
      const std::uint32_t index = start + position;
      if (index >= block.size) break;
      const auto size = static_cast<std::int8_t>(description.sizes[index]);
      if (size <= 0) continue;
      const auto count = static_cast<std::uint32_t>(size);
      if (position + count > data.size() || index + count > block.size) continue;
      const std::span<const std::uint8_t> value = data.subspan(position, count);
      if (std::any_of(value.begin(), value.end(), [](std::uint8_t b) { return b >= 0x80; })) {
        continue;
      }
      std::copy(value.begin(), value.end(), bytes + index);
      ++written;
      for (int effect = 0; effect < 4; ++effect) {
        if (index == 0 && block.address == detail::kEffectBlocks[effect].typeBlock) {
          LoadEffectRows(effect, TypeOf(effect));
        }
      }
      if (block.group == BlockGroup::kPart && block.address % 0x100 == 0 &&
          (index == kBankMsb || index == kPartMode)) {
        voiceOrMode = true;
      }
    }
    if (voiceOrMode) GiveKitOf(block.index);
    return written;
  }

  // ---- System Exclusive ----

  // A bulk dump block: 43 0n 4C, the byte count (two 7-bit bytes), the address, the data and
  // the checksum. Any device number is taken, and the checksum is not checked, as the
  // converter reads a dump; a count that reaches past the data is not followed.
  ApplyResult BulkDump(const tables::SysExMessage& message) {
    constexpr MessageKind kind = MessageKind::kBulkDump;
    // The data and the checksum, before the F7.
    const std::span<const std::uint8_t> rest = WithoutEnd(message.data);
    if (!message.hasAddress || rest.empty()) {
      return CannotFollow(kind, "a VQ bulk dump block cut short");
    }
    const std::uint32_t count = message.count;
    const Address address = message.address;
    const std::span<const std::uint8_t> data = rest.first(rest.size() - 1);
    if (count > data.size()) {
      return CannotFollow(kind, "a VQ bulk dump block at " + AddressText(address) +
                                    " whose byte count reaches past its data");
    }
    if (!unheld::Held(address)) return unheld::Write(kind, address, count);
    const MemoryBlock& block = *FindBlock(address);
    Write(block, address - block.address, data.first(count));
    return Followed(kind);
  }

  static std::span<const std::uint8_t> WithoutEnd(std::span<const std::uint8_t> bytes) {
    return bytes.empty() ? bytes : bytes.first(bytes.size() - 1);
  }

  // The bytes a parameter change may start a parameter at, within `block`: a parameter's
  // first byte, or any of the voice's three (bank MSB, bank LSB, program), which the device
  // takes one at a time as well. 0 where none starts.
  static std::size_t ParameterSizeAt(const MemoryBlock& block, Address address) {
    if (address < block.address || address - block.address >= block.size) return 0;
    const Address entry = address - block.address;
    if (IsPartHead(block) && entry >= kBankMsb && entry < kBankMsb + 3) return 1;
    return SizeOfParameterAt(address);
  }

  static bool IsPartHead(const MemoryBlock& block) {
    return block.group == BlockGroup::kPart && block.address % 0x100 == 0;
  }

  // A parameter change: 43 1n 4C, the address, the data of one or more whole parameters.
  ApplyResult ParameterChange(const tables::SysExMessage& message) {
    constexpr MessageKind kind = MessageKind::kParameterChange;
    const std::span<const std::uint8_t> data = WithoutEnd(message.data);
    if (!message.hasAddress || data.empty()) {
      return CannotFollow(kind, "a VQ parameter change cut short");
    }
    const Address address = message.address;
    if (!unheld::Held(address)) return unheld::Write(kind, address, data.size());
    // The data must be whole parameters of one block, one after the other.
    const MemoryBlock& block = *FindBlock(address);
    std::size_t covered = 0;
    while (covered < data.size()) {
      const std::size_t size = ParameterSizeAt(block, address + static_cast<Address>(covered));
      if (size == 0 || covered + size > data.size()) {
        return CannotFollow(kind, "a VQ parameter change to " + AddressText(address) +
                                      " whose data is not whole parameters");
      }
      covered += size;
    }
    if (std::any_of(data.begin(), data.end(), [](std::uint8_t b) { return b >= 0x80; })) {
      return CannotFollow(kind, "a VQ parameter change holding a status byte");
    }
    const std::uint32_t start = address - block.address;
    Write(block, start, data);
    // The voice's bytes one at a time, which Write takes only as the whole voice.
    if (IsPartHead(block) && start < kBankMsb + 3 && start + data.size() > kBankMsb) {
      for (std::uint32_t k = 0; k < data.size(); ++k) {
        if (start + k >= kBankMsb && start + k < kBankMsb + 3) At(block)[start + k] = data[k];
      }
      GiveKitOf(block.index);
    }
    return Followed(kind);
  }

  // F0 ... F7: the kind by its first bytes.
  ApplyResult SystemExclusive(std::span<const std::uint8_t> message) {
    if (message.size() < 2 || message.back() != 0xF7) {
      return CannotFollow(MessageKind::kOtherSystemExclusive,
                          "a System Exclusive message without its end (F7)");
    }
    const std::span<const std::uint8_t> body = message.subspan(1, message.size() - 2);
    if (std::any_of(body.begin(), body.end(), [](std::uint8_t b) { return b >= 0x80; })) {
      return CannotFollow(MessageKind::kOtherSystemExclusive,
                          "a System Exclusive message holding a status byte");
    }
    const tables::SysExMessage classified = tables::ClassifySystemExclusive(message.subspan(1));
    switch (classified.kind) {
      case tables::SysExKind::kGmSystemOn:
        if (!TakesAsSystemOn(classified)) break;
        state_.Reset();
        return Followed(MessageKind::kGmSystemOn);
      case tables::SysExKind::kVqSystemOn:
        state_.Reset();
        return Followed(MessageKind::kVqSystemOn);
      case tables::SysExKind::kMasterVolume:
        if (!unheld::AnswersToDevice(classified.device)) break;
        // The MSB; the device ignores the LSB.
        At(*FindBlock(tables::kSystemBlock))[kMasterVolumeOffset] = classified.data[1];
        return Followed(MessageKind::kMasterVolume);
      case tables::SysExKind::kBulkDump:
        return BulkDump(classified);
      case tables::SysExKind::kParameterChange:
        return ParameterChange(classified);
      case tables::SysExKind::kDumpRequest:
      case tables::SysExKind::kParameterRequest:
        return NoEffect(MessageKind::kOtherSystemExclusive);
      default:
        break;
    }
    return unheld::SystemExclusive(classified, body);
  }

  // ---- channel messages ----

  template <typename F>
  bool ForEachPartOn(int channel, F&& update) {
    bool any = false;
    for (int part = 0; part < kPartCount; ++part) {
      std::uint8_t* head = PartHead(part);
      if (head[kReceiveChannel] != channel) continue;
      update(part, head);
      any = true;
    }
    return any;
  }

  ApplyResult ProgramChange(int channel, std::uint8_t program) {
    ChannelState& held = ChannelAt(channel);
    ForEachPartOn(channel, [&](int part, std::uint8_t* head) {
      if (held.heldBankMsb != ChannelState::kNone) head[kBankMsb] = held.heldBankMsb;
      if (held.heldBankLsb != ChannelState::kNone) head[kBankMsb + 1] = held.heldBankLsb;
      head[kBankMsb + 2] = program;
      GiveKitOf(part);
    });
    held.heldBankMsb = ChannelState::kNone;
    held.heldBankLsb = ChannelState::kNone;
    return Followed(MessageKind::kProgramChange);
  }

  // A part parameter by its offset from the part's head (0x30 and up: the second block).
  void SetPartByte(int part, std::uint8_t offset, std::uint8_t value) {
    const MemoryBlock& block = PartBlock(part, offset >= 0x30);
    At(block)[offset - (block.address & 0xFF)] = value;
  }

  ApplyResult PartControl(int channel, std::uint8_t offset, std::uint8_t value) {
    const bool any =
        ForEachPartOn(channel, [&](int part, std::uint8_t*) { SetPartByte(part, offset, value); });
    return any ? Followed(MessageKind::kControlChange) : NoEffect(MessageKind::kControlChange);
  }

  ApplyResult DataEntry(int channel, std::uint8_t value) {
    constexpr MessageKind kind = MessageKind::kControlChange;
    const ChannelState& selection = ChannelAt(channel);
    switch (selection.selected) {
      case ChannelState::Selected::kNone:
        return CannotFollow(kind, "a data entry with no parameter selected");
      case ChannelState::Selected::kRegistered:
        if (selection.rpnMsb == 0 && selection.rpnLsb == 0) {
          if (value > 0x3F) return CannotFollow(kind, "a pitch bend range past the parameter");
          return PartControl(channel, kBendPitch, static_cast<std::uint8_t>(0x40 + value));
        }
        return unheld::Registered(selection.rpnMsb, selection.rpnLsb);
      case ChannelState::Selected::kNonRegistered:
        break;
    }
    const std::uint8_t msb = selection.nrpnMsb;
    const std::uint8_t lsb = selection.nrpnLsb;
    const ChannelMap& map = TheChannelMap();
    for (const ChannelMap::Nrpn& part : map.partNrpns) {
      if (part.msb == msb && part.lsb == lsb) return PartControl(channel, part.offset, value);
    }
    if (const std::uint8_t entry = map.drumNrpnEntry[msb]; entry != ChannelMap::kNone) {
      bool any = false;
      ForEachPartOn(channel, [&](int, std::uint8_t* head) {
        const int setup = head[kPartMode] - 2;
        if (setup < 0 || setup >= kDrumSetupCount) return;
        const MemoryBlock& block = DrumNoteBlock(setup, lsb);
        At(block)[entry] = value;
        any = true;
      });
      return any ? Followed(kind) : NoEffect(kind);
    }
    return unheld::NonRegistered(msb, lsb);
  }

  void SelectRegistered(ChannelState& channel) {
    channel.selected = ChannelState::Selected::kRegistered;
    // 127/127 is the null parameter: nothing selected, neither number kept.
    if (channel.rpnMsb == 0x7F && channel.rpnLsb == 0x7F) ClearSelection(channel);
  }
  void SelectNonRegistered(ChannelState& channel) {
    channel.selected = ChannelState::Selected::kNonRegistered;
    if (channel.nrpnMsb == 0x7F && channel.nrpnLsb == 0x7F) ClearSelection(channel);
  }
  static void ClearSelection(ChannelState& channel) {
    channel.selected = ChannelState::Selected::kNone;
    channel.rpnMsb = channel.rpnLsb = channel.nrpnMsb = channel.nrpnLsb = 0x7F;
  }

  ApplyResult ControlChange(int channel, std::uint8_t controller, std::uint8_t value) {
    constexpr MessageKind kind = MessageKind::kControlChange;
    ChannelState& state = ChannelAt(channel);
    switch (controller) {
      case 0:
        state.heldBankMsb = value;
        return Followed(kind);
      case 32:
        state.heldBankLsb = value;
        return Followed(kind);
      case 1:
        state.modulation = value;
        return Followed(kind);
      case 11:
        state.expression = value;
        return Followed(kind);
      case 64:
        state.sustain = value;
        return Followed(kind);
      case 6:
        return DataEntry(channel, value);
      case 38:
        return NoEffect(kind);  // the parameters reached by data entry take the MSB only
      case 98:
        state.nrpnLsb = value;
        SelectNonRegistered(state);
        return Followed(kind);
      case 99:
        state.nrpnMsb = value;
        SelectNonRegistered(state);
        return Followed(kind);
      case 100:
        state.rpnLsb = value;
        SelectRegistered(state);
        return Followed(kind);
      case 101:
        state.rpnMsb = value;
        SelectRegistered(state);
        return Followed(kind);
      case 121:  // reset all controllers
        state.modulation = 0;
        state.expression = 127;
        state.sustain = 0;
        state.pitchBend = 8192;
        ClearSelection(state);
        return Followed(kind);
      case 120:  // all sound off, local control, all notes off, omni off and on
      case 122:
      case 123:
      case 124:
      case 125:
        return NoEffect(kind);
      case 126:
        return PartControl(channel, kMonoPoly, 0);  // mono
      case 127:
        return PartControl(channel, kMonoPoly, 1);  // poly
      default:
        break;
    }
    if (const std::uint8_t offset = TheChannelMap().controllerOffset[controller];
        offset != ChannelMap::kNone) {
      // A pan of 0 is random as a parameter; as a control change it is the leftmost position.
      const std::uint8_t written = offset == kPan && value == 0 ? 1 : value;
      return PartControl(channel, offset, written);
    }
    return unheld::Controller(controller);
  }

  ApplyResult ChannelMessage(std::span<const std::uint8_t> message) {
    const std::uint8_t status = message[0];
    const int channel = status & 0x0F;
    const std::size_t needed = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
    if (message.size() < needed || message[1] >= 0x80 || (needed == 3 && message[2] >= 0x80)) {
      return CannotFollow(MessageKind::kOther, "a channel message cut short");
    }
    switch (status & 0xF0) {
      case 0xB0:
        return ControlChange(channel, message[1], message[2]);
      case 0xC0:
        return ProgramChange(channel, message[1]);
      case 0xE0:
        ChannelAt(channel).pitchBend = static_cast<std::uint16_t>(message[2] << 7 | message[1]);
        return Followed(MessageKind::kPitchBend);
      default:
        return NoEffect(MessageKind::kNote);
    }
  }

  // An escape (F7 and bytes): what it sends cannot be followed, but for real-time bytes.
  static ApplyResult Escape(std::span<const std::uint8_t> message) {
    const bool realTime =
        std::all_of(message.begin() + 1, message.end(), [](std::uint8_t b) { return b >= 0xF8; });
    if (realTime) return NoEffect(MessageKind::kOther);
    return CannotFollow(MessageKind::kOther, "an escaped or divided System Exclusive packet (F7 " +
                                                 tables::HexText(message.subspan(1), 6) + ")");
  }

 private:
  // A channel of a message's status byte (0-15) and a drum set-up (0-3), as indexes.
  ChannelState& ChannelAt(int channel) {
    return state_.channels_[static_cast<std::size_t>(channel)];
  }
  std::uint32_t& KitAt(int setup) { return state_.drumKits_[static_cast<std::size_t>(setup)]; }

  ToneState& state_;
};

ToneState::ToneState() { Reset(); }

void ToneState::Reset() {
  static const ToneState powerOn = [] {
    ToneState state{Uninitialised{}};
    Updates(state).PowerOn();
    return state;
  }();
  *this = powerOn;
}

ApplyResult ToneState::Apply(std::span<const std::uint8_t> message) {
  if (message.empty()) return NoEffect(MessageKind::kOther);
  Updates updates(*this);
  const std::uint8_t status = message[0];
  if (status < 0x80) return CannotFollow(MessageKind::kOther, "data bytes without a status byte");
  if (status < 0xF0) return updates.ChannelMessage(message);
  if (status == 0xF0) return updates.SystemExclusive(message);
  if (status == 0xF7) return Updates::Escape(message);
  if (status == 0xFF) return NoEffect(MessageKind::kMeta);
  return NoEffect(MessageKind::kOther);  // system common and real-time messages
}

bool ToneState::ReadByte(Address address, std::uint8_t& value) const {
  const MemoryBlock* block = FindBlock(address);
  if (block == nullptr) return false;
  value = memory_[block->offset + (address - block->address)];
  return true;
}

std::span<const std::uint8_t> ToneState::Parameter(Address address) const {
  // From the blocks alone: the power-on state, and a conversion that asks it for a value,
  // need no list of every parameter.
  const std::uint8_t size = SizeOfParameterAt(address);
  if (size == 0) return {};
  const MemoryBlock& block = *FindBlock(address);
  return std::span<const std::uint8_t>(memory_).subspan(block.offset + (address - block.address),
                                                        size);
}

std::span<const std::uint8_t> ToneState::Block(Address address) const {
  const MemoryBlock* block = FindBlock(address);
  if (block == nullptr || block->address != address) return {};
  return std::span<const std::uint8_t>(memory_).subspan(block->offset, block->size);
}

std::uint16_t ToneState::EffectType(EffectUnit effect) const {
  const std::span<const std::uint8_t> type =
      Parameter(detail::kEffectBlocks[static_cast<int>(effect)].typeBlock);
  return static_cast<std::uint16_t>(type[0] << 8 | type[1]);
}

bool TakesAsSystemOn(const tables::SysExMessage& message) {
  return message.kind == tables::SysExKind::kVqSystemOn ||
         (message.kind == tables::SysExKind::kGmSystemOn &&
          unheld::AnswersToDevice(message.device));
}

const ToneState& PowerOn() {
  static const ToneState state;
  return state;
}

std::vector<std::uint8_t> PowerOnValue(Address address) {
  const std::uint8_t size = SizeOfParameterAt(address);
  if (size == 0) return {};
  const MemoryBlock& block = *FindBlock(address);
  const std::size_t at = address - block.address;
  // A drum note's kit follows from every part at power-on: that one is read from the whole
  // state. Any other block at power-on follows from its own table and, for an effect, from the
  // power-on type in its type block's table, so that a conversion asking for one setting does
  // not build the whole state.
  if (block.group == BlockGroup::kDrumSetup) {
    const std::span<const std::uint8_t> value = PowerOn().Parameter(address);
    return {value.begin(), value.end()};
  }
  const ModelTables& tables = ModelTables::Get();
  std::vector<std::uint8_t> bytes(block.size);
  LoadDefaults(block, *tables.DescriptionOf(block.tableKey), bytes.data());
  if (const int effect = EffectOfBlock(block); effect >= 0) {
    const MemoryBlock& typeBlock = *FindBlock(detail::kEffectBlocks[effect].typeBlock);
    const std::span<const std::uint8_t> types = tables.DescriptionOf(typeBlock.tableKey)->defaults;
    const auto type = static_cast<std::uint16_t>(types[0] << 8 | types[1]);
    LoadEffectRow(block, tables, effect, type, bytes.data());
  }
  return {bytes.begin() + static_cast<std::ptrdiff_t>(at),
          bytes.begin() + static_cast<std::ptrdiff_t>(at + size)};
}

ToneState LoadedBaseline(const ToneState& state) {
  ToneState baseline = PowerOn();
  Updates(baseline).LoadRowsOf(state);
  return baseline;
}

}  // namespace state
