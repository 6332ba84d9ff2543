#!/usr/bin/env bash
# The Debian package as a user meets it: built from the build folder, checked with lintian,
# installed with apt-get, used (the command, its man page, its completion), removed, and
# nothing of it left behind. It installs into /usr, so it runs as root only (as CI runs
# 'make test'); one such test at a time on a machine (a lock in /run/lock).
# Usage: package_test.sh BUILD_DIR VERSION EXAMPLE BUILT_PELLUM [TG_SIM]
#   TG_SIM: the simulated tone generator, for the MIDI commands of the installed package.
set -u

build=$1
version=$2
example=$3
built_pellum=$4
tg_sim=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
LC_ALL=C
export LC_ALL DEBIAN_FRONTEND=noninteractive

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: this test installs the package into /usr, so it runs as root only (as CI does)"
  exit 77
fi

missing=()
command -v cpack >/dev/null || missing+=(cmake)
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v lintian >/dev/null || missing+=(lintian)
command -v man >/dev/null || missing+=(man-db)
[ -r /usr/share/bash-completion/bash_completion ] || missing+=(bash-completion)
if [ ${#missing[@]} -ne 0 ]; then
  echo "FAIL: the package test needs ${missing[*]}: run scripts/install-deps.sh"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pellum-package-test.XXXXXX")
installed_here=0
cleanup() {
  if [ "$installed_here" = 1 ]; then
    apt-get -o DPkg::Lock::Timeout=900 purge -y -qq pellum >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
finish() {
  [ "$failures" -eq 0 ] && echo "The package was built, installed, used and removed cleanly."
  exit $((failures != 0))
}

# --- build ---
arch=$(dpkg --print-architecture)
deb=$work/pellum_${version}_${arch}.deb
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  fail "cpack could not build the package"
  finish
fi
[ -f "$deb" ] || { fail "cpack did not write $(basename "$deb"): $(ls "$work")"; finish; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), not $version"
depends=$(field Depends)
case $depends in
  *libc6*) ;;
  *) fail "the dependencies were not read off the binaries: Depends: $depends" ;;
esac
case $depends in
  *-dev*) fail "the package depends on a -dev package: $depends" ;;
esac
# The synthesizer's library, read off its module, and a SoundFont for it to play with.
case $depends in
  *libfluidsynth*) ;;
  *) fail "the package does not depend on the synthesizer's library: Depends: $depends" ;;
esac
case $(field Recommends) in
  *sf2-soundfont-gm*) ;;
  *) fail "the package does not recommend a General MIDI SoundFont: $(field Recommends)" ;;
esac

dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's:^\./:/:; s:/$::' | grep -v '^$' >"$work/paths"
for path in /usr/bin/pellum /usr/share/man/man1/pellum.1.gz \
  /usr/share/bash-completion/completions/pellum /usr/share/doc/pellum/copyright \
  /usr/share/doc/pellum/changelog.gz /usr/share/doc/pellum/README.md; do
  grep -qx "$path" "$work/paths" || fail "the package lacks $path"
done
grep -Eqx '/usr/lib/([^/]+/)?pellum/pellum-midi\.so' "$work/paths" ||
  fail "the package lacks the MIDI port module pellum-midi.so"
grep -Eqx '/usr/lib/([^/]+/)?pellum/pellum-synth\.so' "$work/paths" ||
  fail "the package lacks the synthesizer module pellum-synth.so"
if grep -qx /usr/bin/pellum-gui "$work/paths"; then
  for path in /usr/share/applications/pellum.desktop /usr/share/icons/hicolor/48x48/apps/pellum.png \
    /usr/share/metainfo/org.pellum.pellum.metainfo.xml; do
    grep -qx "$path" "$work/paths" || fail "the package lacks $path"
  done
fi

# --- lintian: no errors, and no warnings but those packaging/lintian-accepted gives reasons for ---
if ! lintian --fail-on error,warning --suppress-tags-from-file "$here/../lintian-accepted" "$deb" \
  >"$work/lintian.log" 2>&1; then
  grep -v 'running with root privileges' "$work/lintian.log"
  fail "lintian reports the tags above"
fi

# --- install (one package test at a time on this machine) ---
mkdir -p /run/lock
exec 9>/run/lock/pellum-package-test.lock
flock -w 900 9 || { fail "another package test held /run/lock/pellum-package-test.lock too long"; finish; }
if dpkg-query -W -f='${Status}' pellum 2>/dev/null | grep -q "ok installed"; then
  echo "SKIP: the package pellum is installed on this machine already, and this test would remove"
  echo "      it; 'apt-get purge pellum' lets the test run"
  exit 77
fi
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$work/paths" | sort >"$work/before"

if ! apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "$deb" \
  >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "apt-get could not install the package"
  finish
fi
installed_here=1

# --- use ---
home=$work/home
mkdir -p "$home"
out=$(HOME=$home PELLUM_PROFILE=$home/pellum.ini /usr/bin/pellum --version 2>&1)
[ "$out" = "Pellum $version" ] || fail "/usr/bin/pellum --version says '$out', not 'Pellum $version'"

if [ -e /usr/bin/pellum-gui ]; then
  out=$(HOME=$home /usr/bin/pellum-gui --version 2>&1)
  case $out in
    *"$version"*) ;;
    *) fail "/usr/bin/pellum-gui --version says '$out', without $version" ;;
  esac
fi

for binary in /usr/bin/pellum /usr/bin/pellum-gui; do
  [ -e "$binary" ] || continue
  ldd "$binary" | grep -q "not found" && fail "$binary lacks libraries: $(ldd "$binary" | grep 'not found')"
done

# The MIDI libraries come with the MIDI port module only, which the MIDI commands open.
ldd /usr/bin/pellum | grep -E 'librtmidi|libasound|libjack' &&
  fail "/usr/bin/pellum links the MIDI libraries"
if [ -n "$tg_sim" ] && command -v jackd >/dev/null; then
  HOME=$home bash "$here/../../midi/tests/midi_jack_test.sh" request /usr/bin/pellum "$tg_sim" \
    "$example" >"$work/midi.log" 2>&1 ||
    fail "the MIDI commands of /usr/bin/pellum fail: $(cat "$work/midi.log")"
fi

HOME=$home PELLUM_PROFILE=$home/pellum.ini /usr/bin/pellum convert "$example" -o "$work/installed.mid" \
  >"$work/convert.log" 2>&1 || fail "/usr/bin/pellum convert failed: $(cat "$work/convert.log")"
HOME=$home PELLUM_PROFILE=$home/pellum.ini "$built_pellum" convert "$example" -o "$work/built.mid" \
  >/dev/null 2>&1 || fail "the built pellum could not convert $example"
cmp -s "$work/installed.mid" "$work/built.mid" ||
  fail "the installed pellum writes other bytes than the built one for $example"

for page in pellum pellum-gui; do
  grep -qx "/usr/share/man/man1/$page.1.gz" "$work/paths" || continue
  where=$(man -w "$page" 2>&1)
  if [ "$where" != "/usr/share/man/man1/$page.1.gz" ]; then
    hint=""
    grep -qs 'path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg.d/* &&
      hint=" (dpkg on this machine is told to leave out /usr/share/man: /etc/dpkg/dpkg.cfg.d)"
    fail "man -w $page finds '$where'$hint"
  fi
  zcat "/usr/share/man/man1/$page.1.gz" | grep "^\.TH" | grep -qF "$version" ||
    fail "the man page $page does not carry the version $version in its .TH line"
done

# The completion as bash-completion loads it on demand, for 'pellum con<Tab>'.
completed=$(bash --norc --noprofile -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion pellum 2>/dev/null || _comp_load pellum || exit 1
  complete -p pellum >/dev/null || exit 1
  COMP_LINE="pellum con"; COMP_POINT=${#COMP_LINE}; COMP_WORDS=(pellum con); COMP_CWORD=1
  _pellum pellum con pellum
  echo "${COMPREPLY[*]}"' 2>&1)
[ "$completed" = convert ] || fail "in bash, 'pellum con' completes to '$completed', not 'convert'"

# --- remove: every path of the package is as it was before ---
if ! apt-get -o DPkg::Lock::Timeout=900 purge -y -qq pellum >"$work/remove.log" 2>&1; then
  cat "$work/remove.log"
  fail "apt-get could not remove the package"
fi
installed_here=0
dpkg-query -W -f='${Status}' pellum 2>/dev/null | grep -q "ok installed" && fail "pellum is still installed"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$work/paths" | sort >"$work/after"
left=$(comm -13 "$work/before" "$work/after")
[ -z "$left" ] || fail "removing the package left: $(echo $left)"

finish
