#!/usr/bin/env bash
# pellum-gui's command line: --help and --version print and exit 0 without any display (the
# platform named here does not exist, so the toolkit would fail if it started); an unknown
# option is a usage error (exit 2) with a hint, with a display or without; without one, starting
# ends with one line and exit 1 instead of the toolkit's abort.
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
check "-platform and its value are the toolkit's" 2 "pellum-gui: unknown option '-x'" \
  --platform offscreen -style=Fusion -reverse -x
unset QT_QPA_PLATFORM
check "unknown option, no display" 2 "pellum-gui: unknown option '--bogus'
Try 'pellum-gui --help'." --bogus
check "no display" 1 "pellum-gui: no display to open a window on (DISPLAY is not set)"
check "no display, a file" 1 "pellum-gui: no display to open a window on (DISPLAY is not set)" \
  song.mid
export XDG_RUNTIME_DIR=${TMPDIR:-/tmp}
export DISPLAY=:7391
check "DISPLAY names no server" 1 \
  "pellum-gui: no display to open a window on (none could be reached: DISPLAY is ':7391')"
exit $((failures > 0))
