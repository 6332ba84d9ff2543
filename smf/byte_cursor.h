// The one bounded reader of bytes for headers and numbers: a cursor over a span that knows how
// many bytes remain. A read that the bytes do not hold gives nothing and leaves the cursor
// where it was; nothing is read past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "smf/block.h"

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes)
      : begin_(bytes.begin()), at_(bytes.begin()), end_(bytes.end()) {}

  std::size_t Position() const { return static_cast<std::size_t>(at_ - begin_); }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - at_); }
  std::span<const std::uint8_t> Rest() const { return {at_, end_}; }

  std::optional<std::uint8_t> Next8() {
    if (Remaining() < 1) return std::nullopt;
    return *at_++;
  }
  std::optional<std::uint16_t> Next16() {
    if (Remaining() < 2) return std::nullopt;
    const std::uint16_t value = LoadBigEndian16(&*at_);
    at_ += 2;
    return value;
  }
  std::optional<std::uint32_t> Next32() {
    if (Remaining() < 4) return std::nullopt;
    const std::uint32_t value = LoadBigEndian32(&*at_);
    at_ += 4;
    return value;
  }
  // Two bytes of seven bits, the high one first (a bulk block's byte count).
  std::optional<std::uint32_t> Next14() {
    if (Remaining() < 2) return std::nullopt;
    const std::uint32_t value = std::uint32_t{at_[0]} * 128 + at_[1];
    at_ += 2;
    return value;
  }
  // Three bytes, high << 16 | mid << 8 | low (a device address).
  std::optional<std::uint32_t> Next24() {
    if (Remaining() < 3) return std::nullopt;
    const std::uint32_t value = std::uint32_t{at_[0]} << 16 | std::uint32_t{at_[1]} << 8 | at_[2];
    at_ += 3;
    return value;
  }
  // A variable-length number as ReadVarLen reads one: it must end within the bytes that remain.
  std::optional<std::uint32_t> NextVarLen() {
    if (Remaining() == 0) return std::nullopt;
    std::uint32_t value = 0;
    const std::uint16_t used = ReadVarLen(&*at_, VarLenRoom(), &value);
    if (used == 0) return std::nullopt;
    at_ += used;
    return value;
  }
  // The next `count` bytes.
  std::optional<std::span<const std::uint8_t>> NextBytes(std::size_t count) {
    if (Remaining() < count) return std::nullopt;
    const std::span<const std::uint8_t> bytes(at_, at_ + static_cast<std::ptrdiff_t>(count));
    at_ += static_cast<std::ptrdiff_t>(count);
    return bytes;
  }

 private:
  using Iterator = std::span<const std::uint8_t>::iterator;

  std::uint32_t VarLenRoom() const {
    return static_cast<std::uint32_t>(Remaining() < 0xFFFF ? Remaining() : 0xFFFF);
  }

  Iterator begin_;
  Iterator at_;
  Iterator end_;
};

// The data of a System Exclusive or meta event as a file holds it: a variable-length count,
// then the bytes it counts, cut to those present (what the event lacks is not invented).
// Nothing when the count does not end within the bytes.
inline std::optional<std::span<const std::uint8_t>> CountedData(
    std::span<const std::uint8_t> countThenData) {
  ByteCursor cursor(countThenData);
  const std::optional<std::uint32_t> count = cursor.NextVarLen();
  if (!count) return std::nullopt;
  return cursor.NextBytes(*count < cursor.Remaining() ? *count : cursor.Remaining());
}
