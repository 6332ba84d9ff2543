#!/usr/bin/env bash
# pellum-gui's command line: --help and --version print and exit 0 without any display (the
# platform named here does not exist, so the toolkit would fail if it started); an unknown
# option is a usage error (exit 2) with a hint.
set -uo pipefail
gui=$1
version=$2
export QT_QPA_PLATFORM=no-such-platform
unset DISPLAY WAYLAND_DISPLAY
failures=0

check() {  # check NAME EXPECTED-STATUS PATTERN-IN-OUTPUT ARGS...
  local name=$1 status=$2 pattern=$3
  shift 3
  local out
  out=$("$gui" "$@" 2>&1)
  local got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$pattern" <<<"$out"; then
    echo "FAIL $name: exit $got (wanted $status), output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "--help" 0 "Usage: pellum-gui [OPTION]... [FILE]..." --help
check "-h after a file" 0 "FILE...          MIDI files to open" song.mid -h
check "--version" 0 "Pellum $version" --version
check "-V" 0 "Pellum $version" -V
export QT_QPA_PLATFORM=offscreen
check "unknown option" 2 "pellum-gui: unknown option '--bogus'
Try 'pellum-gui --help'." --bogus
exit $((failures > 0))
