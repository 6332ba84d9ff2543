#!/usr/bin/env bash
# The committed seeds are what the seed maker writes now: every file it writes is in the
# corpus with the same bytes, and no generated seed (gen-*) is in a corpus it writes that it no
# longer writes (the profile's corpus is written by hand). When this fails, write them again: pellum-fuzz-seeds fuzz/corpus
# Usage: seeds_current.sh SEED_MAKER CORPUS_FOLDER
set -u
maker=$1
corpus=$2
made=$(mktemp -d "${TMPDIR:-/tmp}/pellum-seeds.XXXXXX")
trap 'rm -rf "$made"' EXIT
"$maker" "$made" || { echo "FAIL: the seed maker failed"; exit 1; }
failures=0
while IFS= read -r file; do
  if ! cmp -s "$made/$file" "$corpus/$file"; then
    echo "FAIL: $file is not what the seed maker writes"
    failures=$((failures + 1))
  fi
done < <(cd "$made" && find . -type f | sort)
while IFS= read -r file; do
  if [ ! -e "$made/$file" ]; then
    echo "FAIL: $file is a generated seed the seed maker no longer writes"
    failures=$((failures + 1))
  fi
done < <(for folder in "$made"/*/; do
  folder=$(basename "$folder")
  (cd "$corpus" && find "./$folder" -type f -name 'gen-*')
done | sort)
echo "seeds_current: $failures failure(s)"
[ "$failures" -eq 0 ]
