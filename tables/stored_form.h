// The stored form of a compiled-in table: its used bytes padded with zeros to a multiple of
// 16 bytes, then the two bytes of every pair exchanged (16-bit little-endian words). Loading a
// table exchanges the pairs back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tables {

// The size of the stored form of a table of `usedSize` bytes.
constexpr std::size_t StoredSize(std::size_t usedSize) { return (usedSize + 15) / 16 * 16; }

template <std::size_t N>
constexpr std::array<std::uint8_t, StoredSize(N)> ToStoredForm(
    const std::array<std::uint8_t, N>& used) {
  std::array<std::uint8_t, StoredSize(N)> stored{};
  for (std::size_t i = 0; i < N; ++i) stored[i] = used[i];
  for (std::size_t i = 0; i < stored.size(); i += 2) std::swap(stored[i], stored[i + 1]);
  return stored;
}

// The used form of a stored table, padding and all: every pair exchanged back.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> ToUsedForm(const std::array<std::uint8_t, N>& stored) {
  std::array<std::uint8_t, N> used = stored;
  for (std::size_t i = 0; i + 1 < N; i += 2) std::swap(used[i], used[i + 1]);
  return used;
}

// The used form of the stored table `Stored`, compiled in beside it: what the program reads in
// place (ResourceEntry::used).
template <const auto& Stored>
inline constexpr auto kUsedFormOf = ToUsedForm(Stored);

}  // namespace tables
