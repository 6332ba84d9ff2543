#!/usr/bin/env bash
# scripts/run-tests.sh on a small ctest project of its own: every way a test says that it did
# not run (all) its checks is named with its reason, a test that only passes or fails is not,
# ctest's own failure stays the status, and with CI=true a skip fails the run.
#   run_tests_test.sh RUN_TESTS
set -u
run_tests=$1
top=$(mktemp -d "${TMPDIR:-/tmp}/pellum-run-tests.XXXXXX")
trap 'rm -rf "$top"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

project() {  # project FOLDER [failing]: the tests, and one that fails when asked
  mkdir -p "$1"
  cat >"$1/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(skips NONE)
enable_testing()
add_test(NAME shell_skip COMMAND sh -c "echo 'SKIP: no <tool> & no way'; exit 77")
add_test(NAME silent_skip COMMAND sh -c "exit 77")
set_tests_properties(shell_skip silent_skip PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME gtest_case COMMAND sh -c "printf '[ RUN      ] A.B\nx.cpp:9: Skipped\nroot reads \"every\" folder\n\n[  SKIPPED ] A.B (0 ms)\n'")
set_tests_properties(gtest_case PROPERTIES SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==])
add_test(NAME gtest_program COMMAND sh -c "printf 'x.cpp:18: Skipped\nno sparse file\n[  PASSED  ] 1 test.\n'")
add_test(NAME qt_function COMMAND sh -c "echo 'PASS   : T::a()'; echo 'SKIP   : T::b() built without tools'")
add_test(NAME shell_case COMMAND sh -c "echo 'SKIP [full_disk]: no small file system'")
add_test(NAME quiet_pass COMMAND sh -c "echo '3 files: 1 written, 2 skipped'")
if(FAILING)
  add_test(NAME failing COMMAND sh -c "exit 1")
endif()
CMAKE
  cmake -S "$1" -B "$1/build" ${2:+-DFAILING=ON} >/dev/null || fail "cmake for $1"
}

project "$top/p"
CI= bash "$run_tests" "$top/p/build" -j 4 >"$top/out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "outside CI the skips passed with status $status"
for line in "Tests that did not run all their checks (6):" \
            "  shell_skip: SKIP: no <tool> & no way" \
            "  silent_skip: (it gave no reason)" \
            "  gtest_case: root reads \"every\" folder" \
            "  gtest_program: no sparse file" \
            "  qt_function: SKIP   : T::b() built without tools" \
            "  shell_case: SKIP [full_disk]: no small file system"; do
  grep -Fqx -- "$line" "$top/out" || fail "the report lacks: $line"
done
! grep -q "quiet_pass:" "$top/out" || fail "a test that ran every check is named"

CI=true bash "$run_tests" "$top/p/build" >"$top/out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "in CI the skips gave status $status, not 1"
grep -Fq "CI: a test that does not run its checks fails the run (CI=true)." "$top/out" ||
  fail "in CI the failure is not said"

project "$top/f" failing
CI=true bash "$run_tests" "$top/f/build" >"$top/out" 2>&1
status=$?
[ "$status" -eq 8 ] || fail "a failing test gave status $status, not ctest's 8"

echo "run_tests_test: $failures failure(s)"
[ "$failures" -eq 0 ]
