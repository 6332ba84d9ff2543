// The converter's hot paths: one whole bulk dump through ConvertBulkDump, and the whole
// conversion of a file held in memory, from its image to the image of the output file.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "convert/converter.h"
#include "run/convert_image.h"
#include "tools/dumpgen/generated_files.h"

namespace {

using bench_support::NewBlock;

// Every block of the bundled example's dump through ConvertBulkDump. Argument: the level
// (1 STANDARD, 3 Level 3). Making and destroying the converter is not timed.
void BM_ConvertBulkDump(benchmark::State& state) {
  ConversionContext context;
  std::vector<BlockHandle> dump;
  for (const dumpgen::Event& event : dumpgen::DumpEvents(dumpgen::ExampleSettings())) {
    dump.push_back(NewBlock(context.blocks, event.bytes));
  }
  const VqLevel level = LevelOfNumber(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto* converter = new Converter;
    converter->Init(context);
    state.ResumeTiming();
    for (BlockHandle event : dump) converter->ConvertBulkDump(event, level);
    benchmark::DoNotOptimize(converter->foundBulk);
    state.PauseTiming();
    converter->Destroy();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dump.size()));
  for (BlockHandle event : dump) BlockFree(context.blocks, event);
}
BENCHMARK(BM_ConvertBulkDump)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// The whole conversion of a generated file in memory (ConvertImage), Level 3, format 1.
// Argument 0: the bundled example; 1: a typical song of about 200 KB with the dump in its
// first track.
void BM_ConvertFile(benchmark::State& state) {
  ConversionContext context(Preferences{0, 2, 1});
  const dumpgen::Bytes file = state.range(0) == 0 ? dumpgen::ExampleFile() : dumpgen::SongFile();
  for (auto _ : state) {
    const ConversionResult result = ConvertImage(context, file);
    if (result.outcome != ConversionResult::Outcome::Converted) {
      state.SkipWithError("no bulk dump found");
      break;
    }
    benchmark::DoNotOptimize(result.output.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
  state.SetLabel(state.range(0) == 0 ? "example" : "song");
}
BENCHMARK(BM_ConvertFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
