#!/usr/bin/env bash
# Installs the Debian packages Pellum needs, skipping those present, by group:
#   install-deps.sh build   what building pellum and pellum-gui and `make demo` need
#   install-deps.sh test    that and what `make test`, `make sanitize`, `make fuzz`, `make deb`
#                           and the benchmarks need (the default)
#   install-deps.sh --list GROUP   prints the packages of the group, one a line, installs nothing
# The groups are installed one after the other (make demo, then make test), so a later group
# must never make apt remove what an earlier one installed: where a dependency has two
# providers, the group names the one every later group agrees with (JACK 2's development
# package, as jackd2 is JACK 2; scripts/check-install-plan.sh checks it).
# PELLUM_NO_GUI=1 leaves out the desktop application's packages (Qt).
# Run as root (as CI does); as another user it lists what is missing and how to install it.
set -euo pipefail

build_packages=(cmake make g++ pkg-config libcli11-dev nlohmann-json3-dev librtmidi-dev libjack-jackd2-dev
                libfluidsynth-dev emscripten node-acorn)
gui_packages=(qt6-base-dev qt6-l10n-tools qt6-tools-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth fonts-ipafont-gothic
               clang clang-format libclang-rt-14-dev time midicsv
               dpkg-dev lintian desktop-file-utils appstream man-db bash-completion jackd2
               chromium timgm6mb-soundfont)

list_only=0
if [ "${1:-}" = --list ]; then
  list_only=1
  shift
fi
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(test)
packages=("${build_packages[@]}")
[ "${PELLUM_NO_GUI:-}" = 1 ] || packages+=("${gui_packages[@]}")
for group in "${groups[@]}"; do
  case $group in
    build) ;;
    test) packages+=("${test_packages[@]}") ;;
    *)
      echo "install-deps.sh: unknown group '$group' (build or test)" >&2
      exit 2
      ;;
  esac
done

if [ $list_only = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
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
