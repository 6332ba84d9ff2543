#!/usr/bin/env bash
# Runs a test program with the simulated tone generator "tg" on a JACK server of its own.
# Usage: with_tone_generator.sh TG_SIM PROGRAM [ARGUMENT...]
# Exits 77 (skipped) without jackd.
set -u
command -v jackd >/dev/null || { echo "SKIP: jackd is not installed (Debian's jackd2)"; exit 77; }
tg_sim=$1
shift
jack_top=$(mktemp -d "${TMPDIR:-/tmp}/pellum-tg.XXXXXX")
# shellcheck source=jack_support.sh
source "$(dirname "$0")/jack_support.sh"
trap 'jack_cleanup; rm -rf "$jack_top"' EXIT
jack_start
tg_start tg
"$@"
