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

}  // namespace tables
