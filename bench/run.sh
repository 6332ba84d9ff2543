#!/usr/bin/env bash
# Whole-process benchmark of `pellum convert` and of `pellum --version`, measured beside the
# floor program.
#
#   bench/run.sh [--runs N] [--output-dir DIR] [--collection-files N] [--build DIR]
#   bench/run.sh [--runs N] [--output-dir DIR] [--collection-files N] --pellum PATH
#                --dumpgen PATH --floor PATH
#
# Without the three binaries it configures and builds a Release tree in build-bench (or DIR)
# with PELLUM_BENCH=ON and takes pellum, pellum-dumpgen and pellum-floor from there.
#
# The inputs, made with the project's generator in a temporary folder that is deleted at the
# end:
#   worst-1MB, worst-10MB, worst-100MB  format 1, 16 tracks of dense note and controller
#                                       events with running status and no dump, so the run
#                                       reads every event of every track
#   dump-last-100MB                     the same with the whole dump in the last track
#   song-200KB                          a typical song with the whole dump in its first track
#   version                             an empty file: `pellum --version` beside the floor
#                                       program reading it, which is start-up alone
#   dense-song-100MB                    dump-last-100MB with its notes from the second measure
#                                       on (--set-up-measure), written as the song with its
#                                       set-up (`--song`): read, checked, planned, checked on the
#                                       tone generator's state and written as a second image
#   collection-3000                     bench/collection.sh's collection of N songs (default
#                                       3,000, one in ten with a dump; --collection-files N),
#                                       `pellum convert COLLECTION --output-dir OUT` with OUT in
#                                       the temporary folder, on the same disk as the songs,
#                                       beside the floor of reading every file with as many
#                                       readers (xargs -P); the same run with OUT on a tmpfs is
#                                       on a line above the table
#
# Each case times `pellum convert INPUT -o OUT --force` (for version: `pellum --version`) and
# the floor program (which reads the whole file into memory and sums its bytes; it is linked
# as pellum is), both installed into the temporary folder first, side by side: N runs each (default 7, at least 5; the two short cases, song
# and version, 5 x N), with hyperfine when it is installed, otherwise with a loop of its own
# that alternates the two commands. Peak resident memory comes from /usr/bin/time. The table
# gives the medians, the ratio to the floor, the time per MB (1 MB = 10^6 bytes) and the peak
# memory beside its target of 1.2 x the input + 16 MB (2.2 x for the dense song, whose output
# is a second image); the lines under it say which targets are met: the large cases within
# 1.3x the floor, the typical song within 1.5x the floor and under 3 ms, pellum --version within
# 1.3x the floor, the time per MB at 100 MB within 1.3x that at 10 MB, the dense song within 3x
# the floor, the collection within 2x its floor. The first lines give the machine and its load
# average before and after.
#
# The build uses $JOBS parallel jobs (default: the number of CPUs).
#
# pellum writes its output through a temporary file that it flushes to the disk (fsync) before
# renaming it, which on a slow disk costs milliseconds of its own; --output-dir puts the output
# files elsewhere (for example on a tmpfs such as /dev/shm) to see the run without that wait.
set -euo pipefail

runs=7
collection_files=3000
build=""
output_dir=""
pellum=""
dumpgen=""
floor=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --output-dir) output_dir="$2"; shift 2 ;;
    --collection-files) collection_files="$2"; shift 2 ;;
    --pellum) pellum="$2"; shift 2 ;;
    --dumpgen) dumpgen="$2"; shift 2 ;;
    --floor) floor="$2"; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
done
if (( runs < 5 )); then
  echo "run.sh: --runs must be at least 5" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ -z "$pellum$dumpgen$floor" ]]; then
  build="${build:-$root/build-bench}"
  echo "Building Release in $build ..." >&2
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLUM_BENCH=ON -DPELLUM_GUI=OFF \
    -DPELLUM_TESTS=OFF >/dev/null
  cmake --build "$build" -j"${JOBS:-$(nproc)}" --target pellum pellum-dumpgen pellum-floor >/dev/null
  pellum="$build/cli/pellum"
  dumpgen="$build/tools/dumpgen/pellum-dumpgen"
  floor="$build/bench/pellum-floor"
elif [[ -z "$pellum" || -z "$dumpgen" || -z "$floor" ]]; then
  echo "run.sh: give all of --pellum, --dumpgen and --floor, or none" >&2
  exit 2
fi
for binary in "$pellum" "$dumpgen" "$floor" /usr/bin/time; do
  [[ -x "$binary" ]] || { echo "run.sh: $binary is missing" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/pellum-bench.XXXXXX")"
trap 'rm -rf "$work"; [[ -n "$output_dir" ]] && rm -f "$output_dir/pellum-bench-out-$$.mid"' EXIT

# pellum and the floor program are timed as they run once installed: copied with install(1)
# into a folder of their own. A program the linker has just written can sit in the page cache
# in many small pieces, and then each start of pellum (3 MB) maps its pages a tenth of a
# millisecond more slowly than those of the same file installed.
mkdir "$work/bin"
install -m 755 "$pellum" "$work/bin/pellum"
install -m 755 "$floor" "$work/bin/pellum-floor"
pellum="$work/bin/pellum"
floor="$work/bin/pellum-floor"
if [[ -n "$output_dir" ]]; then
  output="$output_dir/pellum-bench-out-$$.mid"
else
  output="$work/out.mid"
fi

# name | pellum's exit status (1: no dump found) | generator arguments ("" an empty file)
cases=(
  "worst-1MB|1|dense --size 1000000"
  "worst-10MB|1|dense --size 10000000"
  "worst-100MB|1|dense --size 100000000"
  "dump-last-100MB|0|dense --size 100000000 --dump-last"
  "song-200KB|0|song"
  "version|0|"
  "dense-song-100MB|0|dense --size 100000000 --dump-last --set-up-measure"
)

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Generating the inputs in $work ..." >&2
for entry in "${cases[@]}"; do
  IFS='|' read -r name expected generator <<<"$entry"
  if [[ -z "$generator" ]]; then
    : >"$work/$name.mid"
    "$pellum" --version >/dev/null || { echo "run.sh: pellum --version failed" >&2; exit 1; }
    continue
  fi
  read -r -a arguments <<<"$generator"
  "$dumpgen" "${arguments[0]}" "$work/$name.mid" "${arguments[@]:1}" >/dev/null
  # The timings ignore the exit status, so the run is checked once here.
  status=0
  song=()
  [[ "$name" == dense-song-* ]] && song=(--song)
  "$pellum" convert "$work/$name.mid" -o "$work/check.mid" --force "${song[@]}" >/dev/null 2>&1 ||
    status=$?
  if [[ "$status" != "$expected" ]]; then
    echo "run.sh: pellum convert $name.mid exited with $status, not $expected" >&2
    exit 1
  fi
done

# Prints the median of the numbers on standard input.
median() {
  sort -g | awk '{ value[NR] = $1 } END {
    if (NR % 2) print value[(NR + 1) / 2]; else print (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
}

# Runs a command and prints its wall time in seconds; its exit status 0 or 1 both count as a
# run (pellum exits with 1 when a file holds no dump).
wall_time() {
  local start end status=0
  start=$EPOCHREALTIME  # bash's own clock: no process is started to read it
  "$@" >/dev/null 2>&1 || status=$?
  end=$EPOCHREALTIME
  if (( status > 1 )); then
    echo "run.sh: '$*' failed with status $status" >&2
    return 1
  fi
  awk -v start="$start" -v end="$end" 'BEGIN { printf "%.6f\n", end - start }'
}

# time_pair INPUT OUTPUT RUNS [--version | --song]: the median seconds of pellum and of the
# floor, as "PELLUM FLOOR"; with --version pellum shows its version instead of converting
# INPUT, with --song it writes the song with its set-up.
time_pair() {
  local input="$1" output="$2" runs="$3"
  local -a command=("$pellum" convert "$input" -o "$output" --force)
  [[ "${4:-}" == --version ]] && command=("$pellum" --version)
  [[ "${4:-}" == --song ]] && command+=(--song)
  if command -v hyperfine >/dev/null; then
    local csv="$work/times.csv"
    # Its warnings about pellum's exit status 1 (no dump) are expected; other messages are shown
    # when it fails.
    hyperfine --shell=none --ignore-failure --warmup 1 --runs "$runs" --style none \
      --export-csv "$csv" \
      "${command[*]}" "$floor $input" >/dev/null 2>"$work/hyperfine" ||
      { cat "$work/hyperfine" >&2; return 1; }
    awk -F, 'NR > 1 { printf "%s ", $4 } END { print "" }' "$csv"
  else
    local i pellum_times="" floor_times=""
    wall_time "${command[@]}" >/dev/null  # warm-up
    wall_time "$floor" "$input" >/dev/null
    for ((i = 0; i < runs; ++i)); do
      pellum_times+="$(wall_time "${command[@]}")"$'\n'
      floor_times+="$(wall_time "$floor" "$input")"$'\n'
    done
    echo "$(median <<<"${pellum_times%$'\n'}") $(median <<<"${floor_times%$'\n'}")"
  fi
}

# Peak resident memory of pellum in KiB (the largest of three runs).
peak_memory() {
  local input="$1" output="$2" i peak=0 kib
  local -a command=("$pellum" convert "$input" -o "$output" --force)
  [[ "${3:-}" == --version ]] && command=("$pellum" --version)
  [[ "${3:-}" == --song ]] && command+=(--song)
  for i in 1 2 3; do
    /usr/bin/time -f '%M' -o "$work/memory" "${command[@]}" >/dev/null 2>&1 || true
    kib=$(tail -n 1 "$work/memory")
    (( kib > peak )) && peak=$kib
  done
  echo "$peak"
}

echo "Timing $runs runs of each ..." >&2
results="$work/results"
: >"$results"
for entry in "${cases[@]}"; do
  name="${entry%%|*}"
  input="$work/$name.mid"
  bytes=$(stat -c %s "$input")
  case_runs=$runs
  flag=""
  [[ "$name" == song-* || "$name" == version ]] && case_runs=$((runs * 5))
  [[ "$name" == version ]] && flag=--version
  [[ "$name" == dense-song-* ]] && flag=--song
  times=$(time_pair "$input" "$output" "$case_runs" $flag)  # a failed timing stops the script
  read -r pellum_s floor_s <<<"$times"
  peak_kib=$(peak_memory "$input" "$output" $flag)
  echo "$name $bytes $pellum_s $floor_s $peak_kib" >>"$results"
done

# The collection, with its outputs on the disk that holds the songs (the temporary folder).
echo "Timing a collection of $collection_files songs ..." >&2
bash "$root/bench/collection.sh" --files "$collection_files" --runs "$runs" --sample 20 \
  --work "$work/collection" --summary "$work/collection-summary" --pellum "$pellum" \
  --dumpgen "$dumpgen" >"$work/collection-report" 2>&1 ||
  { cat "$work/collection-report" >&2; echo "run.sh: bench/collection.sh failed" >&2; exit 1; }
read -r c_files c_written c_disk c_shm c_floor <"$work/collection-summary"
c_bytes=$(find "$work/collection/collection" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
c_peak=$(sed -n 's/^| peak memory | \([0-9.]*\) MB.*/\1/p' "$work/collection-report")
echo "collection-$c_files $c_bytes $c_disk $c_floor $(awk -v mb="${c_peak:-0}" 'BEGIN { printf "%d", mb * 1024 }')" \
  >>"$results"

cpu=$(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //')
memory=$(free -h | awk '/^Mem:/ { print $2 }')
timer=$(command -v hyperfine >/dev/null && echo "hyperfine" || echo "own loop")
echo
filesystem=$(df --output=fstype "$(dirname "$output")" | tail -n 1)
echo "Machine: $(nproc) CPUs, $cpu, $memory memory; $runs runs each ($timer), medians;"
echo "output written to $filesystem; load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after"
echo "collection: $c_files songs, $c_written set-ups written, outputs on $(df --output=fstype "$work" | tail -n 1) (the songs' disk);"
if [[ "$c_shm" != - ]]; then
  echo "the same with the outputs on a tmpfs: $(awk -v s="$c_shm" -v f="$c_floor" 'BEGIN { printf "%.0f ms, %.2fx the floor", s * 1000, s / f }')"
fi
echo
awk '
  BEGIN {
    printf "%-16s %9s %11s %10s %7s %9s %10s %10s\n", "case", "size MB", "pellum ms",
           "floor ms", "ratio", "ms/MB", "peak MB", "target MB"
  }
  {
    mb = $2 / 1e6; pellum = $3 * 1000; floor = $4 * 1000; peak = $5 * 1024 / 1e6
    target = ($1 == "dense-song-100MB" ? 2.2 : 1.2) * mb + 16
    if ($1 ~ /^collection-/) {
      # Many files at once: no time per MB of one file, and a memory target of its own (16 MB).
      target = 16
      printf "%-16s %9.1f %11.2f %10.2f %7.2f %9s %10.1f %10.1f\n", $1, mb, pellum, floor,
             pellum / floor, "", peak, target
      collection = $1
    } else if (mb > 0) {
      printf "%-16s %9.1f %11.2f %10.2f %7.2f %9.2f %10.1f %10.1f\n", $1, mb, pellum, floor,
             pellum / floor, pellum / mb, peak, target
    } else {
      printf "%-16s %9.1f %11.2f %10.2f %7.2f %9s %10.1f %10s\n", $1, mb, pellum, floor,
             pellum / floor, "", peak, ""
    }
    ratio[$1] = pellum / floor; perMB[$1] = mb > 0 ? pellum / mb : 0; ms[$1] = pellum
    memoryMet[$1] = peak <= target; peakOf[$1] = peak; targetOf[$1] = target
  }
  END {
    print ""
    verdict("worst case at 100 MB within 1.3x the floor", ratio["worst-100MB"] <= 1.3,
            sprintf("%.2fx", ratio["worst-100MB"]))
    verdict("dump in the last track at 100 MB within 1.3x the floor",
            ratio["dump-last-100MB"] <= 1.3, sprintf("%.2fx", ratio["dump-last-100MB"]))
    linear = perMB["worst-100MB"] / perMB["worst-10MB"]
    verdict("time per MB at 100 MB within 1.3x that at 10 MB", linear <= 1.3,
            sprintf("%.2fx", linear))
    verdict("typical song under 3 ms", ms["song-200KB"] < 3, sprintf("%.1f ms", ms["song-200KB"]))
    verdict("typical song within 1.5x the floor", ratio["song-200KB"] <= 1.5,
            sprintf("%.2fx", ratio["song-200KB"]))
    verdict("pellum --version within 1.3x the floor on an empty file", ratio["version"] <= 1.3,
            sprintf("%.2fx", ratio["version"]))
    verdict("dense song at 100 MB within 3x the floor", ratio["dense-song-100MB"] <= 3,
            sprintf("%.2fx", ratio["dense-song-100MB"]))
    verdict("peak memory of the dense song within 2.2 x input + 16 MB",
            memoryMet["dense-song-100MB"],
            sprintf("%.1f MB of %.1f", peakOf["dense-song-100MB"], targetOf["dense-song-100MB"]))
    verdict("the collection, outputs on the disk of its songs, within 2x a parallel read",
            ratio[collection] <= 2, sprintf("%.2fx", ratio[collection]))
    verdict("peak memory at 100 MB within 1.2 x input + 16 MB",
            memoryMet["worst-100MB"] && memoryMet["dump-last-100MB"],
            sprintf("%.1f and %.1f MB of %.1f", peakOf["worst-100MB"], peakOf["dump-last-100MB"],
                    targetOf["worst-100MB"]))
  }
  function verdict(text, met, value) { printf "%-7s %s (%s)\n", met ? "met" : "MISSED", text, value }
' "$results"
