// The texts of a compiled-in table kept in one array of characters, each row holding its text's
// place in it. A row that holds a pointer is one more address the loader fixes, in a private
// copy of the row's page, at every start of the program; a row of places is a constant that
// stays in the file's pages until it is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tables {

struct PooledText {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// Made at compile time: `Add` places each text after the last, or where the text added just
// before it lies when it is the same (rows of one value table name it one after another).
template <std::size_t N>
struct TextPool {
  std::array<char, N> chars{};
  std::size_t used = 0;
  PooledText last{};

  constexpr PooledText Add(std::string_view text) {
    if (used != 0 && Text(last) == text) return last;
    last = {static_cast<std::uint32_t>(used), static_cast<std::uint32_t>(text.size())};
    for (const char c : text) chars[used++] = c;
    return last;
  }
  constexpr std::string_view Text(PooledText text) const {
    return {chars.data() + text.offset, text.size};
  }
};

// The characters the texts `text(row)` of every row take in a pool.
template <typename Row, std::size_t N, typename Text>
constexpr std::size_t TextSize(const Row (&rows)[N], Text text) {
  std::size_t size = 0;
  for (const Row& row : rows) size += text(row).size();
  return size;
}

// A table's rows as compiled in, with the pool of their texts.
template <typename Packed, std::size_t Chars, std::size_t N>
struct PooledRows {
  TextPool<Chars> texts;
  std::array<Packed, N> rows{};
};

// Made at compile time: each row packed by `pack(row, texts)`, which adds its texts to the pool.
template <typename Packed, std::size_t Chars, typename Row, std::size_t N, typename Pack>
constexpr PooledRows<Packed, Chars, N> PackRows(const Row (&rows)[N], Pack pack) {
  PooledRows<Packed, Chars, N> packed;
  for (std::size_t i = 0; i < N; ++i) packed.rows[i] = pack(rows[i], packed.texts);
  return packed;
}

}  // namespace tables
