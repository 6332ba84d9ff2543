#include "cli/collection_run.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/collection_report.h"
#include "cli/exit_status.h"
#include "cli/output_batches.h"
#include "cli/parallel.h"
#include "convert/conversion_context.h"
#include "platform/file.h"
#include "platform/interrupted_writes.h"

namespace cli {
namespace {

constexpr std::size_t kProgressWidth = 79;
constexpr std::size_t kKeptInputMemory = std::size_t{1} << 20;

// SIGINT and SIGTERM held back from every thread of the run; the run looks for them between
// files instead of being ended by them, so that no file is left half-written. A second one,
// once the first has been seen, ends the process at once, as the signal would have (the file
// layer then removes the temporary files being written).
class HeldSignals {
 public:
  HeldSignals() {
    sigemptyset(&set_);
    for (const int signal : {SIGINT, SIGTERM}) {
      // One that the process was started ignoring (nohup, a background job) stays ignored.
      struct sigaction action {};
      if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
      sigaddset(&set_, signal);
    }
    pthread_sigmask(SIG_BLOCK, &set_, &previous_);
  }
  ~HeldSignals() {
    Arrived(nullptr);  // one that came at the very end is taken too, rather than ending the run
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // True once one of them has come. With `errors`, a second one abandons the run.
  bool Arrived(std::ostream* errors) {
    const timespec now{0, 0};
    for (int signal; (signal = sigtimedwait(&set_, nullptr, &now)) > 0;) {
      if (arrived_ && errors != nullptr) {
        *errors << "\npellum: interrupted again: the files under way are abandoned" << std::endl;
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        ::raise(signal);
      }
      arrived_ = true;
    }
    return arrived_;
  }

 private:
  sigset_t set_;
  sigset_t previous_;
  bool arrived_ = false;
};

// The outcome of a file whose conversion threw.
FileOutcome FailedOutcome(const CollectionItem& item, const std::exception_ptr& failure) {
  FileOutcome outcome;
  outcome.kind = FileOutcome::Kind::Failed;
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    outcome.message = "pellum: out of memory converting " + item.input;
  } catch (const std::exception& error) {
    outcome.message = "pellum: cannot convert " + item.input + ": " + error.what();
  } catch (...) {
    outcome.message = "pellum: cannot convert " + item.input + ": an unexpected failure";
  }
  return outcome;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int CollectionStatus(const Totals& totals, bool interrupted) {
  if (totals.failed > 0) return kExitFileError;
  if (interrupted) return kExitInterrupted;
  if (totals.written + totals.skipped > 0) return kExitOk;
  return kExitNothingFound;
}

int RunCollection(const Collection& collection, const CollectionSettings& settings,
                  std::ostream& out, std::ostream& errors) {
  const std::vector<CollectionItem>& items = collection.items;
  FileRules rules = settings.rules;
  rules.inputFiles = &collection.inputFiles;

  // Each outcome from its conversion until it is reported, and then only for --json: the
  // list of a large collection holds a pointer for each file that is not in the document.
  std::vector<std::unique_ptr<FileOutcome>> outcomes(items.size());
  // One context per worker: two conversions on two threads share nothing writable.
  const auto jobs = static_cast<unsigned>(
      std::clamp<std::size_t>(settings.jobs, 1, std::max<std::size_t>(items.size(), 1)));
  std::vector<std::unique_ptr<ConversionContext>> contexts;
  for (unsigned i = 0; i < jobs; ++i) {
    contexts.push_back(std::make_unique<ConversionContext>(settings.preferences));
    if (settings.prepareContext) settings.prepareContext(*contexts.back());
  }
  // Each worker reads its files into memory of its own, kept from file to file (with room for
  // any song), so that no file costs new memory and no heap keeps pieces of given-back memory.
  // A larger file gets memory of its own, given back after it.
  std::vector<platform::FileBytes> inputs(jobs);

  const bool showProgress = settings.terminal && !settings.quiet;
  bool progressShown = false;
  auto clearProgress = [&] {
    if (progressShown) errors << "\r\033[K" << std::flush;
    progressShown = false;
  };

  if (!settings.quiet) {
    for (const std::string& folder : collection.emptyFolders) {
      errors << "pellum: " << folder << " holds no MIDI file (.mid, .midi, .smf or .kar)\n";
    }
  }

  Totals totals;
  HeldSignals signals;
  bool interrupted = false;
  // The outputs are put in place a batch at a time; an item is reported once its output is.
  OutputBatches batches;
  std::deque<std::size_t> waiting;  // finished items, in order, not yet reported

  ParallelWork work;
  work.count = items.size();
  work.threads = jobs;
  work.work = [&](std::size_t index, unsigned worker) {
    platform::FileBytes& input = inputs[worker];
    if (input.capacity > kKeptInputMemory) input = {};
    platform::ReserveFileBytes(input, kKeptInputMemory);  // else the read asks for memory itself
    // The outcome is made first, so that nothing can fail once the output is staged.
    outcomes[index] = std::make_unique<FileOutcome>();
    *outcomes[index] =
        settings.convertFile
            ? settings.convertFile(items[index], rules, *contexts[worker], &input)
            : ConvertFile(items[index], rules, *contexts[worker], &input, &batches, index);
  };
  auto report = [&](std::size_t index) {
    const FileOutcome& outcome = *outcomes[index];
    totals.Count(outcome);
    if (outcome.kind == FileOutcome::Kind::Failed) {
      clearProgress();
      errors << outcome.message << '\n' << std::flush;
    }
    if (const std::string warning = EndingWarning(items[index].input, outcome);
        !warning.empty() && !settings.quiet) {
      clearProgress();
      errors << warning << '\n' << std::flush;
    }
    if (!settings.json) outcomes[index].reset();
  };
  // Reports the finished items in order as far as their outputs are in place; with `commit`,
  // first puts in place the batch that the next one waits for, however full it is.
  auto reportReady = [&](bool commit) {
    while (!waiting.empty()) {
      const std::size_t index = waiting.front();
      FileOutcome& outcome = *outcomes[index];
      if (outcome.staged) {
        std::optional<platform::FileResult> written = batches.Take(index);
        if (!written && commit) {
          batches.CommitAll();
          commit = false;
          written = batches.Take(index);
        }
        if (!written) return;
        FinishStaged(outcome, *written);
      }
      waiting.pop_front();
      report(index);
    }
  };
  // A conversion that failed by an exception (memory running out, above all) fails that file
  // alone; the run goes on with the next.
  work.done = [&](std::size_t index, std::exception_ptr failure) {
    if (failure)
      outcomes[index] = std::make_unique<FileOutcome>(FailedOutcome(items[index], failure));
    waiting.push_back(index);
    reportReady(false);
  };
  work.tick = [&] {
    reportReady(true);
    if (signals.Arrived(&errors)) {
      if (!interrupted && !settings.quiet) {
        clearProgress();
        errors << "pellum: interrupted: finishing the files under way (once more abandons them)\n"
               << std::flush;
      }
      interrupted = true;
      return true;
    }
    if (showProgress) {
      errors << '\r'
             << ProgressLine(totals, items.size(), SecondsSince(settings.started), kProgressWidth)
             << "\033[K" << std::flush;
      progressShown = true;
    }
    return false;
  };
  std::size_t done = 0;
  try {
    done = RunParallel(work);
  } catch (const std::system_error& failure) {
    clearProgress();
    errors << "pellum: cannot start " << jobs << (jobs == 1 ? " thread" : " threads")
           << " for the conversions (" << failure.what() << "); nothing was converted"
           << (jobs > 1 ? ", try fewer with --jobs" : "") << '\n';
    return kExitFileError;
  }
  batches.CommitAll();
  reportReady(false);
  if (signals.Arrived(nullptr)) interrupted = true;
  clearProgress();

  for (std::size_t i = done; i < items.size(); ++i) totals.Count(FileOutcome{});  // not converted
  const double seconds = SecondsSince(settings.started);
  if (settings.json) {
    std::vector<FileOutcome> reported(items.size());
    for (std::size_t i = 0; i < done; ++i) reported[i] = std::move(*outcomes[i]);
    outcomes.clear();
    out << JsonReport(items, reported, totals, seconds, interrupted);
  }
  if (!settings.quiet || interrupted) errors << SummaryLine(totals, seconds, interrupted) << '\n';
  return CollectionStatus(totals, interrupted);
}

bool MakeOutputFolder(const std::string& folder, std::ostream& errors) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && !std::filesystem::is_directory(folder, error)) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (!error) return true;
  errors << "pellum: cannot make the output folder " << folder << ": " << error.message() << '\n';
  return false;
}

unsigned CollectionJobs(unsigned asked) {
  if (asked != 0) return asked;
  return std::clamp(std::thread::hardware_concurrency(), 1u,
                    static_cast<unsigned>(platform::kMaxWritesAtOnce));
}

}  // namespace cli
