#!/usr/bin/env bash
# The outputs of the conversion, byte for byte: converts the bundled example, the generated
# files and every file of the conversion seed corpus (without its first byte, which chooses
# the fuzzer's level) at every level and format, and compares
# the SHA-256 of each output (or "none" and the exit status where nothing is written) with
# tests/golden/outputs.sha256.
#   check_outputs.sh PELLUM DUMPGEN           compare
#   check_outputs.sh PELLUM DUMPGEN --write   write the list anew (after an intended change)
set -euo pipefail
pellum=$1
dumpgen=$2
mode=${3:-}
top=$(cd "$(dirname "$0")/../.." && pwd)
expected="$top/tests/golden/outputs.sha256"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/in"
"$dumpgen" example "$work/in/gen-example.mid" >/dev/null
"$dumpgen" song "$work/in/gen-song.mid" >/dev/null
"$dumpgen" dense "$work/in/gen-dense-dump-last.mid" --size 200000 --tracks 4 --dump-last >/dev/null
"$dumpgen" dense "$work/in/gen-dense-24-tracks-dump-last.mid" --size 60000 --tracks 24 --dump-last >/dev/null
for seed in "$top"/fuzz/corpus/conversion/*; do
  tail -c +2 "$seed" >"$work/in/corpus-$(basename "$seed")"
done
inputs=("$top/examples/setup-dump.mid" "$work/in"/*)

: >"$work/actual"
for input in "${inputs[@]}"; do
  name=${input#"$top/"}
  name=${name#"$work/in/"}
  for level in standard 2 3; do
    for format in 0 1; do
      rm -f "$work/out.mid"
      status=0
      "$pellum" convert "$input" -o "$work/out.mid" --level "$level" --format "$format" \
        --profile "$work/none.ini" >/dev/null 2>&1 || status=$?
      if [ -f "$work/out.mid" ]; then
        sum=$(sha256sum "$work/out.mid" | cut -d' ' -f1)
      else
        sum="none-$status"
      fi
      echo "$sum  $name level=$level format=$format" >>"$work/actual"
    done
  done
done

if [ "$mode" = "--write" ]; then
  cp "$work/actual" "$expected"
  echo "check_outputs: wrote $(wc -l <"$expected") outputs to $expected"
  exit 0
fi
if ! diff -u "$expected" "$work/actual"; then
  echo "check_outputs: outputs differ from tests/golden/outputs.sha256 (lines above)" >&2
  exit 1
fi
echo "check_outputs: $(wc -l <"$expected") outputs are byte for byte as recorded"
