// Byte fixtures written as annotated hex: "00 90 3C 40  # note on" -> {0x00, 0x90, 0x3C, 0x40}.
// Everything after '#' on a line is a comment; any other non-hex character separates bytes.
#pragma once

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

inline std::vector<std::uint8_t> Hex(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  int nibbles = 0;
  unsigned value = 0;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  auto flush = [&] {
    if (nibbles == 1) throw std::invalid_argument("odd number of hex digits in fixture");
    nibbles = 0;
  };
  bool comment = false;
  for (char c : text) {
    if (comment) {
      if (c == '\n') comment = false;
      continue;
    }
    if (c == '#') {
      flush();
      comment = true;
      continue;
    }
    const int d = digit(c);
    if (d < 0) {
      flush();
      continue;
    }
    value = (value << 4) | static_cast<unsigned>(d);
    if (++nibbles == 2) {
      bytes.push_back(static_cast<std::uint8_t>(value));
      value = 0;
      nibbles = 0;
    }
  }
  flush();
  return bytes;
}

// The bytes as "00 90 3C 40", for failure messages.
inline std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  std::ostringstream out;
  const char* digits = "0123456789ABCDEF";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out << ' ';
    out << digits[bytes[i] >> 4] << digits[bytes[i] & 0x0F];
  }
  return out.str();
}

}  // namespace testing_support
