// A small, fixed pseudo-random sequence (splitmix64), the same on every platform and every run,
// for the generated files and songs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dumpgen {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1.
  unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
  // A number from `low` to `high`, both included.
  unsigned Between(unsigned low, unsigned high) { return low + Below(high - low + 1); }
  // True once in `n` times.
  bool OneIn(unsigned n) { return Below(n) == 0; }
  // True `percent` times in 100.
  bool Percent(unsigned percent) { return Below(100) < percent; }
  // A data byte, 0-127.
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(128)); }
  // One of the elements of an array.
  template <typename T, std::size_t N>
  const T& Pick(const T (&choices)[N]) {
    return choices[Below(static_cast<unsigned>(N))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace dumpgen
