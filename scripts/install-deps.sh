#!/usr/bin/env bash
# Installs the Debian packages that building and testing Pellum needs, skipping those present.
# Run as root (as CI does); as another user it lists what is missing and how to install it.
set -euo pipefail

packages=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
          qt6-base-dev xvfb xauth fonts-ipafont-gothic clang clang-format libclang-rt-14-dev time midicsv
          dpkg-dev lintian desktop-file-utils appstream man-db bash-completion
          librtmidi-dev jackd2 emscripten node-acorn chromium)
[ "${PELLUM_NO_GUI:-}" = 1 ] && packages=("${packages[@]/qt6-base-dev}")

missing=()
for p in "${packages[@]}"; do
  [ -z "$p" ] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Pellum needs these packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether JACK may run with realtime priority; the tests run it without.
echo "jackd2 jackd/tweak_rt_limits boolean false" | debconf-set-selections
apt-get -o DPkg::Lock::Timeout=900 update -qq
apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
