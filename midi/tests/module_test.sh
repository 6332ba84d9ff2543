#!/usr/bin/env bash
# The MIDI port module as the programs find it: beside the program in the build tree and after
# an installation, and its absence, which only the MIDI commands notice.
# Usage: module_test.sh GROUP BUILD_DIR PELLUM MODULE [TG_SIM] EXAMPLE [OTHER]
#   OTHER: with missing, a loadable library that is not the module
#   GROUP: missing  the command without its module, or with a file that is not the module
#          installed the command installed under a prefix of its own (as make install does)
#                   runs the MIDI commands' tests against the simulated tone generator
set -u

group=$1
build=$(cd "$2" && pwd)
pellum=$3
module=$4
sim=${5:-}
example=${6:-}
other=${7:-}
LC_ALL=C
export LC_ALL

top=$(mktemp -d "${TMPDIR:-/tmp}/pellum-module-test.XXXXXX")
trap 'rm -rf "$top"' EXIT
export PELLUM_PROFILE="$top/profile.ini" HOME="$top/home"

failures=0
name=""
fail() {
  echo "FAIL [$name]: $*"
  echo "  stdout: $(head -c 2000 "$top/out")"
  echo "  stderr: $(head -c 2000 "$top/err")"
  failures=$((failures + 1))
}
run() {
  "$program" "$@" >"$top/out" 2>"$top/err"
  status=$?
}
expect_status() { [ "$status" -eq "$1" ] || fail "$2: exit status $status, expected $1"; }
expect_err_has() { grep -Fq -- "$1" "$top/err" || fail "$2: stderr lacks: $1"; }

# The libraries of the MIDI systems, which a conversion must not load.
midi_libraries='librtmidi|libasound|libjack'
expect_no_midi_library() {
  local listed
  listed=$(ldd "$1" 2>&1) || { fail "ldd $1 failed: $listed"; return; }
  if grep -Eq "$midi_libraries" <<<"$listed"; then
    fail "$1 links a MIDI library: $(grep -E "$midi_libraries" <<<"$listed" | tr -s ' \t\n' ' ')"
  fi
}

case $group in
missing)
  name=the_command_links_no_midi_library
  expect_no_midi_library "$pellum"

  # A copy of the build tree's layout: the command, and where its module belongs.
  program=$top/tree/${pellum#"$build"/}
  place=$top/tree/${module#"$build"/}
  mkdir -p "$(dirname "$program")" "$(dirname "$place")"
  cp "$pellum" "$program"
  # What lies where the module belongs | what the message says after "not installed: ".
  cases=(
    "absent|$place: cannot open shared object file"
    "empty|$place: file too short"
    "other|$place is not pellum's MIDI module"
  )
  for entry in "${cases[@]}"; do
    IFS='|' read -r what reason <<<"$entry"
    rm -f "$place"
    case $what in
      empty) : >"$place" ;;
      other) cp "$other" "$place" ;;
    esac
    name="module_$what"
    for command in "ports" "capture --request -o $top/capture.mid" \
      "convert --from-midi --request -o $top/setup.mid"; do
      # shellcheck disable=SC2086
      run $command
      expect_status 3 "$command"
      expect_err_has "pellum: the MIDI port support is not installed: $reason" "$command"
      [ ! -e "$top/capture.mid" ] && [ ! -e "$top/setup.mid" ] || fail "$command wrote a file"
    done
    # Nothing else notices.
    run convert "$example" -o "$top/converted.mid"
    expect_status 0 "convert"
    "$pellum" convert "$example" -o "$top/expected.mid" >/dev/null 2>&1
    cmp -s "$top/converted.mid" "$top/expected.mid" || fail "the conversion differs"
    rm -f "$top/converted.mid" "$top/expected.mid"
    run --version
    expect_status 0 "--version"
  done
  ;;

installed)
  command -v jackd >/dev/null || { echo "SKIP: jackd is not installed (Debian's jackd2)"; exit 77; }
  name=make_install
  prefix=$top/prefix
  if ! cmake --install "$build" --prefix "$prefix" --component pellum_cli >"$top/out" 2>"$top/err"; then
    fail "cmake --install failed"
  else
    program=$prefix/bin/pellum
    expect_no_midi_library "$program"
    name=the_midi_commands_installed
    bash "$(dirname "$0")/midi_jack_test.sh" request "$program" "$sim" "$example" >"$top/out" 2>&1 ||
      fail "the MIDI commands of the installed pellum fail: $(cat "$top/out")"
  fi
  ;;

*)
  echo "unknown group $group"
  exit 2
  ;;
esac

echo "module_test $group: $failures failure(s)"
[ "$failures" -eq 0 ]
