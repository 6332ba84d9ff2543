// The folder search of a collection: every file of a tree of folders taken, sorted, its output
// named and its identity kept, before any conversion starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/collection_inputs.h"

namespace {

namespace fs = std::filesystem;

// A tree as bench/collection.sh makes it: 10 disks of 10 folders, `files` songs in all (empty
// files: the search never reads them), with a few other files beside them.
class Tree {
 public:
  explicit Tree(int files) {
    std::string pattern = (fs::temp_directory_path() / "pellum-search.XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    for (int i = 0; i < files; ++i) {
      const fs::path folder = fs::path(root_) / ("disk" + std::to_string(i % 10)) /
                              ("folder" + std::to_string(i / 10 % 10));
      if (i < 100) fs::create_directories(folder);
      std::ofstream(folder / ("song" + std::to_string(i) + ".mid"));
      if (i % 50 == 0) std::ofstream(folder / ("notes" + std::to_string(i) + ".txt"));
    }
  }
  ~Tree() { fs::remove_all(root_); }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

// Argument: the number of songs.
void BM_GatherInputs(benchmark::State& state) {
  const Tree tree(static_cast<int>(state.range(0)));
  const std::string out = tree.root() + "-out";
  for (auto _ : state) {
    cli::Collection collection = cli::GatherInputs({tree.root()}, out);
    benchmark::DoNotOptimize(collection.items.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GatherInputs)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
