// Lays out a table of exactly N used bytes at compile time, numbers big-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tables/hex_text.h"

namespace tables {

template <std::size_t N>
class ByteWriter {
 public:
  constexpr void PutByte(unsigned value) {
    Require(position_ < N, "table is longer than its size");
    Require(value <= 0xFF, "byte value above 0xFF");
    bytes_[position_++] = static_cast<std::uint8_t>(value);
  }
  constexpr void PutBigEndian16(unsigned value) {
    Require(value <= 0xFFFF, "16-bit value above 0xFFFF");
    PutByte(value >> 8);
    PutByte(value & 0xFF);
  }
  constexpr void PutBigEndian32(std::uint32_t value) {
    PutBigEndian16(value >> 16);
    PutBigEndian16(value & 0xFFFF);
  }
  constexpr void PutBytes(const HexBytes& hex) {
    for (std::size_t i = 0; i < hex.count; ++i) PutByte(hex[i]);
  }
  // The finished table; every one of its N bytes must have been put.
  constexpr std::array<std::uint8_t, N> Finish() const {
    Require(position_ == N, "table is shorter than its size");
    return bytes_;
  }

 private:
  std::array<std::uint8_t, N> bytes_{};
  std::size_t position_ = 0;
};

// A table given whole as hex text of exactly N bytes.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> HexTable(std::string_view text) {
  ByteWriter<N> writer;
  writer.PutBytes(ParseHex(text));
  return writer.Finish();
}

}  // namespace tables
