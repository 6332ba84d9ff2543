#!/usr/bin/env bash
# Runs ctest in a build folder, then names every test that did not run all its checks, with the
# reason it gave. In CI (CI=true, as .ci/run and CI systems set it) such a test fails the run:
# a check that does not run there is not tested at all.
#   run-tests.sh BUILD [CTEST_ARGUMENT...]
#
# A test says it did not run by the means of its kind, and ctest counts it as skipped: exit
# status 77 (shell tests, SKIP_RETURN_CODE) or GTEST_SKIP (gtest_discover_tests' "[  SKIPPED ]").
# A test that passes may still leave out some of its checks, and says so in its output:
# "SKIP [case]: reason" (the command's test groups), "SKIP   : Class::function() reason" (QSKIP
# in a Qt test program, whose functions run as one ctest test), or GTEST_SKIP's "FILE:LINE:
# Skipped" and its message (a GoogleTest program registered as one ctest test).
set -uo pipefail

build=$1
shift
results=Testing/pellum-results.xml

cd "$build" || exit 2
rm -f "$results"
ctest --output-junit "$results" "$@"
status=$?
[ -f "$results" ] || exit $((status == 0 ? 1 : status))

# One line per test that left checks out: "NAME<TAB>REASON", a reason per line of its own.
# The JUnit file has one <testcase> element per test, its output in <system-out>.
skips=$(awk '
  function attribute(line, key,    at) {
    if (!match(line, key "=\"[^\"]*\"")) return ""
    return substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 3)
  }
  function text(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "'\''", s)
    gsub(/&amp;/, "\\&", s)
    return s
  }
  function reason(line) {
    reasons = reasons (reasons == "" ? "" : "\n") name "\t" line
  }
  /<testcase / {
    name = text(attribute($0, "name")); skipped = 0; output = 0; reasons = ""; after = 0
    next
  }
  /<skipped / { skipped = 1; next }
  /<system-out>/ { output = 1; sub(/.*<system-out>/, "") }
  output {
    ending = sub(/<\/system-out>.*/, "")
    line = text($0)
    if (after) { if (line != "") reason(line); after = 0 }
    if (line ~ /^SKIP( \[[^]]*\])? *: /) reason(line)
    else if (line ~ /: Skipped$/) after = 1  # GTEST_SKIP: its message follows
    if (ending) output = 0
  }
  /<\/testcase>/ {
    if (skipped && reasons == "") reason("(it gave no reason)")
    if (reasons != "") print reasons
  }
' "$results")

if [ -n "$skips" ]; then
  count=$(cut -f1 <<<"$skips" | sort -u | wc -l)
  echo
  echo "Tests that did not run all their checks ($count):"
  while IFS=$'\t' read -r name why; do
    echo "  $name: $why"
  done <<<"$skips"
  if [[ ${CI:-} =~ ^([Tt]rue|TRUE|1)$ ]]; then
    echo "CI: a test that does not run its checks fails the run (CI=${CI})."
    [ "$status" -ne 0 ] || status=1
  fi
fi
exit "$status"
