#include "song/song_state.h"

#include "state/differences.h"
#include "state/play_order.h"

namespace song {
namespace {

bool IsSystemOnKind(state::MessageKind kind) {
  return kind == state::MessageKind::kGmSystemOn || kind == state::MessageKind::kVqSystemOn;
}

}  // namespace

Bytes MessageOf(const Song& song, const SongEvent& event) {
  Bytes message;
  message.reserve(event.end - event.eventAt + 1);
  message.push_back(event.status);
  std::span<const std::uint8_t> rest = event.Body(song.file);
  if (event.status == 0xF0 || event.status == 0xF7) {
    // The length is left out: the message is the status and the data.
    std::size_t lengthBytes = 0;
    while (lengthBytes < rest.size() && (rest[lengthBytes++] & 0x80) != 0) {
    }
    rest = rest.subspan(lengthBytes);
  } else if (event.IsMeta()) {
    message.push_back(event.MetaType(song.file));
  }
  message.insert(message.end(), rest.begin(), rest.end());
  return message;
}

StateAtSetup StateAtSetupPlace(const Song& song, const SongPlan& plan) {
  StateAtSetup at;
  state::PlayOrder play(song.file);
  for (state::PlayedEvent event; play.Next(event);) {
    if (event.tick > plan.setupStart) break;  // every event that stays lies at T or before
    if (plan.Follows(event.track, event.index)) continue;
    const state::ApplyResult applied = at.state.Apply(event.bytes);
    if (applied.outcome == state::Outcome::kOutsideModel && at.outside++ == 0) {
      at.firstOutside = TrackName(static_cast<int>(event.track)) + ", tick " +
                        std::to_string(event.tick) + ", " + applied.reason;
    }
    // What the model cannot follow counts unless a System On brings everything back after it.
    if (applied.outcome == state::Outcome::kCannotFollow && at.refusal.empty()) {
      at.refusal = TrackName(static_cast<int>(event.track)) + " at tick " +
                   std::to_string(event.tick) + " holds " + applied.reason +
                   ", which the model of the tone generator cannot follow, so the set-up cannot "
                   "be made against the state it finds";
    }
    if (IsSystemOnKind(applied.kind)) {
      at.systemOn = true;
      at.refusal.clear();
    }
  }
  return at;
}

namespace {

// Which channels read the parameter they have selected where the songs are compared (see
// ChannelsReadingTheirSelection), from the control changes that follow.
class SelectionReads {
 public:
  // Only `channels` are asked about.
  explicit SelectionReads(std::uint16_t channels)
      : settled_(static_cast<std::uint16_t>(~channels)) {}

  void Play(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 3 || (bytes[0] & 0xF0) != 0xB0) return;
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << (bytes[0] & 0x0F));
    if ((settled_ & bit) != 0) return;
    Given& given = given_[bytes[0] & 0x0F];
    switch (bytes[1]) {
      case 101:
      case 100:
        given.registered[bytes[1] - 100] = true;
        given.kind = Kind::kRegistered;
        break;
      case 99:
      case 98:
        given.nonRegistered[bytes[1] - 98] = true;
        given.kind = Kind::kNonRegistered;
        break;
      case 121:  // reset all controllers: nothing is selected in either song
        settled_ |= bit;
        break;
      case 6:  // data entry MSB and LSB, increment, decrement
      case 38:
      case 96:
      case 97:
        if (!given.Whole()) {
          read_ |= bit;
          settled_ |= bit;
        }
        break;
      default:
        break;
    }
  }
  std::uint16_t Read() const { return read_; }
  bool AllSettled() const { return settled_ == 0xFFFF; }

 private:
  enum class Kind : std::uint8_t { kNone, kRegistered, kNonRegistered };
  struct Given {
    Kind kind = Kind::kNone;
    bool registered[2] = {};  // LSB, MSB
    bool nonRegistered[2] = {};
    bool Whole() const {
      return (kind == Kind::kRegistered && registered[0] && registered[1]) ||
             (kind == Kind::kNonRegistered && nonRegistered[0] && nonRegistered[1]);
    }
  };
  Given given_[16];
  std::uint16_t read_ = 0;
  std::uint16_t settled_;
};

// Plays the file up to the first event for which `compareHere` is true, or to its end.
template <typename CompareHere>
PlayedState Play(std::span<const std::uint8_t> file, CompareHere compareHere) {
  PlayedState played;
  state::PlayedEvent note;
  played.noteFound = state::PlayUntil(
      file,
      [&](const state::PlayedEvent& event) {
        return compareHere(EventIndex{event.track, event.index}, event.bytes);
      },
      // What the model does not follow it leaves as it is.
      [&](const state::PlayedEvent& event) { played.state.Apply(event.bytes); }, &note);
  if (played.noteFound) played.note = {note.track, note.index};
  return played;
}

}  // namespace

PlayedState PlayToFirstNoteAfter(std::span<const std::uint8_t> file, EventIndex after) {
  bool passed = false;
  return Play(file, [&](const EventIndex& place, std::span<const std::uint8_t> bytes) {
    const bool here = passed && state::IsNoteOn(bytes);
    if (place == after) passed = true;
    return here;
  });
}

PlayedState PlayToEvent(std::span<const std::uint8_t> file, EventIndex note) {
  return Play(
      file, [&](const EventIndex& place, std::span<const std::uint8_t>) { return place == note; });
}

std::uint16_t ChannelsReadingTheirSelection(std::span<const std::uint8_t> file, EventIndex note,
                                            std::uint16_t channels) {
  SelectionReads reads(channels);
  state::PlayOrder play(file);
  bool reached = false;
  for (state::PlayedEvent event; !reads.AllSettled() && play.Next(event);) {
    reached = reached || EventIndex{event.track, event.index} == note;
    if (reached) reads.Play(event.bytes);
  }
  return reads.Read();
}

bool PitchBendRangeSelected(const state::ChannelState& channel) {
  return channel.selected == state::ChannelState::Selected::kRegistered && channel.rpnMsb == 0 &&
         channel.rpnLsb == 0;
}

std::string FirstDifference(const state::ToneState& original, const state::ToneState& made,
                            VqLevel level, const std::vector<AddressRange>& unknown,
                            std::uint16_t selectionRead) {
  // Below Level 3 a Level 3 voice goes out with bank LSB 0, and a program change of the song
  // after the dump keeps that LSB: the part's voice may differ in its LSB alone.
  const auto lsbCleared = [&](const state::Difference& difference) {
    const bool voice = difference.channel < 0 && (difference.address >> 16) == 0x08 &&
                       (difference.address & 0xFF) == 0x01 && difference.first.size() == 3;
    return voice && level != VqLevel::kLevel3 && difference.second[1] == 0 &&
           difference.first[0] == difference.second[0] &&
           difference.first[2] == difference.second[2];
  };
  const auto excused = [&](const state::Difference& difference) {
    if (lsbCleared(difference)) return true;
    for (const AddressRange& range : unknown) {
      if (difference.channel < 0 && difference.address >= range.first &&
          difference.address < range.first + range.count) {
        return true;
      }
    }
    if (difference.channel < 0 || !difference.name.ends_with(" Parameter Selected")) return false;
    return ((selectionRead >> difference.channel) & 1) == 0 ||
           PitchBendRangeSelected(made.Channel(difference.channel));
  };
  for (const state::Difference& difference : state::Differences(original, made, level)) {
    if (!excused(difference)) return difference.name;
  }
  return {};
}

std::string SetupDifference(std::span<const std::uint8_t> file, const PlayedState& original,
                            const state::ToneState& expected, const state::ToneState& made,
                            VqLevel level, const std::vector<AddressRange>& unknown) {
  // A channel's selected parameter counts where the song reads it later: asked only of the
  // channels where the two differ, and not where the written song has the pitch bend range
  // selected, which the comparison leaves out in any case (FirstDifference).
  std::uint16_t selectionDiffers = 0;
  for (int channel = 0; channel < 16; ++channel) {
    const state::ChannelState& a = expected.Channel(channel);
    const state::ChannelState& b = made.Channel(channel);
    const bool differs = a.selected != b.selected || a.rpnMsb != b.rpnMsb || a.rpnLsb != b.rpnLsb ||
                         a.nrpnMsb != b.nrpnMsb || a.nrpnLsb != b.nrpnLsb;
    if (differs && !PitchBendRangeSelected(b)) {
      selectionDiffers |= static_cast<std::uint16_t>(1u << channel);
    }
  }
  const std::uint16_t selectionRead =
      selectionDiffers != 0 && original.noteFound
          ? ChannelsReadingTheirSelection(file, original.note, selectionDiffers)
          : 0;
  return FirstDifference(expected, made, level, unknown, selectionRead);
}

}  // namespace song
