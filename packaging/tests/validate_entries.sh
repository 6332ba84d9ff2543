#!/usr/bin/env bash
# The desktop entry and the software catalogue's entry pass their validators, and the catalogue
# entry launches that desktop entry.
# Usage: validate_entries.sh DESKTOP_ENTRY METAINFO
set -u
desktop=$1
metainfo=$2

missing=()
command -v desktop-file-validate >/dev/null || missing+=(desktop-file-utils)
command -v appstreamcli >/dev/null || missing+=(appstream)
if [ ${#missing[@]} -ne 0 ]; then
  echo "SKIP: the validators are not installed (${missing[*]}; scripts/install-deps.sh installs them)"
  exit 77
fi

failures=0
desktop-file-validate "$desktop" || { echo "FAIL: desktop-file-validate rejects $desktop"; failures=1; }
appstreamcli validate --no-net "$metainfo" || { echo "FAIL: appstreamcli rejects $metainfo"; failures=1; }
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$launchable" = "$(basename "$desktop")" ] ||
  { echo "FAIL: $metainfo launches '$launchable', not $(basename "$desktop")"; failures=1; }
exit $failures
