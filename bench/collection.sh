#!/usr/bin/env bash
# Whole-process benchmark of a collection: `pellum convert COLLECTION --output-dir OUT` beside
# the floor of reading every file, and beside a shell loop of one `pellum convert` per file.
#
#   bench/collection.sh [--files N] [--sample N] [--runs N] [--jobs N] [--work DIR]
#                       [--summary FILE] [--build DIR | --pellum PATH --dumpgen PATH]
#
# Without the two binaries it configures and builds a Release tree in build-bench (or DIR) and
# takes pellum and pellum-dumpgen from there.
#
# The collection (made once in --work, default a temporary folder deleted at the end): N songs
# (default 10,000) in nested folders (10 disks of 10 folders), sizes spread evenly on a log
# scale from 5 KB to 500 KB (7 KB at least with a dump), one in ten with the whole dump in its
# last track (the rest without one), all made with the project's generator: a pool of 200
# distinct files, hard-linked (or copied) into the folders.
#
# Each is timed --runs times (default 3, median taken), in turn, with a warm page cache:
#   collection  pellum convert COLLECTION --output-dir OUT  (-j as --jobs; default: pellum's),
#               OUT in the work folder
#   tmpfs       the same with OUT on a tmpfs (/dev/shm, when there is one): every output is
#               still written to a temporary file, flushed and renamed, but the flushes cost
#               nothing there, so the difference to the first is what they cost on the disk
#   floor       every file of the collection read by the same number of readers
#               (find | xargs -P JOBS cat >/dev/null)
#   loop        for f in SAMPLE; do pellum convert "$f" -o OUT/...; done over --sample files
#               (default 200, every N/200th), scaled to N files
# Peak resident memory of the collection run comes from /usr/bin/time when it is there, beside
# its target of 16 MB and what the process needs by itself (the one-file conversion of the
# smallest file) plus JOBS times what converting the largest file adds to it. The lines under
# the table say which targets are met: the collection within 2x its floor (on the disk and on
# the tmpfs), its peak memory within 16 MB. The first line gives the load average before and
# after. --summary FILE also writes one line there for bench/run.sh: the files, the set-ups
# written, and the medians in seconds of the run on the disk, on the tmpfs (or -) and the floor.
set -euo pipefail

files=10000
sample=200
runs=3
jobs=""
work=""
summary=""
build=""
pellum=""
dumpgen=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --files) files="$2"; shift 2 ;;
    --sample) sample="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --summary) summary="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --pellum) pellum="$2"; shift 2 ;;
    --dumpgen) dumpgen="$2"; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "collection.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."

if [[ -z $pellum || -z $dumpgen ]]; then
  build=${build:-build-bench}
  # Configured as bench/run.sh configures it, so that the two share one build.
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLUM_BENCH=ON -DPELLUM_GUI=OFF \
    -DPELLUM_TESTS=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-$(nproc)}" --target pellum pellum-dumpgen >/dev/null
  pellum=$build/cli/pellum
  dumpgen=$build/tools/dumpgen/pellum-dumpgen
fi
threads=${jobs:-$(nproc)}
jobs_flag=()
[[ -n $jobs ]] && jobs_flag=(-j "$jobs")

cleanup_work=""
if [[ -z $work ]]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/pellum-collection.XXXXXX")
  cleanup_work=$work
fi
shm_out=""
[[ -d /dev/shm && -w /dev/shm ]] && shm_out=$(mktemp -d /dev/shm/pellum-collection-out.XXXXXX)
trap '[[ -n $cleanup_work ]] && rm -rf "$cleanup_work"; [[ -n $shm_out ]] && rm -rf "$shm_out"' EXIT
collection=$work/collection
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# ---- the collection ----
if [[ ! -f $work/made-$files ]]; then
  echo "Making a collection of $files songs in $collection ..." >&2
  rm -rf "$work/pool" "$collection"
  mkdir -p "$work/pool"
  pool=200
  for ((i = 0; i < pool; i++)); do
    # 5 KB to 500 KB, evenly on a log scale.
    size=$(awk -v i="$i" -v n="$pool" 'BEGIN { printf "%d", 5000 * exp(log(100) * i / (n - 1)) }')
    name=$(printf 'p%03d.mid' "$i")
    if ((i % 10 == 0)); then
      # A whole dump takes some 7 KB by itself.
      if ((size < 7200)); then size=7200; fi
      "$dumpgen" dense "$work/pool/$name" --size "$size" --tracks 2 --dump-last >/dev/null
    else
      "$dumpgen" dense "$work/pool/$name" --size "$size" --tracks 4 >/dev/null
    fi
  done
  per_folder=$(((files + 99) / 100))
  made=0
  for ((d = 0; d < 100 && made < files; d++)); do
    folder=$collection/disk$((d / 10))/folder$((d % 10))
    mkdir -p "$folder"
    for ((j = 0; j < per_folder && made < files; j++)); do
      p=$(((d * 37 + j) % pool))
      ln "$work/pool/$(printf 'p%03d.mid' "$p")" "$folder/song$j-$p.mid" 2>/dev/null ||
        cp "$work/pool/$(printf 'p%03d.mid' "$p")" "$folder/song$j-$p.mid"
      made=$((made + 1))
    done
  done
  touch "$work/made-$files"
fi
bytes=$(find "$collection" -type f -name '*.mid' -printf '%s\n' | awk '{ s += $1 } END { print s }')
largest=$(find "$collection" -type f -name '*.mid' -printf '%s %p\n' | sort -n | tail -1)
largest_file=${largest#* }
smallest=$(find "$collection" -type f -name '*.mid' -printf '%s %p\n' | sort -n | awk 'NR == 1')
smallest_file=${smallest#* }

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The warm cache: every file read once before anything is timed.
find "$collection" -type f -print0 | xargs -0 cat >/dev/null

# collection_run [OUT]: OUT is made afresh (default: in the work folder).
collection_run() {
  local out=${1:-$work/out}
  rm -rf "$out"
  local start end
  start=$(now)
  "$pellum" convert "$collection" --output-dir "$out" --quiet "${jobs_flag[@]}" ||
    { echo "collection.sh: pellum convert failed" >&2; exit 1; }
  end=$(now)
  echo "$end - $start" | bc -l
}
floor_run() {
  local start end
  start=$(now)
  find "$collection" -type f -print0 | xargs -0 -P "$threads" -n 64 cat >/dev/null
  end=$(now)
  echo "$end - $start" | bc -l
}
sample_files=$(find "$collection" -type f -name '*.mid' | LC_ALL=C sort |
  awk -v n="$files" -v s="$sample" 'NR % int(n / s) == 0' | awk -v s="$sample" 'NR <= s')
sample_count=$(wc -l <<<"$sample_files")
loop_run() {
  rm -rf "$work/loop"
  mkdir -p "$work/loop"
  local start end i=0 f status
  start=$(now)
  while IFS= read -r f; do
    i=$((i + 1))
    status=0
    "$pellum" convert "$f" -o "$work/loop/$i.mid" >/dev/null 2>&1 || status=$?
    ((status <= 1)) || { echo "collection.sh: pellum convert $f failed" >&2; exit 1; }
  done <<<"$sample_files"
  end=$(now)
  echo "($end - $start) * $files / $sample_count" | bc -l
}

collection_times=()
shm_times=()
floor_times=()
loop_times=()
for ((r = 0; r < runs; r++)); do
  collection_times+=("$(collection_run)")
  [[ -n $shm_out ]] && shm_times+=("$(collection_run "$shm_out/out")")
  floor_times+=("$(floor_run)")
  loop_times+=("$(loop_run)")
done
collection_s=$(printf '%s\n' "${collection_times[@]}" | median)
shm_s=""
[[ -n $shm_out ]] && shm_s=$(printf '%s\n' "${shm_times[@]}" | median)
floor_s=$(printf '%s\n' "${floor_times[@]}" | median)
loop_s=$(printf '%s\n' "${loop_times[@]}" | median)

peak="" one_peak=""
if [[ -x /usr/bin/time ]]; then
  rm -rf "$work/out"
  # (The largest file may hold no dump: its conversion then exits with 1.)
  peak=$( (/usr/bin/time -f '%M' "$pellum" convert "$collection" --output-dir "$work/out" --quiet \
    "${jobs_flag[@]}" || true) 2>&1 >/dev/null | tail -1)
  one_peak=$( (/usr/bin/time -f '%M' "$pellum" convert "$largest_file" -o "$work/one.mid" --force ||
    true) 2>&1 >/dev/null | tail -1)
  base_peak=$( (/usr/bin/time -f '%M' "$pellum" convert "$smallest_file" -o "$work/one.mid" --force ||
    true) 2>&1 >/dev/null | tail -1)
fi
written=$(find "$work/out" -type f | wc -l)
if [[ -n $summary ]]; then
  echo "$files $written $collection_s ${shm_s:--} $floor_s" >"$summary"
fi

printf '\nCollection: %s files, %s MB, %s set-ups written, %s threads; %s (%s CPUs);\n' \
  "$files" "$(echo "$bytes / 1000000" | bc)" "$written" "$threads" \
  "$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -1)" "$(nproc)"
printf 'outputs written to %s; load average %s before, %s after\n' \
  "$(df --output=fstype "$work" | tail -n 1)" "$load_before" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '\n| run | time | ratio |\n|---|---|---|\n'
printf '| pellum convert COLLECTION --output-dir OUT | %.2f s | %.2f x the floor |\n' \
  "$collection_s" "$(echo "$collection_s / $floor_s" | bc -l)"
if [[ -n $shm_s ]]; then
  printf '| the same, OUT on a tmpfs (flushes cost nothing) | %.2f s | %.2f x the floor |\n' \
    "$shm_s" "$(echo "$shm_s / $floor_s" | bc -l)"
fi
printf '| floor: reading every file, %s readers | %.2f s | 1 |\n' "$threads" "$floor_s"
printf '| shell loop, one pellum convert per file (%s files, scaled) | %.2f s | %.1f x slower than the collection run |\n' \
  "$sample_count" "$loop_s" "$(echo "$loop_s / $collection_s" | bc -l)"
if [[ -n $peak ]]; then
  # A conversion of the largest file costs one_peak - base_peak beyond what the process needs.
  target_kb=$((base_peak + threads * (one_peak - base_peak)))
  printf '| peak memory | %.1f MB | target 16 MB; %.1f MB + %s x %.1f MB (converting the largest file, %s KB) = %.1f MB |\n' \
    "$(echo "$peak / 1024" | bc -l)" "$(echo "$base_peak / 1024" | bc -l)" "$threads" \
    "$(echo "($one_peak - $base_peak) / 1024" | bc -l)" "$((${largest%% *} / 1024))" \
    "$(echo "$target_kb / 1024" | bc -l)"
fi

# The targets.
verdict() { printf '%-7s %s (%s)\n' "$([[ $2 == 1 ]] && echo met || echo MISSED)" "$1" "$3"; }
echo
ratio=$(echo "$collection_s / $floor_s" | bc -l)
verdict "the collection within 2x its floor" "$(echo "$ratio <= 2" | bc)" "$(printf '%.2fx' "$ratio")"
if [[ -n $shm_s ]]; then
  ratio=$(echo "$shm_s / $floor_s" | bc -l)
  verdict "the collection within 2x its floor, outputs on a tmpfs" "$(echo "$ratio <= 2" | bc)" \
    "$(printf '%.2fx' "$ratio")"
fi
if [[ -n $peak ]]; then
  # 16 MB = 16,000,000 bytes (the peak is in KiB).
  verdict "the collection's peak memory within 16 MB" "$((peak * 1024 <= 16000000))" \
    "$(printf '%.1f MB' "$(echo "$peak / 1024" | bc -l)")"
fi
