// Table bytes written as hex text and read at compile time: "12 0A 08" gives 12 0A 08.
// Spaces separate bytes, commas separate groups (one multi-byte parameter each), so the
// sources can list the values just as the parameter lists show them. And the other way, the
// one writer of bytes and addresses as hex text for people to read (HexText, AddressText).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace tables {

// Stops the build when a table breaks one of its rules: the builders run in constant
// evaluation, where reaching the throw is a compile error that names `rule`.
constexpr void Require(bool ok, const char* rule) {
  if (!ok) throw rule;
}

inline constexpr std::size_t kMaxHexBytes = 64;

struct HexBytes {
  std::array<std::uint8_t, kMaxHexBytes> bytes{};
  std::size_t count = 0;
  std::size_t smallestGroup = 0;  // bytes in the shortest comma-separated group
  std::size_t largestGroup = 0;   // bytes in the longest one

  constexpr std::uint8_t operator[](std::size_t i) const { return bytes[i]; }
  // Whether every comma-separated group holds exactly `size` bytes.
  constexpr bool EveryGroupHolds(std::size_t size) const {
    return smallestGroup == size && largestGroup == size;
  }
};

constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads two-digit hex bytes. An empty text gives no bytes; an empty group, a byte of other
// than two digits or any other character stops the build.
constexpr HexBytes ParseHex(std::string_view text) {
  HexBytes result;
  if (text.empty()) return result;
  std::size_t group = 0;
  bool firstGroup = true;
  auto closeGroup = [&] {
    Require(group > 0, "hex text has an empty group");
    result.smallestGroup =
        firstGroup || group < result.smallestGroup ? group : result.smallestGroup;
    result.largestGroup = group > result.largestGroup ? group : result.largestGroup;
    firstGroup = false;
    group = 0;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ') {
      ++i;
    } else if (c == ',') {
      closeGroup();
      ++i;
    } else {
      Require(i + 1 < text.size(), "hex byte needs two digits");
      const int high = HexDigitValue(c);
      const int low = HexDigitValue(text[i + 1]);
      Require(high >= 0 && low >= 0, "hex text holds a character that is not a hex digit");
      Require(i + 2 == text.size() || text[i + 2] == ' ' || text[i + 2] == ',',
              "hex byte needs exactly two digits");
      Require(result.count < kMaxHexBytes, "hex text holds too many bytes");
      result.bytes[result.count++] = static_cast<std::uint8_t>(high * 16 + low);
      ++group;
      i += 2;
    }
  }
  closeGroup();
  return result;
}

// "0A": one byte as two upper-case hex digits.
inline std::string HexByte(std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

// "F0 43 10 4C": bytes as hex digits with a space between; past the first `most` of them,
// " ..." stands for the rest.
inline std::string HexText(std::span<const std::uint8_t> bytes,
                           std::size_t most = std::numeric_limits<std::size_t>::max()) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && i < most; ++i) {
    if (i > 0) text += ' ';
    text += HexByte(bytes[i]);
  }
  if (bytes.size() > most) text += " ...";
  return text;
}

// "08 00 0B": a device address (high << 16 | mid << 8 | low) as its three bytes.
inline std::string AddressText(std::uint32_t address) {
  const std::uint8_t bytes[] = {static_cast<std::uint8_t>(address >> 16),
                                static_cast<std::uint8_t>(address >> 8),
                                static_cast<std::uint8_t>(address)};
  return HexText(bytes);
}

}  // namespace tables
