// The hot paths of the file layer: variable-length numbers, the event reader and writer, and
// the block table under the churn of one event block after another.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/bench_support.h"
#include "smf/block.h"
#include "smf/chunk.h"
#include "smf/image_scanner.h"
#include "smf/smf_file.h"
#include "tools/dumpgen/generated_files.h"

namespace {

using bench_support::LoadTrack;

// Delta times as a dense track holds them: mostly one byte, some two, a few three and four.
std::vector<std::uint8_t> EncodedNumbers() {
  static constexpr std::uint32_t kValues[] = {
      0, 1, 5, 30, 120, 127, 128, 240, 480, 1920, 0x3FFF, 0x4000, 0x1FFFFF, 0x200000, 0x0FFFFFFF};
  std::vector<std::uint8_t> bytes;
  for (int round = 0; round < 64; ++round) {
    for (std::uint32_t value : kValues) {
      std::uint8_t buffer[4];
      const std::uint16_t count = WriteVarLen(buffer, static_cast<std::int32_t>(value));
      bytes.insert(bytes.end(), buffer, buffer + count);
    }
  }
  return bytes;
}

void BM_ReadVarLen(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = EncodedNumbers();
  std::int64_t numbers = 0;
  for (auto _ : state) {
    std::uint32_t at = 0;
    std::uint32_t sum = 0;
    while (at < bytes.size()) {
      std::uint32_t value = 0;
      at += ReadVarLen(bytes.data() + at, static_cast<std::uint32_t>(bytes.size() - at), &value);
      sum += value;
      ++numbers;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(numbers);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadVarLen);

// Every event of one dense track of notes and controllers (running status), each event block
// freed at once as the conversion run frees it. Argument: the file size in bytes.
void BM_ReadEvent(benchmark::State& state) {
  BlockTable blocks;
  dumpgen::DenseOptions options;
  options.size = static_cast<std::uint64_t>(state.range(0));
  options.tracks = 1;
  TrackChunk* track = LoadTrack(blocks, dumpgen::DenseFile(options), 0);
  // A few dozen live blocks, as in a conversion (input tracks, the converter's lists).
  std::vector<BlockHandle> live;
  for (int i = 0; i < 40; ++i) live.push_back(BlockAlloc(blocks, 12));

  std::int64_t events = 0;
  for (auto _ : state) {
    track->Rewind();
    std::uint32_t delta = 0;
    while (BlockHandle event = track->ReadEvent(&delta)) {
      BlockFree(blocks, event);
      ++events;
    }
  }
  state.SetItemsProcessed(events);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * track->length);
  for (BlockHandle block : live) BlockFree(blocks, block);
  track->Destroy();
}
BENCHMARK(BM_ReadEvent)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

std::vector<std::uint8_t> DenseFileOfOneTrack(std::int64_t size) {
  dumpgen::DenseOptions options;
  options.size = static_cast<std::uint64_t>(size);
  options.tracks = 1;
  return dumpgen::DenseFile(options);
}

// The same track stepped over in place, as the conversion run does: every event, and the walk
// to the end of the track that finds no System Exclusive event. Argument: the file size.
void BM_ScanEvents(benchmark::State& state) {
  const std::vector<std::uint8_t> file = DenseFileOfOneTrack(state.range(0));
  std::span<const std::uint8_t> track;
  ChunkScanner(file).Next(kTagMTrk, track);
  std::int64_t events = 0;
  for (auto _ : state) {
    EventScanner scanner(track);
    ScannedEvent event;
    while (scanner.Next(event)) ++events;
    benchmark::DoNotOptimize(scanner.Position());
  }
  state.SetItemsProcessed(events);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * track.size()));
}
BENCHMARK(BM_ScanEvents)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

void BM_ScanForSystemExclusive(benchmark::State& state) {
  const std::vector<std::uint8_t> file = DenseFileOfOneTrack(state.range(0));
  std::span<const std::uint8_t> track;
  ChunkScanner(file).Next(kTagMTrk, track);
  for (auto _ : state) {
    EventScanner scanner(track);
    ScannedEvent event;
    while (scanner.NextSystemExclusive(event)) {
    }
    benchmark::DoNotOptimize(scanner.Position());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * track.size()));
}
BENCHMARK(BM_ScanForSystemExclusive)
    ->Arg(64 << 10)
    ->Arg(4 << 20)
    ->Arg(100 << 20)
    ->Unit(benchmark::kMicrosecond);

// Appending events to a fresh track, as the converter fills its lists. Argument: events.
void BM_WriteEvent(benchmark::State& state) {
  BlockTable blocks;
  BlockHandle note = BlockAlloc(blocks, 3);
  (*note)[0] = 0x90;
  (*note)[1] = 0x3C;
  (*note)[2] = 0x40;
  const std::int64_t count = state.range(0);
  for (auto _ : state) {
    auto* track = new TrackChunk(blocks);
    track->Initialize();
    for (std::int64_t i = 0; i < count; ++i)
      track->WriteEvent(static_cast<std::uint32_t>(i & 0xFF), note);
    benchmark::DoNotOptimize(track->length);
    track->Destroy();
  }
  state.SetItemsProcessed(state.iterations() * count);
  BlockFree(blocks, note);
}
BENCHMARK(BM_WriteEvent)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// BlockAlloc and BlockFree with a few dozen live blocks: each step frees one of them and
// allocates a small block in its place, so first-fit reuses the slots freed in between.
void BM_BlockChurn(benchmark::State& state) {
  BlockTable blocks;
  constexpr int kLive = 40;
  std::array<BlockHandle, kLive> live{};
  for (BlockHandle& block : live) block = BlockAlloc(blocks, 3);
  std::uint32_t pick = 1;
  for (auto _ : state) {
    pick = pick * 1103515245u + 12345u;  // a fixed pseudo-random order
    BlockHandle& block = live[(pick >> 16) % kLive];
    BlockFree(blocks, block);
    block = BlockAlloc(blocks, 2 + static_cast<std::int32_t>(pick & 31));
    benchmark::DoNotOptimize(block);
  }
  state.SetItemsProcessed(state.iterations());
  for (BlockHandle block : live) BlockFree(blocks, block);
}
BENCHMARK(BM_BlockChurn);

}  // namespace
