/*
 * Turns a MIDI file into messages with the time at which each is to be sent. ListToSend walks the
 * events in play order, and Clock turns their ticks into microseconds under the tempo reached so
 * far. Tempo events only steer the clock, System Exclusive messages split over several events are
 * joined per track, and channel messages also mark their channel in a mask. In such masks bit 0
 * stands for channel 1; SilenceMessages and ChannelList read them.
 */
#include "midi/send_list.h"

#include <map>

#include "smf/block.h"
#include "state/play_order.h"
#include "tables/system_exclusive.h"

namespace midi {
namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120
constexpr std::uint8_t kTempoType = 0x51;
constexpr std::uint8_t kSustain = 64;
constexpr std::uint8_t kAllSoundOff = 120;
constexpr std::uint8_t kAllNotesOff = 123;

// The file's ticks against real time, by its division and the tempo in force.
class Clock {
 public:
  explicit Clock(std::uint16_t division) : division_(division) {}

  bool Valid() const {
    // With the top bit clear the division is ticks per quarter note. Zero is refused in either
    // form, because At divides by it.
    if (!Smpte()) return division_ > 0;
    const int frames = Frames();
    return (frames == 24 || frames == 25 || frames == 29 || frames == 30) && TicksPerFrame() > 0;
  }

  // The time of `tick`, which is at or after the tick before.
  std::chrono::microseconds At(std::uint64_t tick) {
    // The difference is unsigned, so a tick before the last one would wrap to a huge step. With
    // division 480 and tempo 500000, 480 ticks add 500000 microseconds; after a change to 250000
    // the next 480 add 250000.
    const double ticks = static_cast<double>(tick - lastTick_);
    lastTick_ = tick;
    if (Smpte()) {
      at_ += ticks * 1e6 / (FramesPerSecond() * TicksPerFrame());
    } else {
      at_ += ticks * tempo_ / division_;
    }
    // Only the result is rounded, to the nearest microsecond; the sum keeps its fraction, so
    // rounding errors don't pile up over a long file.
    return std::chrono::microseconds(static_cast<std::int64_t>(at_ + 0.5));
  }

  void SetTempo(std::uint32_t tempo) {
    // A tempo of 0 would put all later ticks at the same moment, so the one in force stays.
    if (tempo > 0) tempo_ = tempo;
  }

 private:
  // For example, 0xE728 has E7 (-25) and 28 (40): 25 frames of 40 ticks, thus one millisecond per
  // tick.
  bool Smpte() const { return (division_ & 0x8000) != 0; }
  // -24, -25, -29 (29.97, drop frame) or -30 in the high byte.
  int Frames() const { return -static_cast<std::int8_t>(division_ >> 8); }
  double FramesPerSecond() const { return Frames() == 29 ? 29.97 : Frames(); }
  double TicksPerFrame() const { return division_ & 0xFF; }

  std::uint16_t division_;
  std::uint32_t tempo_ = kDefaultTempo;
  std::uint64_t lastTick_ = 0;
  double at_ = 0;
};

// The data of a meta event of the type, or nothing. `bytes` is FF, the type, the length and the
// data.
std::optional<std::span<const std::uint8_t>> MetaData(std::span<const std::uint8_t> bytes,
                                                      std::uint8_t type) {
  // The first byte isn't checked here; the caller has already seen FF. In FF 51 03 07 A1 20 the
  // length is 3 and the data 07 A1 20, a tempo of 500000.
  if (bytes.size() < 3 || bytes[1] != type) return std::nullopt;
  std::uint32_t length = 0;
  const std::uint16_t lengthBytes =
      ReadVarLen(bytes.data() + 2,
                 static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size() - 2, 4)), &length);
  const std::span<const std::uint8_t> rest = bytes.subspan(2 + lengthBytes);
  // A length that claims more than the event holds gives nothing, as the span would run past its
  // end.
  if (length > rest.size()) return std::nullopt;
  return rest.first(length);
}

// A VQ message of a kind the classifier knows, whose device byte carries the device number.
bool IsVq(const Message& message) {
  // The classifier is given the message without its leading F0.
  return message.size() >= 2 && message[0] == 0xF0 &&
         tables::IsVqMessage(tables::ClassifySystemExclusive(std::span(message).subspan(1)).kind);
}

// A channel message with as many data bytes as its kind has, each below 0x80.
bool WholeChannelMessage(std::span<const std::uint8_t> bytes) {
  const std::uint8_t kind = bytes[0] & 0xF0;
  const std::size_t size = kind == 0xC0 || kind == 0xD0 ? 2 : 3;
  if (bytes.size() != size) return false;
  for (std::size_t i = 1; i < size; ++i) {
    if (bytes[i] >= 0x80) return false;
  }
  return true;
}

}  // namespace

SendList ListToSend(std::span<const std::uint8_t> image, std::optional<std::uint8_t> device) {
  SendList list;
  state::PlayOrder events(image);
  Clock clock(events.Division());
  if (!clock.Valid()) {
    list.refusal = "its division (" + std::to_string(events.Division()) + ") gives no timing";
    return list;
  }
  std::map<std::uint32_t, Message> divided;  // per track: a System Exclusive message begun
  auto add = [&](std::chrono::microseconds at, Message message) {
    if (device && IsVq(message)) {
      // Only the low four bits change: 10 with device 3 becomes 13. Divided messages come here
      // once joined, so they get the number too.
      message[2] = static_cast<std::uint8_t>((message[2] & 0xF0) | (*device & 0x0F));
    }
    list.messages.push_back({at, std::move(message)});
  };

  state::PlayedEvent event;
  while (events.Next(event)) {
    const std::span<const std::uint8_t> bytes = event.bytes;
    // Called for every event, even one that sends nothing, and before SetTempo: the ticks up to a
    // tempo event still count at the old tempo.
    const std::chrono::microseconds at = clock.At(event.tick);
    const std::uint8_t status = bytes[0];
    if (status == 0xFF) {
      if (const auto tempo = MetaData(bytes, kTempoType); tempo && tempo->size() == 3) {
        clock.SetTempo(std::uint32_t{(*tempo)[0]} << 16 | std::uint32_t{(*tempo)[1]} << 8 |
                       (*tempo)[2]);
      }
    } else if (status == 0xF0) {
      if (divided.erase(event.track) != 0) ++list.unfinished;  // begun again before its end
      Message message(bytes.begin(), bytes.end());
      if (message.back() == 0xF7) {
        add(at, std::move(message));
      } else {
        divided[event.track] = std::move(message);
      }
    } else if (status == 0xF7) {
      // A continuation: its own F7 is left out and the rest appended, so F0 01 02 and then F7 03
      // F7 give F0 01 02 03 F7. The joined message takes the time of its last part.
      const auto begun = divided.find(event.track);
      if (begun != divided.end()) {
        begun->second.insert(begun->second.end(), bytes.begin() + 1, bytes.end());
        if (begun->second.back() == 0xF7) {
          add(at, std::move(begun->second));
          divided.erase(begun);
        }
      } else if (bytes.size() > 1 && bytes[1] >= 0x80) {
        add(at, Message(bytes.begin() + 1, bytes.end()));
      }
    } else if (status >= 0x80 && status < 0xF0 && WholeChannelMessage(bytes)) {
      list.channels = static_cast<std::uint16_t>(list.channels | 1u << (status & 0x0F));
      add(at, Message(bytes.begin(), bytes.end()));
    }
  }
  // Messages still without their F7 at the end of the file are counted, not sent.
  list.unfinished += static_cast<int>(divided.size());
  return list;
}

std::vector<Message> SilenceMessages(std::uint16_t channels) {
  std::vector<Message> messages;
  for (std::uint8_t channel = 0; channel < 16; ++channel) {
    if ((channels >> channel & 1u) == 0) continue;
    const auto status = static_cast<std::uint8_t>(0xB0 | channel);
    // Sustain is lifted first, since a pedal left down would hold notes past All Notes Off. Mask
    // 0x0201 gives B0 40 00, B0 78 00, B0 7B 00 and the same three with B9.
    for (const std::uint8_t controller : {kSustain, kAllSoundOff, kAllNotesOff}) {
      messages.push_back({status, controller, 0x00});
    }
  }
  return messages;
}

std::string ChannelList(std::uint16_t channels) {
  std::vector<int> numbers;
  for (int channel = 0; channel < 16; ++channel) {
    if ((channels >> channel & 1u) != 0) numbers.push_back(channel + 1);
  }
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Only the last number gets "and": mask 0x0207 gives "1, 2, 3 and 10", and an empty mask gives
    // "".
    if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
    text += std::to_string(numbers[i]);
  }
  return text;
}

}  // namespace midi
