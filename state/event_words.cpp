/*
 * Puts one MIDI event into a short line of words. Describe switches on the status byte: channel
 * messages are worded on the spot, with controller names from a table, while meta events go to
 * DescribeMeta and System Exclusive ones to SystemExclusiveKind by way of DescribeSystemExclusive.
 * The two public functions differ only in whether a System Exclusive event still carries its
 * length. Short events still get a line: absent data bytes read as 0, and a length that can't be
 * read counts as no data.
 */
#include "state/event_words.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <string_view>

#include "smf/byte_cursor.h"
#include "tables/hex_text.h"
#include "tables/system_exclusive.h"

namespace state {
namespace {

struct Named {
  std::uint8_t number;
  std::string_view name;
};

constexpr Named kControllers[] = {
    {0, "Bank Select MSB"},
    {1, "Modulation"},
    {6, "Data Entry MSB"},
    {7, "Volume"},
    {10, "Pan"},
    {11, "Expression"},
    {32, "Bank Select LSB"},
    {38, "Data Entry LSB"},
    {64, "Sustain"},
    {71, "Resonance"},
    {72, "Release Time"},
    {73, "Attack Time"},
    {74, "Brightness"},
    {91, "Reverb Send"},
    {93, "Chorus Send"},
    {94, "Variation Send"},
    {98, "NRPN LSB"},
    {99, "NRPN MSB"},
    {100, "RPN LSB"},
    {101, "RPN MSB"},
    {120, "All Sound Off"},
    {121, "Reset All Controllers"},
    {123, "All Notes Off"},
    {126, "Mono Mode"},
    {127, "Poly Mode"},
};

constexpr Named kMetaEvents[] = {
    {0x00, "Sequence Number"}, {0x01, "Text"},
    {0x02, "Copyright"},       {0x03, "Track Name"},
    {0x04, "Instrument Name"}, {0x05, "Lyric"},
    {0x06, "Marker"},          {0x07, "Cue Point"},
    {0x20, "Channel Prefix"},  {0x21, "Port"},
    {0x2F, "End of Track"},    {0x51, "Tempo"},
    {0x54, "SMPTE Offset"},    {0x58, "Time Signature"},
    {0x59, "Key Signature"},   {0x7F, "Sequencer Specific"},
};

// An empty name means that the number isn't in the table; callers test for that.
std::string_view NameOf(std::span<const Named> table, std::uint8_t number) {
  for (const Named& entry : table) {
    if (entry.number == number) return entry.name;
  }
  return {};
}

// Text of a meta event, quoted, with bytes outside printable ASCII as \xNN.
std::string Quoted(std::span<const std::uint8_t> text) {
  // A longer text is cut after 60 bytes, and the dots then stand outside the closing quote.
  constexpr std::size_t kShown = 60;
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const std::uint8_t c = text[i];
    // Quote and backslash are escaped as well, so neither can be mistaken for the closing quote or
    // the start of an escape: a quote becomes \x22.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      quoted += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      quoted += escaped;
    }
  }
  quoted += text.size() > kShown ? "\"..." : "\"";
  return quoted;
}

std::string Bytes(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string DescribeMeta(std::uint8_t type, std::span<const std::uint8_t> data) {
  const std::string_view name = NameOf(kMetaEvents, type);
  std::ostringstream text;
  if (name.empty()) {
    text << "Meta Event " << tables::HexByte(type) << ", " << Bytes(data.size());
    return text.str();
  }
  text << name;
  if (type >= 0x01 && type <= 0x07) {
    text << " " << Quoted(data);
  } else if (type == 0x51 && data.size() == 3) {
    // Three bytes, high first: 07 A1 20 is 500000, which gives 120 bpm.
    const std::uint32_t micros =
        std::uint32_t{data[0]} << 16 | std::uint32_t{data[1]} << 8 | data[2];
    // Zero would be a division by zero, so such an event is listed as a bare "Tempo".
    if (micros > 0) {
      text << " " << std::setprecision(6) << 60000000.0 / micros << " bpm (" << micros
           << " us per quarter note)";
    }
  } else if (type == 0x58 && data.size() == 4) {
    text << " " << int{data[0]} << "/";
    // The denominator is stored as a power of two: 04 02 reads 4/4. The limit keeps the shift
    // within an int; larger exponents are written as 2^n.
    if (data[1] < 16) {
      text << (1 << data[1]);
    } else {
      text << "2^" << int{data[1]};
    }
    text << ", " << int{data[2]} << " clocks per click, " << int{data[3]} << " 32nds per quarter";
  } else if (type == 0x59 && data.size() == 2) {
    // The count is signed, negative for flats: FD is -3 and reads "3 flats", while 0 reads "0
    // sharps".
    const int accidentals = static_cast<std::int8_t>(data[0]);
    text << " " << (accidentals < 0 ? -accidentals : accidentals)
         << (accidentals < 0 ? " flat" : " sharp")
         << (accidentals == 1 || accidentals == -1 ? "" : "s") << (data[1] ? " minor" : " major");
  } else if ((type == 0x20 || type == 0x21) && data.size() == 1) {
    text << " " << int{data[0]};
  } else if (type != 0x2F) {
    // Also taken by a tempo, signature or prefix of unexpected length, as in "Tempo, 2 bytes"; End
    // of Track adds nothing.
    text << ", " << Bytes(data.size());
  }
  return text.str();
}

// What a System Exclusive message is, from its data bytes (after the length), in the
// classifier's reading: "" when it is none of the messages a set-up or a capture holds. A
// universal message for one device ID names it ("GM System On, device ID 10").
std::string SystemExclusiveKind(std::span<const std::uint8_t> data) {
  const tables::SysExMessage message = tables::ClassifySystemExclusive(data);
  if (!message.ended) return "";
  const std::string device =
      message.device == 0x7F ? "" : ", device ID " + tables::HexByte(message.device);
  // A VQ message's bytes after its address, before the F7 (when the F7 follows the address).
  const bool afterAddress = message.hasAddress && !message.data.empty();
  // afterAddress makes sure there is a last byte to drop. When it is false the value goes unused,
  // as the cases that read it return first.
  const std::span<const std::uint8_t> value =
      afterAddress ? message.data.first(message.data.size() - 1) : message.data;
  switch (message.kind) {
    case tables::SysExKind::kGmSystemOn:
      return "GM System On" + device;
    case tables::SysExKind::kMasterVolume:
      return "Master Volume " + std::to_string(message.data[1]) + device;
    case tables::SysExKind::kVqSystemOn:
      return "VQ System On";
    case tables::SysExKind::kParameterChange:
      // A change without a value byte isn't described as one; the caller then shows the byte count
      // alone.
      if (!afterAddress || value.empty()) return "";
      return "VQ Parameter Change " + tables::HexText(message.addressBytes) + " = " +
             tables::HexText(value);
    case tables::SysExKind::kBulkDump:
      if (!afterAddress) return "";
      return "VQ Bulk Dump " + tables::HexText(message.addressBytes) + ", " +
             std::to_string(message.count) + (message.count == 1 ? " data byte" : " data bytes");
    case tables::SysExKind::kDumpRequest:
    case tables::SysExKind::kParameterRequest:
      // A request ends right after its address, so a byte in between rules it out.
      if (!afterAddress || !value.empty()) return "";
      return (message.kind == tables::SysExKind::kDumpRequest ? "VQ Dump Request "
                                                              : "VQ Parameter Request ") +
             tables::HexText(message.addressBytes);
    default:
      return "";
  }
}

std::string DescribeSystemExclusive(std::span<const std::uint8_t> data, bool continued) {
  std::string text = continued ? "System Exclusive (continued or escaped)" : "System Exclusive";
  text += ", " + Bytes(data.size());
  // An F7 event need not begin with a message's first byte, so its bytes aren't classified.
  if (continued) return text;
  const std::string kind = SystemExclusiveKind(data);
  return kind.empty() ? text : text + " (" + kind + ")";
}

std::string Describe(std::span<const std::uint8_t> event, bool lengthCounted) {
  if (event.empty()) return "Empty event";
  const std::uint8_t status = event[0];
  const auto data = event.subspan(1);
  const int channel = (status & 0x0F) + 1;
  // Gives 0 for a data byte the event lacks, so a cut-off event isn't read past its end.
  auto value = [&](std::size_t i) { return i < data.size() ? int{data[i]} : 0; };
  std::ostringstream text;
  switch (status & 0xF0) {
    case 0x80:
      text << "Note Off " << value(0) << " velocity " << value(1);
      break;
    case 0x90:
      text << "Note On " << value(0) << " velocity " << value(1);
      break;
    case 0xA0:
      text << "Key Pressure " << value(0) << " = " << value(1);
      break;
    case 0xB0: {
      // Returns by itself because the controller's name comes after the channel, which the other
      // channel messages get at the end.
      text << "Control Change " << value(0) << " = " << value(1) << " ch " << channel;
      const std::string_view name = NameOf(kControllers, static_cast<std::uint8_t>(value(0)));
      if (!name.empty()) text << " (" << name << ")";
      return text.str();
    }
    case 0xC0:
      text << "Program Change " << value(0);
      break;
    case 0xD0:
      text << "Channel Pressure " << value(0);
      break;
    case 0xE0:
      // The low 7 bits come first in the event: 00 40 gives 8192, the centre.
      text << "Pitch Bend " << (value(1) << 7 | value(0));
      break;
    default:
      // A meta event has its length in both forms, so lengthCounted isn't asked here.
      if (status == 0xFF && !data.empty())
        return DescribeMeta(data[0],
                            CountedData(data.subspan(1)).value_or(std::span<const std::uint8_t>{}));
      if (status == 0xF0 || status == 0xF7) {
        const std::span<const std::uint8_t> counted =
            lengthCounted ? CountedData(data).value_or(std::span<const std::uint8_t>{}) : data;
        return DescribeSystemExclusive(counted, status == 0xF7);
      }
      // Also reached by an FF with no type byte after it.
      return "System Message";
  }
  text << " ch " << channel;
  return text.str();
}

}  // namespace

std::string DescribeEvent(std::span<const std::uint8_t> event) { return Describe(event, true); }

// Here the data of an F0 event starts right after the status byte; reading a length there would
// swallow message bytes.
std::string DescribePlayedEvent(std::span<const std::uint8_t> event) {
  return Describe(event, false);
}

}  // namespace state
