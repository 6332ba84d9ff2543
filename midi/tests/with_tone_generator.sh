#!/usr/bin/env bash
# Runs a test program with the simulated tone generator "tg" on a JACK server of its own (in a
# JACK world of its own where it can: jack_support.sh).
# Usage: with_tone_generator.sh TG_SIM PROGRAM [ARGUMENT...]
# $TG_OPTIONS, when set, are options of the simulated tone generator (--power-on).
# Exits 77 (skipped) without jackd.
set -u
command -v jackd >/dev/null || { echo "SKIP: jackd is not installed (Debian's jackd2)"; exit 77; }
# shellcheck source=jack_support.sh
source "$(dirname "$0")/jack_support.sh"
jack_isolate "$0" "$@"
tg_sim=$1
shift
jack_top=$(mktemp -d "${TMPDIR:-/tmp}/pellum-tg.XXXXXX")
trap 'jack_cleanup; rm -rf "$jack_top"' EXIT
jack_start
# shellcheck disable=SC2086
tg_start tg ${TG_OPTIONS:-}
"$@"
