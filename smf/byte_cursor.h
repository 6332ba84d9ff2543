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
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Position() const { return at_; }
  std::size_t Remaining() const { return bytes_.size() - at_; }
  std::span<const std::uint8_t> Rest() const { return bytes_.subspan(at_); }

  std::optional<std::uint8_t> Byte() {
    if (Remaining() < 1) return std::nullopt;
    return bytes_[at_++];
  }
  std::optional<std::uint16_t> BigEndian16() {
    if (Remaining() < 2) return std::nullopt;
    const std::uint16_t value = LoadBigEndian16(bytes_.data() + at_);
    at_ += 2;
    return value;
  }
  std::optional<std::uint32_t> BigEndian32() {
    if (Remaining() < 4) return std::nullopt;
    const std::uint32_t value = LoadBigEndian32(bytes_.data() + at_);
    at_ += 4;
    return value;
  }
  // Two bytes of seven bits, the high one first (a bulk block's byte count).
  std::optional<std::uint32_t> Seven14() {
    if (Remaining() < 2) return std::nullopt;
    const std::uint32_t value = std::uint32_t{bytes_[at_]} * 128 + bytes_[at_ + 1];
    at_ += 2;
    return value;
  }
  // Three bytes, high << 16 | mid << 8 | low (a device address).
  std::optional<std::uint32_t> BigEndian24() {
    if (Remaining() < 3) return std::nullopt;
    const std::uint32_t value =
        std::uint32_t{bytes_[at_]} << 16 | std::uint32_t{bytes_[at_ + 1]} << 8 | bytes_[at_ + 2];
    at_ += 3;
    return value;
  }
  // A variable-length number as ReadVarLen reads one: it must end within the bytes that remain.
  std::optional<std::uint32_t> VarLen() {
    std::uint32_t value = 0;
    const std::uint16_t used = ReadVarLen(bytes_.data() + at_, VarLenRoom(), &value);
    if (used == 0) return std::nullopt;
    at_ += used;
    return value;
  }
  // The next `count` bytes.
  std::optional<std::span<const std::uint8_t>> Bytes(std::size_t count) {
    if (Remaining() < count) return std::nullopt;
    const std::span<const std::uint8_t> bytes = bytes_.subspan(at_, count);
    at_ += count;
    return bytes;
  }

 private:
  std::uint32_t VarLenRoom() const {
    return static_cast<std::uint32_t>(Remaining() < 0xFFFF ? Remaining() : 0xFFFF);
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// The data of a System Exclusive or meta event as a file holds it: a variable-length count,
// then the bytes it counts, cut to those present (what the event lacks is not invented).
// Nothing when the count does not end within the bytes.
inline std::optional<std::span<const std::uint8_t>> CountedData(
    std::span<const std::uint8_t> countThenData) {
  ByteCursor cursor(countThenData);
  const std::optional<std::uint32_t> count = cursor.VarLen();
  if (!count) return std::nullopt;
  const std::span<const std::uint8_t> rest = cursor.Rest();
  return rest.first(*count < rest.size() ? *count : rest.size());
}
