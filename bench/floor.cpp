// The floor that a whole-process run is measured against: read the whole file into memory in
// one read and sum its bytes. Nothing that reads every byte of a file can be much faster.
//
//   pellum-floor FILE     prints the byte sum and the size
#include <cstdint>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: pellum-floor FILE\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 3;
  }
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  if (size < 0) {
    std::perror(argv[1]);
    std::fclose(file);
    return 3;
  }
  // Not zero-filled first: the floor touches each byte only by the read and the sum.
  auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
  const std::size_t read = std::fread(bytes.get(), 1, static_cast<std::size_t>(size), file);
  std::fclose(file);

  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < read; ++i) sum += bytes[i];
  // Printing the sum keeps the compiler from dropping the loop.
  std::printf("%llu %zu\n", static_cast<unsigned long long>(sum), read);
  return read == static_cast<std::size_t>(size) ? 0 : 3;
}
