#include "state/event_words.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <sstream>
#include <string_view>

#include "smf/block.h"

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

std::string_view NameOf(std::span<const Named> table, std::uint8_t number) {
  for (const Named& entry : table) {
    if (entry.number == number) return entry.name;
  }
  return {};
}

// Text of a meta event, quoted, with bytes outside printable ASCII as \xNN.
std::string Quoted(std::span<const std::uint8_t> text) {
  constexpr std::size_t kShown = 60;
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const std::uint8_t c = text[i];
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
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", type);
    text << "Meta Event " << hex << ", " << Bytes(data.size());
    return text.str();
  }
  text << name;
  if (type >= 0x01 && type <= 0x07) {
    text << " " << Quoted(data);
  } else if (type == 0x51 && data.size() == 3) {
    const std::uint32_t micros = (data[0] << 16) | (data[1] << 8) | data[2];
    if (micros > 0) {
      text << " " << std::setprecision(6) << 60000000.0 / micros << " bpm (" << micros
           << " us per quarter note)";
    }
  } else if (type == 0x58 && data.size() == 4) {
    text << " " << int{data[0]} << "/";
    if (data[1] < 16) {
      text << (1 << data[1]);
    } else {
      text << "2^" << int{data[1]};
    }
    text << ", " << int{data[2]} << " clocks per click, " << int{data[3]} << " 32nds per quarter";
  } else if (type == 0x59 && data.size() == 2) {
    const int accidentals = static_cast<std::int8_t>(data[0]);
    text << " " << (accidentals < 0 ? -accidentals : accidentals)
         << (accidentals < 0 ? " flat" : " sharp")
         << (accidentals == 1 || accidentals == -1 ? "" : "s") << (data[1] ? " minor" : " major");
  } else if ((type == 0x20 || type == 0x21) && data.size() == 1) {
    text << " " << int{data[0]};
  } else if (type != 0x2F) {
    text << ", " << Bytes(data.size());
  }
  return text.str();
}

// What a System Exclusive message is, from its data bytes (after the length): "" when it is
// none of the messages a set-up holds.
std::string SystemExclusiveKind(std::span<const std::uint8_t> data) {
  constexpr std::uint8_t kGmSystemOn[] = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
  constexpr std::uint8_t kMaker = 0x43, kModel = 0x4C;
  if (std::ranges::equal(data, kGmSystemOn)) return "GM System On";
  if (data.size() == 7 && data[0] == 0x7F && data[1] == 0x7F && data[2] == 0x04 &&
      data[3] == 0x01 && data[6] == 0xF7) {
    return "Master Volume " + std::to_string(data[5]);
  }
  if (data.size() < 3 || data[0] != kMaker || data[2] != kModel || data.back() != 0xF7) return "";
  const std::uint8_t kind = data[1] & 0xF0;
  if (kind == 0x10 && data.size() == 8 && data[3] == 0 && data[4] == 0 && data[5] == 0x7E &&
      data[6] == 0) {
    return "VQ System On";
  }
  if (kind == 0x10 && data.size() >= 8) {
    return "VQ Parameter Change " + HexLine(data.subspan(3, 3)) + " = " +
           HexLine(data.subspan(6, data.size() - 7));
  }
  if (kind == 0x00 && data.size() >= 9) {
    const int count = data[3] << 7 | data[4];
    return "VQ Bulk Dump " + HexLine(data.subspan(5, 3)) + ", " + std::to_string(count) +
           (count == 1 ? " data byte" : " data bytes");
  }
  return "";
}

std::string DescribeSystemExclusive(std::span<const std::uint8_t> data, bool continued) {
  std::string text = continued ? "System Exclusive (continued or escaped)" : "System Exclusive";
  text += ", " + Bytes(data.size());
  if (continued) return text;
  const std::string kind = SystemExclusiveKind(data);
  return kind.empty() ? text : text + " (" + kind + ")";
}

// Cuts a variable-length length and the bytes it counts from `rest`; what the event holds
// beyond it is left out, what it lacks is not invented.
std::span<const std::uint8_t> CountedData(std::span<const std::uint8_t> rest) {
  std::uint32_t length = 0;
  const std::uint16_t used =
      ReadVarLen(rest.data(), static_cast<std::uint32_t>(rest.size()), &length);
  if (used == 0) return {};
  rest = rest.subspan(used);
  return rest.first(std::min<std::size_t>(length, rest.size()));
}

std::string Describe(std::span<const std::uint8_t> event, bool lengthCounted) {
  if (event.empty()) return "Empty event";
  const std::uint8_t status = event[0];
  const auto data = event.subspan(1);
  const int channel = (status & 0x0F) + 1;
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
      text << "Pitch Bend " << (value(1) << 7 | value(0));
      break;
    default:
      if (status == 0xFF && !data.empty())
        return DescribeMeta(data[0], CountedData(data.subspan(1)));
      if (status == 0xF0 || status == 0xF7) {
        return DescribeSystemExclusive(lengthCounted ? CountedData(data) : data, status == 0xF7);
      }
      return "System Message";
  }
  text << " ch " << channel;
  return text.str();
}

}  // namespace

std::string HexLine(std::span<const std::uint8_t> bytes) {
  std::string line;
  for (const std::uint8_t b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X ", b);
    line += hex;
  }
  if (!line.empty()) line.pop_back();
  return line;
}

std::string DescribeEvent(std::span<const std::uint8_t> event) { return Describe(event, true); }

std::string DescribePlayedEvent(std::span<const std::uint8_t> event) {
  return Describe(event, false);
}

}  // namespace state
