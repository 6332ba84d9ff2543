#!/usr/bin/env bash
# Converts the bundled example and shows what was written.
set -euo pipefail
build=${1:-build}
mkdir -p out
input=examples/setup-dump.mid
output=out/setup-dump-setup.mid
echo "\$ pellum convert $input -o $output --force"
"$build/cli/pellum" convert "$input" -o "$output" --force
echo
echo "\$ pellum show $output"
"$build/cli/pellum" show "$output"
