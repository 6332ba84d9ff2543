#!/usr/bin/env bash
# Converts the bundled example at every level and format, and into the song with its set-up,
# and checks that another MIDI tool (midicsv) reads each output whole: the header it reports
# and an end for every track.
set -euo pipefail
pellum=$1
example=$2
if ! command -v midicsv >/dev/null; then
  echo "midicsv is not installed; skipping"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for level in standard 2 3; do
  for format in 0 1; do
    out="$work/setup-$level-$format.mid"
    "$pellum" convert "$example" -o "$out" --level "$level" --format "$format" >/dev/null
    csv=$(midicsv "$out")
    tracks=$((format + 1))
    header=${csv%%$'\n'*}  # not through head: it would stop the pipe early
    [ "$header" = "0, 0, Header, $format, $tracks, 480" ] || { echo "level $level format $format: header '$header'"; exit 1; }
    ends=$(printf '%s\n' "$csv" | grep -c ', End_track$')
    [ "$ends" -eq "$tracks" ] || { echo "level $level format $format: $ends track ends"; exit 1; }
    printf '%s\n' "$csv" | tail -n 1 | grep -q 'End_of_file' || { echo "no end of file"; exit 1; }
    sysex=$(printf '%s\n' "$csv" | grep -c 'System_exclusive' || true)
    [ "$sysex" -ge 2 ] || { echo "level $level format $format: $sysex System Exclusive events"; exit 1; }
  done
done
# The song with its set-up: the example's three tracks, every note of it, the set-up's
# System Exclusive events in place of the dump.
out="$work/song.mid"
"$pellum" convert "$example" -o "$out" --song >/dev/null
csv=$(midicsv "$out")
header=${csv%%$'\n'*}
[ "$header" = "0, 0, Header, 1, 3, 480" ] || { echo "song: header '$header'"; exit 1; }
[ "$(printf '%s\n' "$csv" | grep -c ', End_track$')" -eq 3 ] || { echo "song: track ends"; exit 1; }
notes=$(printf '%s\n' "$csv" | grep -c ', Note_on_c' || true)
[ "$notes" -eq "$(midicsv "$example" | grep -c ', Note_on_c')" ] || { echo "song: $notes notes"; exit 1; }
echo "midicsv read all six outputs and the song"
