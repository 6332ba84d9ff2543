#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, all at once, each over a copy of its seed corpus,
# so that the committed corpus stays as it is. Fails when any target finds something.
#
#   fuzz/run_fuzzers.sh BUILD_FOLDER SECONDS
#
# A finding is kept in BUILD_FOLDER/fuzz-artifacts/<target>/ (crash-*, leak-*, timeout-*,
# oom-*); replay it with BUILD_FOLDER/fuzz/fuzz_<target> FILE.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: fuzz/run_fuzzers.sh BUILD_FOLDER SECONDS}
seconds=${2:?usage: fuzz/run_fuzzers.sh BUILD_FOLDER SECONDS}
# shellcheck source=targets.sh
source fuzz/targets.sh

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:malloc_context_size=10}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for target in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts/$target
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  for seeds in $(corpus_of "$target"); do cp fuzz/corpus/"$seeds"/* "$corpus"/; done
  read -ra dict <<<"$(dictionary_options "$target")"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    "${dict[@]}" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$corpus" >"$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$build/fuzz-$target.log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "fuzz_$target: ${runs:-?} inputs in ${seconds} s, ${cov:-cov: ?}, no finding"
  else
    failed=1
    echo "fuzz_$target: FINDING (log: $log)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|fuzz_[a-z_]+: )' "$log" | head -5
    ls "$build/fuzz-artifacts/$target"
  fi
done
exit $failed
