#!/usr/bin/env bash
# Refuses an #include that runs up the layers or sideways: the README's "Layout" table names the
# folders from the bottom layer up and, for each, the folders its code may include (and through
# them what those may include) and what its tests may also include. Every C++ source of the tree
# must lie in a folder of the table, and every folder of the table must be in the tree.
#   check-layers.sh [ROOT]   (ROOT: the project's folder; by default the one of this script)
# Exit status: 0 the includes keep the layers, 1 an include (or a folder) does not, 2 the table
# cannot be read.
set -euo pipefail

case ${1:-} in
  -h | --help)
    sed -n '2,8{s/^# \{0,1\}//;p}' "$0"
    exit 0
    ;;
  -*)
    echo "check-layers: unknown option '$1' (check-layers.sh [ROOT])" >&2
    exit 2
    ;;
esac
[ $# -le 1 ] || { echo "check-layers: one folder at most (check-layers.sh [ROOT])" >&2; exit 2; }
root=${1:-$(dirname "$0")/..}
root=$(cd "$root" 2>/dev/null && pwd -P) || { echo "check-layers: $1: no such folder" >&2; exit 2; }
readme=$root/README.md
[ -f "$readme" ] || { echo "check-layers: $readme: no such file" >&2; exit 2; }

# Every file of the tree, one a line, relative to the root: in a git work tree what git sees
# (the build folders are ignored there), elsewhere every file but hidden and build folders.
files=$(mktemp)
trap 'rm -f "$files"' EXIT
if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  git -C "$root" ls-files -co --exclude-standard |
    while IFS= read -r f; do [ -f "$root/$f" ] && printf '%s\n' "$f"; done >"$files"
else
  (cd "$root" && find . -mindepth 1 \( -name '.*' -o -path './build*' -o -path ./node_modules \) -prune -o \
    -type f -print | sed 's|^\./||') >"$files"
fi

awk -v root="$root" -v readme="README.md" '
function say(text) { print text | "cat 1>&2" }
function fail_table(line, why) {
  say("check-layers: " readme ":" line ": " why)
  table_failed = 1
  exit 2
}
function leave(status) {
  close("cat 1>&2")
  exit status
}
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
# The rows a cell names, as " 3 5 " (row numbers): folders in backticks, each with a note in
# parentheses or none, "everything below" or "—". `below` asks for rows below row `row` only.
function cell_rows(cell, row, line, below,    rest, name, list, i) {
  cell = trim(cell)
  if (cell == "—") return " "
  if (cell == "everything below") {
    list = " "
    for (i = 1; i < row; i++) list = list i " "
    return list
  }
  list = " "
  rest = cell
  while (match(rest, /`[^`]*`/)) {
    if (trim(substr(rest, 1, RSTART - 1)) !~ /^,?$/ || (list != " " && trim(substr(rest, 1, RSTART - 1)) == ""))
      break
    name = substr(rest, RSTART + 1, RLENGTH - 2)
    rest = substr(rest, RSTART + RLENGTH)
    if (rest ~ /^ \([^()]*\)/) sub(/^ \([^()]*\)/, "", rest)
    if (!(name in row_of) || (below && row_of[name] >= row))
      fail_table(line, "`" name "` is not the folder of a row" (below ? " below " folders[row] : ""))
    list = list row_of[name] " "
  }
  if (list == " " || trim(rest) != "")
    fail_table(line, "cannot read \"" cell "\": folders in backticks separated by commas (`smf/`, `tables/`), \"everything below\" or \"—\"")
  return list
}
function union(a, b,    n, parts, i) {
  n = split(b, parts, " ")
  for (i = 1; i <= n; i++) if (index(a, " " parts[i] " ") == 0) a = a parts[i] " "
  return a
}
# The rows reached from a list of rows through what each may include.
function closure(list,    n, parts, i, out) {
  out = " "
  n = split(list, parts, " ")
  for (i = 1; i <= n; i++) out = union(union(out, " " parts[i] " "), may[parts[i]])
  return out
}
function names(list,    n, parts, i, out) {
  n = split(list, parts, " ")
  out = ""
  for (i = 1; i <= n; i++) out = out (out == "" ? "" : ", ") folders[parts[i]]
  return out
}
# The folder of the table a path lies in (the longest), "" for none.
function folder_of(path,    best, name) {
  best = ""
  for (name in row_of)
    if (substr(path, 1, length(name)) == name && length(name) > length(best)) best = name
  return best
}
# A path with "." and ".." taken out, "" when it leaves the tree.
function normal(path,    n, parts, i, depth, out, kept) {
  n = split(path, parts, "/")
  depth = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == "..") {
      if (depth == 0) return ""
      depth--
    } else {
      kept[++depth] = parts[i]
    }
  }
  out = ""
  for (i = 1; i <= depth; i++) out = out (i > 1 ? "/" : "") kept[i]
  return out
}
function rule(row, is_test,    direct, what) {
  what = is_test ? "the tests of " folders[row] : folders[row]
  direct = is_test ? union(may_direct[row], tests_direct[row]) : may_direct[row]
  if (trim(direct) == "") return what " may include no other folder"
  return what " may include " names(direct) " and what those may include"
}
# After the table: what the tests may also include may name any row, below or above.
function finish_table(    r) {
  finished = 1
  if (!header) fail_table(1, "no table under a \"## Layout\" heading")
  if (rows == 0) fail_table(row_line[0], "the Layout table has no rows")
  for (r = 1; r <= rows; r++) {
    tests_direct[r] = cell_rows(tests_cell[r], r, row_line[r], 0)
    tests_may[r] = union(may[r], closure(tests_direct[r]))
  }
}

# The table: from "## Layout" to the next heading, its header naming the columns.
FILENAME == ARGV[1] {
  if ($0 ~ /^## Layout[ \t]*$/) { in_layout = 1; next }
  if (!in_layout || table_done) next
  if ($0 ~ /^#/) { table_done = 1; next }
  if ($0 !~ /^\|/) { if (header) table_done = 1; next }
  n = split($0, cells, "|")
  if (!header) {
    for (i = 2; i < n; i++) {
      c = trim(cells[i])
      if (c == "folder") folder_column = i
      else if (c == "may include") may_column = i
      else if (c == "its tests may also include") tests_column = i
    }
    if (!folder_column || !may_column || !tests_column)
      fail_table(FNR, "the Layout table needs the columns \"folder\", \"may include\" and \"its tests may also include\"")
    header = 1
    row_line[0] = FNR
    next
  }
  if ($0 ~ /^\|[-| :]+\|[ \t]*$/) next
  if (n - 1 < tests_column) fail_table(FNR, "a row with fewer cells than the header")
  rows++
  row_line[rows] = FNR
  folder_cell = cells[folder_column]
  folders[rows] = ""
  while (match(folder_cell, /`[^`]*`/)) {
    name = substr(folder_cell, RSTART + 1, RLENGTH - 2)
    folder_cell = substr(folder_cell, RSTART + RLENGTH)
    if (name !~ /^[^\/ .][^\/ ]*(\/[^\/ ]+)*\/$/) fail_table(FNR, "`" name "` is not a folder (a name ending in /)")
    if (name in row_of) fail_table(FNR, "`" name "` has a row already")
    row_of[name] = rows
    folders[rows] = folders[rows] (folders[rows] == "" ? "" : " and ") name
  }
  if (folders[rows] == "") fail_table(FNR, "a row without a folder in backticks")
  may_direct[rows] = cell_rows(cells[may_column], rows, FNR, 1)
  may[rows] = closure(may_direct[rows])
  tests_cell[rows] = cells[tests_column]
  next
}

# The file list.
!finished { finish_table() }
{
  exists[$0] = 1
  file_list[++file_count] = $0
}

END {
  if (table_failed) leave(2)
  if (!finished) finish_table()
  problems = 0
  # Every folder of the table is in the tree, and every folder of the tree in the table.
  for (name in row_of) {
    found = 0
    for (i = 1; i <= file_count && !found; i++)
      if (substr(file_list[i], 1, length(name)) == name) found = 1
    if (!found) {
      say("check-layers: " readme ":" row_line[row_of[name]] ": " name " is not a folder of the tree")
      problems++
    }
  }
  for (i = 1; i <= file_count; i++) {
    path = file_list[i]
    if (path !~ /^[^.\/][^\/]*\// || folder_of(path) != "") continue
    top = path
    sub(/\/.*/, "/", top)
    if (top in no_row) continue
    no_row[top] = 1
    say("check-layers: " top ": a folder without a row in " readme "'"'"'s Layout table")
    problems++
  }
  # Every include of every C++ source.
  for (i = 1; i <= file_count; i++) {
    path = file_list[i]
    if (path !~ /\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inc|ipp)$/) continue
    home = folder_of(path)
    if (home == "") continue  # its folder is named above
    row = row_of[home]
    is_test = ("/" substr(path, length(home) + 1)) ~ /\/tests\//
    allowed = is_test ? tests_may[row] : may[row]
    here = path
    if (!sub(/\/[^\/]*$/, "", here)) here = ""
    file = root "/" path
    line = 0
    while ((got = (getline text < file)) > 0) {
      line++
      if (text !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
      quoted = text ~ /^[ \t]*#[ \t]*include[ \t]*"/
      target = text
      sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", target)
      sub(/[">].*$/, "", target)
      # As the compiler looks: beside the including file first (quoted only), then from the
      # root; an include that names a folder of the table is that folder'"'"'s even when its file
      # is missing. Anything else is not the tree'"'"'s: the system, a library, the build folder.
      resolved = ""
      if (quoted) {
        beside = normal(here "/" target)
        if (beside in exists) resolved = beside
      }
      if (resolved == "") {
        from_root = normal(target)
        if ((from_root in exists) || (quoted && target ~ /\// && folder_of(from_root) != ""))
          resolved = from_root
      }
      if (resolved == "") continue
      to_folder = folder_of(resolved)
      if (to_folder == "") continue
      to = row_of[to_folder]
      if (to == row || index(allowed, " " to " ") > 0) continue
      if (to > row) how = "runs up the layers: " folders[to] " is above " folders[row]
      else how = "runs sideways: " folders[to] " is not below " folders[row]
      say("check-layers: " path ":" line ": #include \"" target "\" " how "; " rule(row, is_test) \
          " (" readme ":" row_line[row] ")")
      problems++
    }
    if (got < 0) {
      say("check-layers: " path ": cannot be read")
      problems++
    }
    close(file)
  }
  if (problems > 0) {
    say("check-layers: " problems " against the layers of " readme "'"'"'s Layout table")
    leave(1)
  }
  leave(0)
}
' "$readme" "$files"
