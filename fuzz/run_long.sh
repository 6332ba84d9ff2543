#!/usr/bin/env bash
# make fuzz-long: every fuzz target (or those of FUZZ_TARGETS) for SECONDS, all at once, each
# over its seeds and the corpus the long runs before it grew (fuzz/corpus-long/<target>/), so
# that each run goes on where the last one stopped instead of starting again from the seeds.
# After a run without a finding the corpus is minimised (libFuzzer's merge: only the inputs
# that reach something the seeds and the smaller inputs do not) and written back into the
# repository, and fuzz/corpus-long/runs.tsv adds the run's executions and time to the
# target's totals. A finding fails the run and changes nothing in the repository.
#
#   fuzz/run_long.sh BUILD_FOLDER SECONDS
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: fuzz/run_long.sh BUILD_FOLDER SECONDS}
seconds=${2:?usage: fuzz/run_long.sh BUILD_FOLDER SECONDS}
# shellcheck source=targets.sh
source fuzz/targets.sh
[ -z "${FUZZ_TARGETS:-}" ] || read -ra targets <<<"$FUZZ_TARGETS"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:malloc_context_size=10}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
long=fuzz/corpus-long
totals=$long/runs.tsv
mkdir -p "$long"
[ -e "$totals" ] || printf 'target\truns\texecutions\tseconds\n' >"$totals"

# The seeds of a target, copied into a folder.
copy_seeds() {
  local seeds
  for seeds in $(corpus_of "$1"); do cp fuzz/corpus/"$seeds"/* "$2"/; done
}

pids=()
for target in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$target" ] || { echo "no fuzz target $target in $build"; exit 2; }
  top=$build/fuzz-long/$target
  rm -rf "$top"
  mkdir -p "$top/work" "$top/artifacts"
  copy_seeds "$target" "$top/work"
  [ -d "$long/$target" ] && cp "$long/$target"/* "$top/work"/ 2>/dev/null
  read -ra dict <<<"$(dictionary_options "$target")"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    "${dict[@]}" -artifact_prefix="$top/artifacts/" -print_final_stats=1 \
    "$top/work" >"$top/fuzz.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  top=$build/fuzz-long/$target
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "fuzz_$target: FINDING (log: $top/fuzz.log); the corpus in $long is left as it was"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|fuzz_[a-z_]+: )' "$top/fuzz.log" | head -5
    ls "$top/artifacts"
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$top/fuzz.log")
  # The minimised corpus: the seeds first, so that only what reaches beyond them is taken.
  mkdir -p "$top/merged"
  copy_seeds "$target" "$top/merged"
  if ! "$build/fuzz/fuzz_$target" -merge=1 "$top/merged" "$top/work" >"$top/merge.log" 2>&1; then
    failed=1
    echo "fuzz_$target: the merge failed (log: $top/merge.log); the corpus is left as it was"
    continue
  fi
  for seeds in $(corpus_of "$target"); do
    for seed in fuzz/corpus/"$seeds"/*; do rm -f "$top/merged/$(basename "$seed")"; done
  done
  rm -rf "$long/$target"
  mkdir -p "$long/$target"
  cp "$top/merged"/* "$long/$target"/ 2>/dev/null
  kept=$(find "$long/$target" -type f | wc -l)
  # The target's totals, this run added.
  awk -F'\t' -v OFS='\t' -v t="$target" -v e="${runs:-0}" -v s="$seconds" '
    NR == 1 { print; next }
    $1 == t { print t, $2 + 1, $3 + e, $4 + s; done = 1; next }
    { print }
    END { if (!done) print t, 1, e, s }' "$totals" >"$totals.new" && mv "$totals.new" "$totals"
  total=$(awk -F'\t' -v t="$target" '$1 == t { print $3 " executions in " $4 " s over " $2 " runs" }' "$totals")
  echo "fuzz_$target: ${runs:-?} inputs in $seconds s, no finding; $kept inputs kept beyond the seeds; in all $total"
done
exit $failed
