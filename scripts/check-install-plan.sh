#!/usr/bin/env bash
# Fails when installing the package groups of install-deps.sh in their order (build for
# make demo, then test for make test) would make apt remove a package. apt only simulates
# here (apt-get -s); nothing is installed.
#   1. From this machine's state: installing each group removes nothing.
#   2. From an empty system: everything the build group brings is also what build and test
#      together bring, so the test group installed later never swaps out a provider the build
#      group chose (as JACK 1's libjack-dev for JACK 2's jackd2).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v apt-get >/dev/null || { echo "check-install-plan: apt-get is not on this system" >&2; exit 1; }

mapfile -t build < <(bash scripts/install-deps.sh --list build)
mapfile -t all < <(bash scripts/install-deps.sh --list test)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

simulate() {  # simulate OUTPUT [apt options...] -- packages...
  local out=$1
  shift
  if ! apt-get -s -qq "$@" >"$out" 2>"$out.err"; then
    echo "check-install-plan: apt cannot install them:" >&2
    cat "$out" "$out.err" >&2
    exit 1
  fi
}

for group in build test; do
  mapfile -t packages < <(bash scripts/install-deps.sh --list $group)
  simulate "$work/$group" install --no-install-recommends "${packages[@]}"
  if grep -q '^Remv ' "$work/$group"; then
    echo "check-install-plan: installing the $group group here would remove:" >&2
    grep '^Remv ' "$work/$group" | awk '{print "  " $2}' >&2
    failed=1
  fi
done

: >"$work/empty-status"
fresh=(-o Dir::State::status="$work/empty-status")
simulate "$work/fresh-build" "${fresh[@]}" install --no-install-recommends "${build[@]}"
simulate "$work/fresh-all" "${fresh[@]}" install --no-install-recommends "${all[@]}"
awk '/^Inst /{print $2}' "$work/fresh-build" | sort >"$work/build.list"
awk '/^Inst /{print $2}' "$work/fresh-all" | sort >"$work/all.list"
swapped=$(comm -23 "$work/build.list" "$work/all.list")
if [ -n "$swapped" ]; then
  echo "check-install-plan: on a fresh system the build group installs packages that the test" >&2
  echo "group would then remove (name the provider the test group needs in the build group):" >&2
  printf '  %s\n' $swapped >&2
  failed=1
fi

[ $failed = 0 ] && echo "check-install-plan: the groups install in order without removing a package"
exit $failed
