// The converter's hot paths: one whole bulk dump through ConvertBulkDump, and the whole
// conversion of a file held in memory, from its image to the image of the output file.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "convert/converter.h"
#include "convert/shared_values.h"
#include "run/conversion_run.h"
#include "smf/smf_file.h"
#include "tools/dumpgen/generated_files.h"

namespace {

using bench_support::NewBlock;

// The run's values as a run with the default preferences sets them (480 ticks per quarter).
void PrepareRunValues(std::int16_t level, std::int16_t format) {
  preferences = Preferences{};
  preferences.outputVQLevel = level;
  preferences.outputSMFFormat = format;
  tickStep = 2;
  heldChorusSend = 0;
}

// Every block of the bundled example's dump through ConvertBulkDump. Argument: the level
// (1 STANDARD, 3 Level 3). Making and destroying the converter is not timed.
void BM_ConvertBulkDump(benchmark::State& state) {
  BlockTableInit();
  PrepareRunValues(0, 0);
  std::vector<BlockHandle> dump;
  for (const dumpgen::Event& event : dumpgen::DumpEvents(dumpgen::ExampleSettings())) {
    dump.push_back(NewBlock(event.bytes));
  }
  const auto level = static_cast<std::uint16_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto* converter = new Converter;
    converter->Init();
    state.ResumeTiming();
    for (BlockHandle event : dump) converter->ConvertBulkDump(event, level);
    benchmark::DoNotOptimize(converter->foundBulk);
    state.PauseTiming();
    converter->Destroy();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dump.size()));
  for (BlockHandle event : dump) BlockFree(event);
  BlockTableRelease();
}
BENCHMARK(BM_ConvertBulkDump)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// A user interface that is never asked anything: ConvertTracks shows nothing.
class SilentUi : public RunUi {
 public:
  void ChooseInputFile(FileChoice& choice) override { choice.ok = 0; }
  void ChooseOutputFile(FileChoice& choice) override { choice.ok = 0; }
  void ShowProgress(std::string_view) override {}
  void HideProgress() override {}
  void ShowMessage(std::string_view, std::string_view) override {}
  void ShowFileError(const platform::FileResult&) override {}
};

SmfHolder* NewHolder() {
  auto* holder = new SmfHolder;
  holder->Create();
  return holder;
}

// The conversion run between reading the input and writing the output, on a file image in
// memory: load the input, prepare the output header, convert the tracks, build the image.
std::int32_t ConvertImage(BlockHandle input, std::int16_t format) {
  inputHolder = NewHolder();
  inputHolder->GetFile()->LoadImage(input);
  outputHolder = NewHolder();
  SmfFile* output = outputHolder->GetFile();
  HeaderChunk* header = output->GetHeader();
  header->SetField(2, 480);
  header->SetField(0, static_cast<std::uint16_t>(format));
  if (format > 0) {
    output->InsertTrack(1);
    header->SetField(1, 2);
  }
  output->UpdateFromHeader();

  SilentUi ui;
  ConversionRun run(ui);
  run.ConvertTracks(inputHolder, outputHolder,
                    static_cast<std::uint16_t>(preferences.outputVQLevel + 1));
  BlockHandle image = output->BuildImage();
  const std::int32_t size = bulkFound != 0 ? BlockSize(image) : 0;
  BlockFree(image);
  inputHolder->Delete();
  outputHolder->Delete();
  inputHolder = nullptr;
  outputHolder = nullptr;
  return size;
}

// The whole conversion of a generated file in memory. Argument 0: the bundled example;
// 1: a typical song of about 200 KB with the dump in its first track.
void BM_ConvertFile(benchmark::State& state) {
  BlockTableInit();
  PrepareRunValues(2, 1);
  const dumpgen::Bytes file = state.range(0) == 0 ? dumpgen::ExampleFile() : dumpgen::SongFile();
  BlockHandle input = NewBlock(file);
  for (auto _ : state) {
    if (ConvertImage(input, preferences.outputSMFFormat) == 0) {
      state.SkipWithError("no bulk dump found");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
  state.SetLabel(state.range(0) == 0 ? "example" : "song");
  BlockFree(input);
  BlockTableRelease();
}
BENCHMARK(BM_ConvertFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
