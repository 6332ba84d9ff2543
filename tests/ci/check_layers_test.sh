#!/usr/bin/env bash
# scripts/check-layers.sh on a small tree of its own: a tree that keeps its layers passes in
# silence; an include up the table, sideways, from a test beyond what its row allows, through a
# relative path, with angle brackets or of a missing header is refused with its file, its line
# and the rule; a folder without a row, a row without a folder and a table that cannot be read
# are named. Each case changes a fresh copy of the tree.
#   check_layers_test.sh CHECK_LAYERS
set -u
check=$1
top=$(mktemp -d "${TMPDIR:-/tmp}/pellum-check-layers.XXXXXX")
trap 'rm -rf "$top"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The tree: README.md's table on lines 5-13, every source's includes allowed by it.
tree=$top/tree
mkdir -p "$tree"/{base,mid,left/tests,right,helpers,top,docs}
cat >"$tree/README.md" <<'EOF'
# A tree with layers

## Layout

| folder | what it holds | may include | its tests may also include |
|---|---|---|---|
| `base/` | the bottom | — | `helpers/` |
| `mid/` | the middle | `base/` | `helpers/` |
| `left/` | one side | `mid/` | `right/` (a note on why), `helpers/` |
| `right/` | the other side | `mid/` | — |
| `helpers/` | what tests use | — | — |
| `top/` | the programs | everything below | — |
| `docs/` | no code | — | — |

## After

| folder | may include | its tests may also include |
|---|---|---|
| `docs/` | `top/` | — |
EOF
printf '#pragma once\n' >"$tree/base/b.h"
printf '#include "base/b.h"\n#include <vector>\n#include "made_by_the_build.h"\n' >"$tree/base/b.cpp"
printf '#pragma once\n#include "base/b.h"\n' >"$tree/mid/m.h"
printf '#pragma once\n#include "mid/m.h"\n#include "base/b.h"\n' >"$tree/left/l.h"
printf '#include "left/l.h"\n#include "l.h"\n' >"$tree/left/l.cpp"
printf '#include "right/r.h"\n#include "helpers/h.h"\n#include "left/l.h"\n' \
  >"$tree/left/tests/l_test.cpp"
printf '#pragma once\n#include "mid/m.h"\n' >"$tree/right/r.h"
printf '#pragma once\n' >"$tree/helpers/h.h"
printf '#pragma once\n#include "left/l.h"\n#include "right/r.h"\n#include "helpers/h.h"\n' \
  >"$tree/top/t.h"
echo "words" >"$tree/docs/notes.txt"

# expect NAME CHANGE STATUS LINE: a fresh copy of the tree, CHANGE run in it, the check's exit
# status and a line its output must hold ("" for no output at all).
n=0
expect() {
  local name=$1 change=$2 want=$3 message=$4 copy status
  n=$((n + 1))
  copy=$top/case$n
  cp -r "$tree" "$copy"
  (cd "$copy" && eval "$change") || { fail "$name: the change did not apply"; return; }
  bash "$check" "$copy" >"$top/out" 2>"$top/err"
  status=$?
  [ "$status" -eq "$want" ] || fail "$name: status $status, not $want ($(head -3 "$top/err"))"
  [ ! -s "$top/out" ] || fail "$name: wrote to standard output: $(head -3 "$top/out")"
  if [ -z "$message" ]; then
    [ ! -s "$top/err" ] || fail "$name: said $(head -3 "$top/err")"
  else
    grep -Fqx -- "$message" "$top/err" || fail "$name: no line \"$message\" in: $(cat "$top/err")"
  fi
}

expect "clean" ":" 0 ""
expect "up" "echo '#include \"mid/m.h\"' >>base/b.cpp" 1 \
  'check-layers: base/b.cpp:4: #include "mid/m.h" runs up the layers: mid/ is above base/; base/ may include no other folder (README.md:7)'
expect "sideways" "echo '#include \"left/l.h\"' >>right/r.h" 1 \
  'check-layers: right/r.h:3: #include "left/l.h" runs sideways: left/ is not below right/; right/ may include mid/ and what those may include (README.md:10)'
expect "a test's allowance is not its folder's" "echo '#include \"right/r.h\"' >>left/l.cpp" 1 \
  'check-layers: left/l.cpp:3: #include "right/r.h" runs up the layers: right/ is above left/; left/ may include mid/ and what those may include (README.md:9)'
expect "beyond a test's allowance" "echo '#include \"top/t.h\"' >>left/tests/l_test.cpp" 1 \
  'check-layers: left/tests/l_test.cpp:4: #include "top/t.h" runs up the layers: top/ is above left/; the tests of left/ may include mid/, right/, helpers/ and what those may include (README.md:9)'
expect "a relative path" "echo '#include \"../top/t.h\"' >>left/l.cpp" 1 \
  'check-layers: left/l.cpp:3: #include "../top/t.h" runs up the layers: top/ is above left/; left/ may include mid/ and what those may include (README.md:9)'
expect "angle brackets and spaces" "echo '  #  include <right/r.h>' >>mid/m.h" 1 \
  'check-layers: mid/m.h:3: #include "right/r.h" runs up the layers: right/ is above mid/; mid/ may include base/ and what those may include (README.md:8)'
expect "a missing header of a folder" "echo '#include \"top/gone.h\"' >>mid/m.h" 1 \
  'check-layers: mid/m.h:3: #include "top/gone.h" runs up the layers: top/ is above mid/; mid/ may include base/ and what those may include (README.md:8)'
expect "every one counted" "printf '#include \"mid/m.h\"\\n#include \"top/t.h\"\\n' >>base/b.cpp" 1 \
  "check-layers: 2 against the layers of README.md's Layout table"
expect "not the tree's" \
  "printf '#include \"vector_helpers.h\"\\n#include <left/none.h>\\n// #include \"top/t.h\"\\n' >>base/b.cpp" 0 ""
expect "hidden and build folders" \
  "mkdir .ci build-x && echo '#include \"top/t.h\"' >.ci/x.cpp && cp .ci/x.cpp build-x/" 0 ""
expect "a folder without a row" "mkdir extra && echo '#include \"base/b.h\"' >extra/x.cpp" 1 \
  "check-layers: extra/: a folder without a row in README.md's Layout table"
expect "a row without a folder" "rm -r docs" 1 \
  "check-layers: README.md:13: docs/ is not a folder of the tree"
expect "a row naming a row above it" "sed -i '8s|\`base/\`|\`left/\`|' README.md" 2 \
  'check-layers: README.md:8: `left/` is not the folder of a row below mid/'
expect "a row naming its own folder" "sed -i '8s|\`base/\`|\`mid/\`|' README.md" 2 \
  'check-layers: README.md:8: `mid/` is not the folder of a row below mid/'
expect "a tests column naming no row" "sed -i '10s/— |\$/\`nowhere\\/\` |/' README.md" 2 \
  'check-layers: README.md:10: `nowhere/` is not the folder of a row'
expect "a cell that cannot be read" "sed -i '8s|\`base/\`|base and the rest|' README.md" 2 \
  'check-layers: README.md:8: cannot read "base and the rest": folders in backticks separated by commas (`smf/`, `tables/`), "everything below" or "—"'
expect "a column missing" "sed -i '5s/may include |/uses |/' README.md" 2 \
  'check-layers: README.md:5: the Layout table needs the columns "folder", "may include" and "its tests may also include"'
expect "no Layout heading" "sed -i 's/^## Layout/## Folders/' README.md" 2 \
  'check-layers: README.md:1: no table under a "## Layout" heading'

# In a git work tree the files are git's: an ignored folder is not read, a file not yet added is.
if command -v git >/dev/null; then
  copy=$top/git
  cp -r "$tree" "$copy"
  printf '/out/\n' >"$copy/.gitignore"
  mkdir "$copy/out"
  echo '#include "top/t.h"' >"$copy/out/x.cpp"
  git -C "$copy" init -q && git -C "$copy" add README.md base && git -C "$copy" \
    -c user.name=t -c user.email=t@t commit -qm tree || fail "git: no repository made"
  bash "$check" "$copy" >/dev/null 2>"$top/err" || fail "git: an ignored folder was read: $(cat "$top/err")"
  echo '#include "top/t.h"' >>"$copy/right/r.h"
  bash "$check" "$copy" >/dev/null 2>"$top/err"
  [ $? -eq 1 ] && grep -q '^check-layers: right/r.h:3: #include "top/t.h" runs up the layers' "$top/err" ||
    fail "git: a file not yet added was not read: $(cat "$top/err")"
fi

# Options and arguments.
bash "$check" --help >"$top/out" 2>&1 && grep -q '^  check-layers.sh \[ROOT\]' "$top/out" ||
  fail "--help: $(cat "$top/out")"
bash "$check" --bogus >/dev/null 2>"$top/err"
[ $? -eq 2 ] && grep -Fqx "check-layers: unknown option '--bogus' (check-layers.sh [ROOT])" "$top/err" ||
  fail "--bogus: $(cat "$top/err")"
bash "$check" "$top/none" >/dev/null 2>"$top/err"
[ $? -eq 2 ] && grep -Fqx "check-layers: $top/none: no such folder" "$top/err" || fail "no folder: $(cat "$top/err")"

echo "check_layers_test: $n cases, $failures failure(s)"
[ "$failures" -eq 0 ]
