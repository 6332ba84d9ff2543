#!/usr/bin/env bash
# The built pellum command as a user meets it: exit statuses, messages, and the files it leaves.
# Usage: pellum_cli_test.sh GROUP PELLUM [DUMPGEN]
#   GROUP: basics, convert, preferences, show, faults, large, collections, song, into or play.
#   DUMPGEN: the fixture generator; cases that need it are skipped while it is not there.
# Every case runs in a fresh temporary folder with its own profile, never the user's.
set -u

group=$1
pellum=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
dumpgen=${3:-}
LC_ALL=C
export LC_ALL

top=$(mktemp -d "${TMPDIR:-/tmp}/pellum-cli-test.XXXXXX")
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$top"
}
trap cleanup EXIT

failures=0
name=""
fail() {
  echo "FAIL [$name]: $*"
  echo "  stdout: $(head -c 2000 "$top/out")"
  echo "  stderr: $(head -c 2000 "$top/err")"
  failures=$((failures + 1))
}
skip() { echo "SKIP [$name]: $*"; }

# Starts a case: a fresh folder $dir to work in, an empty profile of its own.
start() {
  name=$1
  dir="$top/$name"
  mkdir -p "$dir"
  : >"$top/out"
  : >"$top/err"
  export PELLUM_PROFILE="$dir/profile.ini"
  export HOME="$dir/home"
  unset XDG_CONFIG_HOME
}

# Runs pellum with the arguments; keeps stdout, stderr and the exit status.
run() {
  "$pellum" "$@" >"$top/out" 2>"$top/err"
  status=$?
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"; }
expect_out() { [ "$(cat "$top/out")" = "$1" ] || fail "stdout is not: $1"; }
expect_err() { [ "$(cat "$top/err")" = "$1" ] || fail "stderr is not: $1"; }
expect_out_matches() { grep -Eq -- "$1" "$top/out" || fail "stdout does not match: $1"; }
expect_err_has() { grep -Fq -- "$1" "$top/err" || fail "stderr lacks: $1"; }
expect_no_out() { [ ! -s "$top/out" ] || fail "stdout is not empty"; }
expect_absent() { [ ! -e "$1" ] || fail "$1 was written"; }
expect_same() { cmp -s "$1" "$2" || fail "$1 and $2 differ"; }
expect_midi() {
  [ "$(head -c 4 "$1" 2>/dev/null)" = "MThd" ] || fail "$1 is not a MIDI file"
  "$pellum" show "$1" >"$top/show" 2>&1 || fail "pellum show $1 failed"
}
# No temporary file of an interrupted write in the folder.
expect_no_strays() {
  local strays
  strays=$(find "$1" -maxdepth 1 -name '.pellum-*' 2>/dev/null)
  [ -z "$strays" ] || fail "temporary files left: $strays"
}

# ---- fixtures ----

# A 32-bit number as four bytes, most significant first.
be32() {
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 >> 24 & 255)) $(($1 >> 16 & 255)) \
    $(($1 >> 8 & 255)) $(($1 & 255)))"
}

# A Standard MIDI File of format 0 with one track whose body is the given bytes (printf escapes)
# followed by the end of track.
smf() {
  local body end_of_track='\x00\xff\x2f\x00'
  body=$(printf '%s' "$2")
  local length=$(($(printf "$body" | wc -c) + 4))
  {
    printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk'
    be32 "$length"
    printf "$body$end_of_track"
  } >"$1"
}
# One multi-part bulk block: part 1's volume (address 08 00 0B) set to 80.
bulk_dump_block='\x00\xf0\x0b\x43\x00\x4c\x00\x01\x08\x00\x0b\x50\x1c\xf7'
notes='\x00\x90\x3c\x64\x83\x60\x80\x3c\x00'
make_dump() { smf "$1" "$notes$bulk_dump_block"; }
make_no_dump() { smf "$1" "$notes"; }
# Bytes from a fixed seed, the same on every run.
make_random() {
  awk -v n="$2" -v seed="$3" 'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }' >"$1"
}
have_dumpgen() { [ -n "$dumpgen" ] && [ -x "$dumpgen" ]; }

# A file system that can be made full or read-only (root only; not everywhere).
mount_tmpfs() {
  mkdir -p "$1"
  [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o "size=$2" tmpfs "$1" 2>/dev/null || return 1
  mounts+=("$1")
}

# ---- groups ----

basics() {
  start help
  run --help
  expect_status 0
  expect_out_matches '^Usage: pellum COMMAND'
  for sub in convert preferences show; do
    run "$sub" --help
    expect_status 0
    expect_out_matches "^Usage: pellum $sub"
  done
  # help lists 'help [COMMAND]', so help is a command it helps with.
  run help help
  expect_status 0
  expect_out_matches '^Usage: pellum COMMAND'

  start version
  run --version
  expect_status 0
  expect_out "Pellum ${PELLUM_VERSION:?the test needs PELLUM_VERSION}"

  start output_that_cannot_be_written
  "$pellum" --help >/dev/full 2>"$top/err"
  status=$?
  expect_status 3
  expect_err "pellum: cannot write to standard output"

  start usage_errors
  local line
  while IFS='|' read -r line expected hint; do
    # shellcheck disable=SC2086
    run $line
    expect_status 2
    expect_err "pellum: $expected
Try '$hint'."
    expect_no_out
  done <<'EOF'
|no command given|pellum --help
frobnicate|unknown command 'frobnicate'|pellum --help
--frobnicate|unknown option '--frobnicate'|pellum --help
convert|missing input file|pellum convert --help
convert a.mid --bogus|unknown option '--bogus'|pellum convert --help
convert a.mid --level 4|invalid level '4' (choose standard, 2 or 3)|pellum convert --help
convert a.mid --format|option '--format' needs a value|pellum convert --help
preferences --input tape|invalid input 'tape' (choose smf or midi)|pellum preferences --help
show|missing file|pellum show --help
EOF
  # A usage error touches no file.
  start usage_error_writes_nothing
  make_dump "$dir/dump.mid"
  run convert "$dir/dump.mid" --format 2
  expect_status 2
  expect_absent "$dir/dump-setup.mid"
  expect_absent "$dir/profile.ini"

  start install
  local build
  build=$(dirname "$(dirname "$pellum")")
  if command -v cmake >/dev/null && [ -f "$build/cmake_install.cmake" ]; then
    cmake --install "$build" --component pellum_cli --prefix "$dir/prefix" >/dev/null 2>"$top/err" || fail "cmake --install failed"
    [ -x "$dir/prefix/bin/pellum" ] || fail "pellum was not installed"
    [ -f "$dir/prefix/share/man/man1/pellum.1.gz" ] || fail "pellum.1.gz was not installed"
    if command -v groff >/dev/null; then
      zcat "$dir/prefix/share/man/man1/pellum.1.gz" | groff -man -ww -z 2>"$top/err"
      [ ! -s "$top/err" ] || fail "the man page has roff warnings"
    fi
  else
    skip "no cmake install script beside $pellum"
  fi
}

convert() {
  start converts_a_dump
  make_dump "$dir/dump.mid"
  cp "$dir/dump.mid" "$dir/dump.orig"
  run convert "$dir/dump.mid"
  expect_status 0
  expect_out_matches "^Wrote $dir/dump-setup.mid: format 0, 1 track, [0-9]+ set-up events \(STANDARD\)$"
  [ "$(wc -l <"$top/out")" -eq 1 ] || fail "more than one line on stdout"
  expect_midi "$dir/dump-setup.mid"
  grep -Fq "division 480 ticks per quarter note" "$top/show" || fail "division is not 480"
  grep -Fq "Control Change 7 = 80 ch 1 (Volume)" "$top/show" || fail "no volume change written"
  expect_same "$dir/dump.mid" "$dir/dump.orig"
  expect_no_strays "$dir"

  start same_input_same_bytes
  make_dump "$dir/dump.mid"
  run convert "$dir/dump.mid" -o "$dir/a.mid"
  run convert "$dir/dump.mid" -o "$dir/b.mid"
  expect_same "$dir/a.mid" "$dir/b.mid"

  start every_level_and_format
  make_dump "$dir/dump.mid"
  local level format names=([0]=STANDARD [2]="Level 2" [3]="Level 3")
  for level in standard 2 3; do
    for format in 0 1; do
      run convert "$dir/dump.mid" -o "$dir/out-$level-$format.mid" --level "$level" --format "$format"
      expect_status 0
      local tracks="1 track"
      [ "$format" = 1 ] && tracks="2 tracks"
      local label=${names[${level/standard/0}]}
      expect_out_matches "format $format, $tracks, [0-9]+ set-up events \($label\)$"
      expect_midi "$dir/out-$level-$format.mid"
      grep -Fq "format $format, $tracks" "$top/show" || fail "show disagrees on format $format"
    done
  done

  start profile_gives_the_defaults
  make_dump "$dir/dump.mid"
  printf '[Preference]\nOutput_VQ_Level=2\nOutput_SMF_Format=1\n' >"$dir/profile.ini"
  run convert "$dir/dump.mid" -o "$dir/from-profile.mid"
  expect_out_matches "format 1, 2 tracks, .*\(Level 3\)$"
  run convert "$dir/dump.mid" -o "$dir/options-win.mid" --format 0 --level standard
  expect_out_matches "format 0, 1 track, .*\(STANDARD\)$"
  printf '[Preference]\nOutput_SMF_Format=1\n' >"$dir/other.ini"
  printf '[Preference]\nOutput_SMF_Format=0\n' >"$dir/profile.ini"
  run convert "$dir/dump.mid" -o "$dir/named-profile.mid" --profile "$dir/other.ini"
  expect_out_matches "format 1, 2 tracks"

  start profile_out_of_range_is_clamped
  make_dump "$dir/dump.mid"
  printf '[Preference]\nOutput_VQ_Level=7\nOutput_SMF_Format=-1\n' >"$dir/profile.ini"
  run convert "$dir/dump.mid"
  expect_status 0
  expect_out_matches "format 0, 1 track, .*\(Level 3\)$"
  expect_err "pellum: warning: $dir/profile.ini holds Output_VQ_Level=7, which is out of range; converting with Level 3
pellum: warning: $dir/profile.ini holds Output_SMF_Format=-1, which is out of range; converting with format 0"

  start default_output_names
  make_dump "$dir/song.v2.mid"
  make_dump "$dir/noext"
  make_dump "$dir/-dash.mid"
  run convert "$dir/song.v2.mid"
  [ -f "$dir/song.v2-setup.mid" ] || fail "song.v2.mid did not give song.v2-setup.mid"
  run convert "$dir/noext"
  [ -f "$dir/noext-setup.mid" ] || fail "noext did not give noext-setup.mid"
  (cd "$dir" && "$pellum" convert -- -dash.mid >/dev/null 2>&1) || fail "-- did not end the options"
  [ -f "$dir/-dash-setup.mid" ] || fail "-dash.mid did not give -dash-setup.mid"

  start no_dump
  make_no_dump "$dir/notes.mid"
  run convert "$dir/notes.mid"
  expect_status 1
  expect_err "pellum: No VQ Bulk data found.
  $dir/notes.mid"
  expect_no_out
  expect_absent "$dir/notes-setup.mid"
  expect_no_strays "$dir"

  start input_is_never_overwritten
  make_dump "$dir/dump.mid"
  cp "$dir/dump.mid" "$dir/dump.orig"
  ln "$dir/dump.mid" "$dir/hard.mid"
  ln -s "$dir/dump.mid" "$dir/soft.mid"
  local output
  for output in "$dir/dump.mid" "$dir/./dump.mid" "$dir/hard.mid" "$dir/soft.mid"; do
    run convert "$dir/dump.mid" -o "$output" --force
    expect_status 3
    expect_err "pellum: $output is the input file; choose another output name with -o"
    expect_same "$dir/dump.mid" "$dir/dump.orig"
  done
  [ -L "$dir/soft.mid" ] || fail "the link to the input was replaced"

  # The command that lists what the level left out names the input as a shell reads it back.
  start hint_names_the_input_for_a_shell
  local example name hint
  example=$(cd "$(dirname "$0")/../.." && pwd)/examples/setup-dump.mid
  name="$dir/it's a \$HOME song.mid"
  cp "$example" "$name"
  run convert "$name" --level standard
  expect_status 0
  hint=$(sed -n 's/^pellum: at STANDARD, .*; to list \(them\|it\): pellum //p' "$top/err")
  [ -n "$hint" ] || fail "no command to list what was left out"
  bash -c "\"\$0\" $hint" "$pellum" >"$top/out" 2>&1 || fail "the suggested command fails: $hint"
  expect_out_matches "^$dir/it's a \\\$HOME song.mid: VQ bulk dump in track 2"

  start generated_example
  if have_dumpgen; then
    "$dumpgen" example "$dir/example.mid" >/dev/null || fail "pellum-dumpgen example failed"
    for format in 0 1; do
      run convert "$dir/example.mid" -o "$dir/example-$format.mid" --format "$format" --level 3
      expect_status 0
      expect_midi "$dir/example-$format.mid"
    done
  else
    skip "pellum-dumpgen is not built"
  fi
}

preferences() {
  start shows_zeros_without_profile
  run preferences
  expect_status 0
  expect_out "Profile $dir/profile.ini (not there yet: every value is 0):
  Input_VQ_Bulk_Data = 0  (from SMF)
  Output_VQ_Level    = 0  (STANDARD, --level standard)
  Output_SMF_Format  = 0  (format 0)
  Output_Song        = 0  (set-up only, --song no)"
  expect_absent "$dir/profile.ini"

  start stores_and_keeps_the_rest
  printf '; my settings\n[Recent File List]\nFile1=/music/a.mid\r\n\n[preference]\noutput_vq_level = 0\nbroken line\n[Other]\nOutput_VQ_Level=9\n' \
    >"$dir/profile.ini"
  run preferences --level 3 --format 1
  expect_status 0
  expect_out "Stored in $dir/profile.ini:
  Input_VQ_Bulk_Data = 0  (from SMF)
  Output_VQ_Level    = 2  (Level 3, --level 3)
  Output_SMF_Format  = 1  (format 1)
  Output_Song        = 0  (set-up only, --song no)"
  printf '; my settings\n[Recent File List]\nFile1=/music/a.mid\r\n\n[preference]\noutput_vq_level = 2\nInput_VQ_Bulk_Data=0\nOutput_SMF_Format=1\nbroken line\n[Other]\nOutput_VQ_Level=9\n' \
    >"$dir/expected.ini"
  expect_same "$dir/profile.ini" "$dir/expected.ini"
  expect_no_strays "$dir"
  # What was stored is what a conversion uses.
  make_dump "$dir/dump.mid"
  run convert "$dir/dump.mid"
  expect_out_matches "format 1, 2 tracks, .*\(Level 3\)$"

  start keeps_values_not_given
  printf '[Preference]\nInput_VQ_Bulk_Data=1\nOutput_VQ_Level=1\nOutput_SMF_Format=1\n' >"$dir/profile.ini"
  run preferences --format 0
  expect_status 0
  [ "$(cat "$dir/profile.ini")" = "$(printf '[Preference]\nInput_VQ_Bulk_Data=1\nOutput_VQ_Level=1\nOutput_SMF_Format=0')" ] ||
    fail "the values not given changed"
  run preferences --input smf
  grep -Fxq "Input_VQ_Bulk_Data=0" "$dir/profile.ini" || fail "--input smf was not stored"
  run preferences --input midi
  grep -Fxq "Input_VQ_Bulk_Data=1" "$dir/profile.ini" || fail "--input midi was not stored"

  start shows_meanings_out_of_range
  printf '[Preference]\nInput_VQ_Bulk_Data=1\nOutput_VQ_Level=5\nOutput_SMF_Format=-2\n' >"$dir/profile.ini"
  run preferences
  expect_out "Profile $dir/profile.ini:
  Input_VQ_Bulk_Data = 1  (from MIDI: the desktop application captures from a MIDI port; pellum convert does with --from-midi)
  Output_VQ_Level    = 5  (out of range; conversions use Level 3)
  Output_SMF_Format  = -2  (out of range; conversions use format 0)
  Output_Song        = 0  (set-up only, --song no)"

  start values_that_are_not_numbers
  printf '[Preference]\nOutput_VQ_Level=three\nOutput_SMF_Format=1\n' >"$dir/profile.ini"
  run preferences
  expect_status 0
  expect_out_matches "Output_VQ_Level    = 0  \(STANDARD, --level standard\)"
  expect_err "pellum: warning: $dir/profile.ini holds Output_VQ_Level=three, which is not a number; reading it as 0"
  make_dump "$dir/dump.mid"
  run convert "$dir/dump.mid"
  expect_status 0
  expect_out_matches "format 1, 2 tracks, .*\(STANDARD\)$"
  expect_err "pellum: warning: $dir/profile.ini holds Output_VQ_Level=three, which is not a number; reading it as 0"

  start where_the_profile_is
  unset PELLUM_PROFILE
  export XDG_CONFIG_HOME="$dir/xdg"
  run preferences --level 2
  expect_status 0
  grep -Fxq "Output_VQ_Level=1" "$dir/xdg/pellum.ini" || fail "not stored in \$XDG_CONFIG_HOME/pellum.ini"
  unset XDG_CONFIG_HOME
  run preferences --level 3
  grep -Fxq "Output_VQ_Level=2" "$dir/home/.config/pellum.ini" || fail "not stored in ~/.config/pellum.ini"
  run preferences --profile "$dir/named.ini" --format 1
  grep -Fxq "Output_SMF_Format=1" "$dir/named.ini" || fail "not stored in --profile FILE"

  start cannot_store
  # A --profile in a folder that is not there is a mistyped name: refused, as -o into one is.
  printf 'not a folder' >"$dir/file"
  local line
  for line in "preferences --level 2" "preferences" "convert $dir/dump.mid"; do
    make_dump "$dir/dump.mid"
    # shellcheck disable=SC2086
    run $line --profile "$dir/file/pellum.ini"
    expect_status 3
    expect_err "pellum: cannot use the profile $dir/file/pellum.ini: the folder $dir/file does not exist; create it or name another with --profile"
    # shellcheck disable=SC2086
    run $line --profile "$dir/nowhere/pellum.ini"
    expect_status 3
    expect_err_has "the folder $dir/nowhere does not exist"
  done
  expect_absent "$dir/nowhere"
  expect_absent "$dir/dump-setup.mid"
  # The default profile's folder is made when it is missing.
  unset PELLUM_PROFILE
  export XDG_CONFIG_HOME="$dir/new/config"
  run preferences --level 2
  expect_status 0
  grep -Fxq "Output_VQ_Level=1" "$dir/new/config/pellum.ini" || fail "the default profile's folder was not made"
  unset XDG_CONFIG_HOME
  export PELLUM_PROFILE="$dir/profile.ini"
  mkdir "$dir/folder.ini"
  run preferences --profile "$dir/folder.ini" --level 2
  expect_status 3
  expect_err_has "pellum: cannot store the preferences: cannot read $dir/folder.ini: it is a folder"
  [ -d "$dir/folder.ini" ] || fail "the folder in the profile's place was replaced"

  # A stored level out of range: every command that converts takes the nearest level and says
  # so in the same words, once, before anything else; a --level given reads no stored level.
  start stored_level_out_of_range_warns_the_same_in_every_command
  make_dump "$dir/dump.mid"
  local stored used command first
  for stored in 7 -1; do
    used="Level 3"
    [ "$stored" -lt 0 ] && used=STANDARD
    printf '[Preference]\nOutput_VQ_Level=%s\n' "$stored" >"$dir/profile.ini"
    while IFS='|' read -r command used_shown; do
      # shellcheck disable=SC2086
      run $command
      first=$(head -n 1 "$top/err")
      [ "$first" = "pellum: warning: $dir/profile.ini holds Output_VQ_Level=$stored, which is out of range; converting with $used" ] ||
        fail "pellum $command (stored $stored) begins: $first"
      [ "$(grep -c 'Output_VQ_Level' "$top/err")" -eq 1 ] || fail "pellum $command warns more than once"
      if [ -n "$used_shown" ]; then
        grep -Fq -- "${used_shown//LEVEL/$used}" "$top/out" ||
          fail "pellum $command (stored $stored) does not use $used"
      fi
      # shellcheck disable=SC2086
      run $command --level 2
      if grep -q 'Output_VQ_Level' "$top/err"; then fail "pellum $command --level 2 warns"; fi
    done <<CASES
convert $dir/dump.mid -o $dir/setup.mid --force|(LEVEL)
explain $dir/dump.mid --json|"level": "LEVEL"
diff $dir/dump.mid $dir/dump.mid --json|"level": "LEVEL"
send $dir/dump.mid --port none-such|
play $dir/dump.mid --wav $dir/out.wav --force --soundfont $dir/none.sf2|
CASES
  done
}

show() {
  start lists_a_file
  make_dump "$dir/dump.mid"
  run show "$dir/dump.mid"
  expect_status 0
  expect_out "$dir/dump.mid: format 0, 1 track, division 480 ticks per quarter note
Track 1: 4 events
         0  90 3C 64                              Note On 60 velocity 100 ch 1
       480  80 3C 00                              Note Off 60 velocity 0 ch 1
       480  F0 0B 43 00 4C 00 01 08 00 0B 50 1C   System Exclusive, 11 bytes (VQ Bulk Dump 08 00 0B, 1 data byte)
            F7
       480  FF 2F 00                              End of Track"

  start refuses_what_it_cannot_list
  printf 'hello\n' >"$dir/text.txt"
  run show "$dir/text.txt"
  expect_status 1
  expect_err "pellum: $dir/text.txt is not a Standard MIDI File: it has no MThd header chunk"
  run show "$dir/missing.mid"
  expect_status 3
  expect_err "pellum: cannot open $dir/missing.mid: No such file or directory"
  run show "$dir"
  expect_status 3
  expect_err "pellum: cannot read $dir: it is a folder; give the path of a MIDI file"
}

# The input cases of the fault test: what comes out of each bad input.
faults() {
  start missing_input
  run convert "$dir/missing.mid"
  expect_status 3
  expect_err "pellum: cannot open $dir/missing.mid: No such file or directory"
  expect_absent "$dir/missing-setup.mid"

  # A folder is a collection (with -r), here of no file at all.
  start folder_as_input
  mkdir "$dir/folder.mid"
  run convert "$dir/folder.mid" -r
  expect_status 1
  expect_err "pellum: $dir/folder.mid holds no MIDI file (.mid, .midi, .smf or .kar)
0 files: 0 written, 0 without a bulk dump, 0 skipped, 0 failed (0.0 s)"
  expect_absent "$dir/folder-setup.mid"

  start device_as_input
  run convert /dev/null -o "$dir/out.mid"
  expect_status 3
  expect_err "pellum: cannot read /dev/null: it is not a regular file; give the path of a MIDI file"
  expect_absent "$dir/out.mid"

  # Inputs that are read but hold no bulk dump: the message, and nothing written.
  start bad_contents
  : >"$dir/empty.mid"
  make_random "$dir/random.mid" 65536 7
  # (Not through /dev/stdout: opening it again would truncate the file the header went to.)
  make_random "$dir/random-body" 65536 11
  { printf 'MThd\x00\x00\x00\x06\x00\x01\x00\x03\x01\xe0MTrk\x00\x01\x00\x00'; cat "$dir/random-body"; } >"$dir/random-tracks.mid"
  rm "$dir/random-body"
  make_dump "$dir/full.mid"
  head -c 30 "$dir/full.mid" >"$dir/truncated.mid"  # cut inside the bulk dump block
  head -c 10 "$dir/full.mid" >"$dir/header-cut.mid"
  # Without a header chunk the file is no MIDI file at all, and the message says so.
  local input not_midi
  for input in empty random random-tracks truncated header-cut; do
    run convert "$dir/$input.mid"
    expect_status 1
    not_midi=""
    case $input in empty | random)
      not_midi="
pellum: $dir/$input.mid is not a Standard MIDI File: it has no MThd header chunk" ;;
    esac
    expect_err "pellum: No VQ Bulk data found.
  $dir/$input.mid$not_midi"
    expect_absent "$dir/$input-setup.mid"
  done
  expect_no_strays "$dir"

  start truncated_example
  if have_dumpgen; then
    "$dumpgen" example "$dir/example.mid" >/dev/null || fail "pellum-dumpgen example failed"
    local size
    size=$(wc -c <"$dir/example.mid")
    head -c $((size / 2)) "$dir/example.mid" >"$dir/half.mid"
    # The blocks before the cut still convert.
    run convert "$dir/half.mid"
    expect_status 0
    expect_midi "$dir/half-setup.mid"
  else
    skip "pellum-dumpgen is not built"
  fi

  # The bundled example cut short: it converts what it holds, and every command says where the
  # dump's track ends, what was read and that nothing after it was.
  start cut_example
  local note
  head -c 3000 "$(cd "$(dirname "$0")/../.." && pwd)/examples/setup-dump.mid" >"$dir/cut.mid"
  note="track 2 ends at byte 2997, before its End of Track (the file is cut short there): 59 blocks of its bulk dump were read, the last at 30 19 00; nothing after that point was read"
  run convert "$dir/cut.mid" --level 3
  expect_status 0
  expect_out "Wrote $dir/cut-setup.mid: format 0, 1 track, 159 set-up events (Level 3)"
  expect_err "pellum: warning: $dir/cut.mid: $note"
  run convert "$dir/cut.mid" --level 3 --json -o "$dir/cut-json.mid"
  expect_status 0
  expect_same "$dir/cut-json.mid" "$dir/cut-setup.mid"
  # (Spaces and line ends left out: "30 19 00" reads 301900.)
  tr -d ' \n' <"$top/out" | grep -Fq '"cut":{"track":2,"endsAt":2997,"fileEnds":true,"blocksRead":59,"lastBlock":"301900"}' ||
    fail "--json does not say where the dump's track ends"
  run convert "$dir/cut.mid" --quiet -o "$dir/quiet.mid"
  expect_status 0
  [ ! -s "$top/err" ] || fail "--quiet told more than failures"
  run explain "$dir/cut.mid" --level 3
  expect_status 0
  [ "$(sed -n 2p "$top/out")" = "Warning: $note." ] || fail "explain does not say where the track ends"
  run show "$dir/cut.mid"
  expect_status 0
  expect_out_matches "^            \(the track's data ends at byte 2997, before its End of Track: the file is cut short there\)$"
  expect_out_matches "^Track 3: not in the file$"
  sed -n '/^Track 2:/,$p' "$top/out" | grep -q "End of Track$" &&
    fail "show lists an End of Track the file does not hold"
  # The whole example says nothing of the kind.
  run convert "$(cd "$(dirname "$0")/../.." && pwd)/examples/setup-dump.mid" -o "$dir/whole.mid" --level 3
  expect_err ""

  # The output cases: each leaves no partial file and an existing file as it was.
  start output_folder_missing
  make_dump "$dir/dump.mid"
  run convert "$dir/dump.mid" -o "$dir/nowhere/out.mid"
  expect_status 3
  expect_err "pellum: cannot write $dir/nowhere/out.mid: the folder $dir/nowhere does not exist; create it or choose another place with -o"
  expect_absent "$dir/nowhere"

  start output_is_a_folder
  make_dump "$dir/dump.mid"
  mkdir "$dir/out.mid"
  run convert "$dir/dump.mid" -o "$dir/out.mid" --force
  expect_status 3
  expect_err "pellum: cannot write $dir/out.mid: it is a folder; choose a file name with -o"
  [ -d "$dir/out.mid" ] || fail "the folder was replaced"

  start output_exists
  make_dump "$dir/dump.mid"
  printf 'precious' >"$dir/out.mid"
  cp "$dir/out.mid" "$dir/out.orig"
  run convert "$dir/dump.mid" -o "$dir/out.mid"
  expect_status 3
  expect_err "pellum: $dir/out.mid already exists; use --force to replace it or -o to choose another name"
  expect_same "$dir/out.mid" "$dir/out.orig"
  # Without a bulk dump, --force still leaves it alone.
  make_no_dump "$dir/notes.mid"
  run convert "$dir/notes.mid" -o "$dir/out.mid" --force
  expect_status 1
  expect_same "$dir/out.mid" "$dir/out.orig"
  run convert "$dir/dump.mid" -o "$dir/out.mid" --force
  expect_status 0
  run convert "$dir/dump.mid" -o "$dir/fresh.mid"
  expect_same "$dir/out.mid" "$dir/fresh.mid"
  expect_no_strays "$dir"

  # --force onto a symbolic link writes the file it names; the link stays a link.
  start force_onto_a_link
  make_dump "$dir/dump.mid"
  "$pellum" convert "$dir/dump.mid" -o "$dir/fresh.mid" >/dev/null 2>&1
  mkdir "$dir/real"
  printf 'precious' >"$dir/real/old.mid"
  ln -s real/old.mid "$dir/link.mid"
  run convert "$dir/dump.mid" -o "$dir/link.mid"
  expect_status 3
  expect_err "pellum: $dir/link.mid already exists; use --force to replace it or -o to choose another name"
  run convert "$dir/dump.mid" -o "$dir/link.mid" --force
  expect_status 0
  [ -L "$dir/link.mid" ] || fail "the link was replaced by a file"
  expect_same "$dir/real/old.mid" "$dir/fresh.mid"
  # A link to a file not there yet: the file is made where the link points.
  ln -s real/new.mid "$dir/ahead.mid"
  run convert "$dir/dump.mid" -o "$dir/ahead.mid"
  expect_status 0
  [ -L "$dir/ahead.mid" ] || fail "the link to a new file was replaced by a file"
  expect_same "$dir/real/new.mid" "$dir/fresh.mid"
  # A folder's set-ups are never written through a link, which may lead out of the folder
  # (to an older set-up or to a file not there yet), with --force or without.
  mkdir "$dir/songs"
  make_dump "$dir/songs/a.mid"
  make_dump "$dir/songs/b.mid"
  printf 'old' >"$dir/real/a-old.mid"
  ln -s ../real/a-old.mid "$dir/songs/a-setup.mid"
  ln -s ../real/b-new.mid "$dir/songs/b-setup.mid"
  run convert "$dir/songs" -r --force
  expect_status 3
  expect_err_has "pellum: $dir/songs/a-setup.mid is a symbolic link; a folder's set-ups are never written through one (remove it, or convert the file by itself with -o)"
  expect_err_has "pellum: $dir/songs/b-setup.mid is a symbolic link;"
  [ -L "$dir/songs/a-setup.mid" ] || fail "the collection replaced the link by a file"
  [ "$(cat "$dir/real/a-old.mid")" = old ] || fail "the collection wrote through the link"
  expect_absent "$dir/real/b-new.mid"
  run convert "$dir/songs" --output-dir "$dir/songs"
  expect_status 3
  expect_absent "$dir/real/b-new.mid"
  # Named on the command line, the file's own output is written through the link.
  run convert "$dir/songs/a.mid" --force
  expect_status 0
  [ -L "$dir/songs/a-setup.mid" ] || fail "the link was replaced by a file"
  expect_same "$dir/real/a-old.mid" "$dir/fresh.mid"
  expect_no_strays "$dir"
  expect_no_strays "$dir/real"
  expect_no_strays "$dir/songs"

  start full_disk_device
  make_dump "$dir/dump.mid"
  run convert "$dir/dump.mid" -o /dev/full --force
  expect_status 3
  expect_err "pellum: cannot write /dev/full: it is not a regular file; choose a file name with -o"

  start full_disk
  make_dump "$dir/dump.mid"
  if mount_tmpfs "$dir/small" 64k; then
    printf 'precious' >"$dir/small/old.mid"
    cp "$dir/small/old.mid" "$dir/old.orig"
    dd if=/dev/zero of="$dir/small/filler" bs=4k 2>/dev/null
    run convert "$dir/dump.mid" -o "$dir/small/new.mid"
    expect_status 3
    expect_err "pellum: cannot write $dir/small/new.mid: No space left on device; nothing was written or replaced, choose another place with -o"
    expect_absent "$dir/small/new.mid"
    run convert "$dir/dump.mid" -o "$dir/small/old.mid" --force
    expect_status 3
    expect_err_has "No space left on device"
    expect_same "$dir/small/old.mid" "$dir/old.orig"
    expect_no_strays "$dir/small"
  else
    skip "no small file system can be mounted here (needs root and mount)"
  fi

  start output_not_writable
  make_dump "$dir/dump.mid"
  local reason
  if [ "$(id -u)" -ne 0 ]; then
    mkdir "$dir/locked"
    printf 'precious' >"$dir/locked/old.mid"
    chmod 555 "$dir/locked"
    reason="Permission denied"
  elif mount_tmpfs "$dir/locked" 1m; then
    printf 'precious' >"$dir/locked/old.mid"
    mount -o remount,ro "$dir/locked" 2>/dev/null || { skip "cannot make a read-only file system"; return; }
    reason="Read-only file system"
  else
    skip "root may write anywhere, and no read-only file system can be mounted here"
    reason=""
  fi
  if [ -n "$reason" ]; then
    run convert "$dir/dump.mid" -o "$dir/locked/new.mid"
    expect_status 3
    expect_err "pellum: cannot write $dir/locked/new.mid: $reason; nothing was written or replaced, choose another place with -o"
    expect_absent "$dir/locked/new.mid"
    run convert "$dir/dump.mid" -o "$dir/locked/old.mid" --force
    expect_status 3
    expect_err_has "$reason"
    [ "$(cat "$dir/locked/old.mid")" = precious ] || fail "the existing file changed"
    expect_no_strays "$dir/locked"
    chmod 755 "$dir/locked" 2>/dev/null
  fi
}

# Files of some hundred megabytes of note events: without a bulk dump, and with one at the start
# of the last track, behind all the notes.
large() {
  start large_input
  local size=300000000
  if have_dumpgen; then
    "$dumpgen" dense "$dir/dense.mid" --size "$size" >/dev/null || fail "pellum-dumpgen dense failed"
  else
    # 8 bytes of note on and off, grown to 8 MiB, then repeated.
    printf '\x00\x90\x3c\x64\x00\x80\x3c\x00' >"$dir/unit"
    for _ in $(seq 20); do cat "$dir/unit" "$dir/unit" >"$dir/unit2" && mv "$dir/unit2" "$dir/unit"; done
    local length=$(((size / 8388608) * 8388608 + 4))
    {
      printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk'
      be32 "$length"
      for _ in $(seq $((size / 8388608))); do cat "$dir/unit"; done
      printf '\x00\xff\x2f\x00'
    } >"$dir/dense.mid"
    rm -f "$dir/unit"
  fi
  [ "$(wc -c <"$dir/dense.mid" 2>/dev/null || echo 0)" -ge 200000000 ] ||
    fail "the large input is smaller than expected"
  run convert "$dir/dense.mid"
  expect_status 1
  expect_err "pellum: No VQ Bulk data found.
  $dir/dense.mid"
  expect_absent "$dir/dense-setup.mid"
  expect_no_strays "$dir"
  rm -f "$dir/dense.mid"

  start large_input_with_dump_last
  if have_dumpgen; then
    "$dumpgen" dense "$dir/dense.mid" --size "$size" --dump-last >/dev/null ||
      fail "pellum-dumpgen dense --dump-last failed"
    run convert "$dir/dense.mid" --format 1
    expect_status 0
    expect_out_matches "^Wrote $dir/dense-setup.mid: format 1, 2 tracks, [0-9]+ set-up events"
    expect_midi "$dir/dense-setup.mid"
    expect_no_strays "$dir"
    rm -f "$dir/dense.mid"
  else
    skip "pellum-dumpgen is not built"
  fi
}

# ---- collections: many files and folders in one run ----

# A small collection: nested folders, songs with and without a dump, an empty file, a link to
# nowhere, a link to a folder, a folder named x.mid, an earlier output, upper-case names.
make_collection() {
  local top=$1
  mkdir -p "$top/disk1/x.mid" "$top/disk2/deep"
  make_dump "$top/disk1/a.mid"
  make_dump "$top/disk1/B.MID"
  make_no_dump "$top/disk1/notes.mid"
  : >"$top/disk1/empty.smf"
  make_dump "$top/disk1/x.mid/inner.midi"
  make_dump "$top/disk1/old-setup.mid" # an earlier output: not taken from a folder
  make_dump "$top/disk1/OLD-SONG.MID"  # the same, in upper case
  printf 'text' >"$top/disk1/readme.txt"
  make_dump "$top/disk2/deep/c.KAR"
  ln -s "$top/nowhere.mid" "$top/disk2/dangling.mid"
  ln -s .. "$top/disk2/loop" # a link to a folder: not followed
}

# The files under a folder, one per line, sorted, relative to it.
files_under() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }

# The one-file conversion of an input is byte for byte its set-up in the collection.
expect_same_as_one_file() {
  "$pellum" convert "$1" -o "$top/reference.mid" --force >/dev/null 2>&1 ||
    fail "the one-file conversion of $1 failed"
  expect_same "$2" "$top/reference.mid"
}

collections() {
  start into_an_output_folder
  make_collection "$dir/disks"
  run convert "$dir/disks" --output-dir "$dir/out" -j 3
  expect_status 3 # the link to nowhere
  [ "$(files_under "$dir/out")" = "disk1/B-setup.mid
disk1/a-setup.mid
disk1/x.mid/inner-setup.mid
disk2/deep/c-setup.mid" ] || fail "the written set is: $(files_under "$dir/out")"
  expect_same_as_one_file "$dir/disks/disk1/a.mid" "$dir/out/disk1/a-setup.mid"
  expect_same_as_one_file "$dir/disks/disk1/B.MID" "$dir/out/disk1/B-setup.mid"
  expect_same_as_one_file "$dir/disks/disk1/x.mid/inner.midi" "$dir/out/disk1/x.mid/inner-setup.mid"
  expect_same_as_one_file "$dir/disks/disk2/deep/c.KAR" "$dir/out/disk2/deep/c-setup.mid"
  expect_no_out
  grep -Eq "^7 files: 4 written, 2 without a bulk dump, 0 skipped, 1 failed \([0-9]+\.[0-9] s\)$" "$top/err" ||
    fail "no summary line"
  expect_err_has "pellum: cannot open $dir/disks/disk2/dangling.mid: No such file or directory"
  [ "$(wc -l <"$top/err")" -eq 2 ] || fail "more than the failure and the summary on stderr"
  expect_no_strays "$dir/out/disk1"
  [ "$(files_under "$dir/disks" | grep -c -- -setup)" -eq 1 ] || fail "something was written beside the inputs"

  start beside_the_inputs_and_a_second_run
  make_collection "$dir/disks"
  rm "$dir/disks/disk2/dangling.mid"
  # A file named on the command line is always taken, even one that is no MIDI file.
  run convert -r "$dir/disks" "$dir/disks/disk1/readme.txt"
  expect_status 0
  expect_err_has "7 files: 4 written, 3 without a bulk dump, 0 skipped, 0 failed"
  local f
  for f in disk1/a-setup.mid disk1/B-setup.mid disk1/x.mid/inner-setup.mid disk2/deep/c-setup.mid; do
    [ -f "$dir/disks/$f" ] || fail "$f was not written beside its input"
  done
  expect_absent "$dir/disks/disk1/old-setup-setup.mid"
  # A second run does not take the outputs of the first, and finds them in its way.
  cp "$dir/disks/disk1/a-setup.mid" "$dir/a.first"
  run convert "$dir/disks" --recursive
  expect_status 3
  expect_err_has "pellum: $dir/disks/disk1/a-setup.mid exists; use --force or --skip-existing"
  expect_err_has "6 files: 0 written, 2 without a bulk dump, 0 skipped, 4 failed"
  run convert "$dir/disks" -r --skip-existing
  expect_status 0
  expect_err_has "6 files: 0 written, 2 without a bulk dump, 4 skipped, 0 failed"
  printf 'old' >"$dir/disks/disk1/a-setup.mid"
  run convert "$dir/disks" -r --force -j 1
  expect_status 0
  expect_err_has "6 files: 4 written, 2 without a bulk dump, 0 skipped, 0 failed"
  expect_same "$dir/disks/disk1/a-setup.mid" "$dir/a.first"
  expect_no_strays "$dir/disks/disk1"

  start exit_statuses
  mkdir -p "$dir/none" "$dir/some" "$dir/empty"
  make_no_dump "$dir/none/a.mid"
  make_no_dump "$dir/none/b.mid"
  make_no_dump "$dir/some/a.mid"
  make_dump "$dir/some/b.mid"
  run convert -r "$dir/none"
  expect_status 1
  expect_err_has "2 files: 0 written, 2 without a bulk dump"
  run convert -r "$dir/some"
  expect_status 0
  run convert -r "$dir/none" "$dir/missing.mid"
  expect_status 3
  run convert -r "$dir/empty"
  expect_status 1
  expect_err_has "0 files: 0 written"
  run convert -r "$dir/some" --skip-existing --quiet
  expect_status 0
  [ ! -s "$top/err" ] || fail "--quiet printed more than failures"
  run convert -r "$dir/some" --quiet
  expect_status 3
  expect_err "pellum: $dir/some/b-setup.mid exists; use --force or --skip-existing"

  start one_file_into_an_output_folder
  make_dump "$dir/a.mid"
  run convert "$dir/a.mid" --output-dir "$dir/new/out"
  expect_status 0
  expect_out_matches "^Wrote $dir/new/out/a-setup.mid: format 0"
  expect_same_as_one_file "$dir/a.mid" "$dir/new/out/a-setup.mid"

  start output_folder_that_cannot_be_made
  mkdir "$dir/songs"
  make_dump "$dir/songs/a.mid"
  make_dump "$dir/songs/b.mid"
  printf 'x' >"$dir/file"
  run convert "$dir/songs" --output-dir "$dir/file/out"
  expect_status 3
  expect_err "pellum: cannot make the output folder $dir/file/out: Not a directory"
  run convert "$dir/songs" --output-dir "$dir/file"
  expect_status 3
  expect_err "pellum: cannot make the output folder $dir/file: Not a directory"

  start clashing_outputs
  mkdir "$dir/songs" "$dir/other"
  make_dump "$dir/songs/a.mid"
  make_dump "$dir/songs/a.MID"
  make_dump "$dir/songs/b.mid"
  run convert -r "$dir/songs"
  expect_status 3
  expect_err_has "pellum: $dir/songs/a.MID and $dir/songs/a.mid would both write $dir/songs/a-setup.mid; neither is converted (rename one of them)"
  expect_err_has "pellum: $dir/songs/a.mid and $dir/songs/a.MID would both write"
  expect_absent "$dir/songs/a-setup.mid"
  [ -f "$dir/songs/b-setup.mid" ] || fail "the file without a clash was not converted"
  # Two files given by themselves meet in the output folder.
  make_dump "$dir/other/b.mid"
  run convert "$dir/songs/b.mid" "$dir/other/b.mid" --output-dir "$dir/out"
  expect_status 3
  expect_absent "$dir/out/b-setup.mid"

  start outputs_never_replace_inputs
  mkdir "$dir/songs"
  make_dump "$dir/songs/a.mid"
  make_dump "$dir/songs/a-setup.mid"
  cp "$dir/songs/a-setup.mid" "$dir/input.orig"
  # a-setup.mid, named, is an input: a.mid's set-up may not replace it, even with --force.
  run convert "$dir/songs/a.mid" "$dir/songs/a-setup.mid" --force
  expect_status 3
  expect_err_has "pellum: $dir/songs/a-setup.mid is an input file; it is never replaced"
  expect_same "$dir/songs/a-setup.mid" "$dir/input.orig"
  [ -f "$dir/songs/a-setup-setup.mid" ] || fail "the named earlier output was not converted"

  start the_same_for_every_number_of_jobs
  make_collection "$dir/disks"
  local jobs
  for jobs in 1 2 7; do
    run convert "$dir/disks" --output-dir "$dir/out-$jobs" -j "$jobs"
    sed -E 's/\([0-9.]+ s\)$//' "$top/err" >"$dir/err-$jobs"
    if [ "$jobs" != 1 ]; then
      expect_same "$dir/err-1" "$dir/err-$jobs"
      diff -r "$dir/out-1" "$dir/out-$jobs" >/dev/null || fail "-j $jobs wrote other files than -j 1"
    fi
  done

  start usage_errors_of_collections
  mkdir "$dir/folder"
  make_dump "$dir/a.mid"
  local line expected
  while IFS='|' read -r line expected; do
    # shellcheck disable=SC2086
    run $line
    expect_status 2
    expect_err "pellum: $expected
Try 'pellum convert --help'."
  done <<EOF
convert $dir/a.mid $dir/a.mid -o $dir/x.mid|-o names one output, but 2 inputs are given; use --output-dir for several
convert $dir/folder -o $dir/x.mid|-o names one output, but $dir/folder is a folder; use --output-dir for its files
convert $dir/a.mid --force --skip-existing|--force and --skip-existing exclude each other
convert $dir/a.mid -o $dir/x.mid --output-dir $dir/out|-o and --output-dir exclude each other
convert $dir/folder|$dir/folder is a folder: add -r to convert the MIDI files in it and its subfolders, each beside its file, or --output-dir DIR to write them under DIR
convert $dir/a.mid $dir/folder -j 2|$dir/folder is a folder: add -r to convert the MIDI files in it and its subfolders, each beside its file, or --output-dir DIR to write them under DIR
convert $dir/folder -r -o $dir/x.mid|-o names one output, but $dir/folder is a folder; use --output-dir for its files
convert $dir/a.mid -j 0|invalid number of jobs '0' (choose 1 to 256)
convert $dir/a.mid --jobs=many|invalid number of jobs 'many' (choose 1 to 256)
convert - $dir/a.mid|standard input (-) is converted alone, without --output-dir
convert $dir/a.mid -o - --json|--json and a set-up on standard output exclude each other
EOF
  expect_absent "$dir/out"
  expect_absent "$dir/x.mid"
  expect_absent "$dir/a-setup.mid"

  start standard_input_and_output
  make_dump "$dir/a.mid"
  make_no_dump "$dir/notes.mid"
  "$pellum" convert "$dir/a.mid" -o "$dir/ref.mid" >/dev/null
  "$pellum" convert - <"$dir/a.mid" >"$dir/piped.mid" 2>"$top/err"
  status=$?
  expect_status 0
  expect_same "$dir/piped.mid" "$dir/ref.mid"
  expect_err_has "Wrote standard output: format 0, 1 track,"
  "$pellum" convert "$dir/a.mid" -o - >"$dir/out.mid" 2>/dev/null || fail "-o - failed"
  expect_same "$dir/out.mid" "$dir/ref.mid"
  "$pellum" convert - -o "$dir/from-stdin.mid" <"$dir/a.mid" >/dev/null 2>&1 || fail "- -o FILE failed"
  expect_same "$dir/from-stdin.mid" "$dir/ref.mid"
  "$pellum" convert - <"$dir/notes.mid" >"$dir/none.mid" 2>"$top/err"
  status=$?
  expect_status 1
  expect_err "pellum: No VQ Bulk data found.
  standard input"
  [ ! -s "$dir/none.mid" ] || fail "something was written to standard output without a dump"
  # explain and show read standard input too.
  "$pellum" explain - --level 3 <"$dir/a.mid" >"$top/out" 2>"$top/err"
  status=$?
  expect_status 0
  expect_out_matches "^standard input: VQ bulk dump in track 1, 1 block;"
  "$pellum" show - <"$dir/a.mid" >"$top/out" 2>"$top/err"
  status=$?
  expect_status 0
  expect_out_matches "^standard input: format 0, 1 track, division 480"
  "$pellum" explain - <"$dir/notes.mid" >"$top/out" 2>"$top/err"
  status=$?
  expect_status 1
  expect_err "pellum: No VQ Bulk data or set-up messages found.
  standard input"
  if command -v script >/dev/null; then
    # Standard output a terminal: refused, nothing written to it.
    script -qec "$pellum convert $dir/a.mid -o -" /dev/null >"$top/out" 2>&1
    grep -Fq "pellum: standard output is a terminal; a MIDI file is not written to it" "$top/out" ||
      fail "a set-up was written to a terminal"
    # Standard input a terminal: refused at once rather than waiting for a file to be typed.
    local line command
    for line in "convert - -o $dir/typed.mid" "explain -" "show -"; do
      command=${line%% *}
      timeout 10 script -qec "$pellum $line" /dev/null >"$top/out" 2>&1 </dev/null
      grep -Fq "pellum: standard input is a terminal; - reads a MIDI file from a pipe or a redirection (pellum $command - < FILE), or give the file's name" "$top/out" ||
        fail "$command - waited on a terminal: $(cat "$top/out")"
    done
    expect_absent "$dir/typed.mid"
  else
    skip "no script(1) to give pellum a terminal"
  fi

  start interrupted
  if have_dumpgen; then
    local signal i pid waited
    # The file under way when the signal comes must take seconds to convert, so that the
    # signal finds it under way however loaded the machine is: two million bulk blocks (a
    # dense file of notes is read in a fraction of a second).
    slow_dump() {
      printf "$bulk_dump_block" >"$top/blocks"
      for i in $(seq 21); do
        cat "$top/blocks" "$top/blocks" >"$top/blocks2" && mv "$top/blocks2" "$top/blocks"
      done
      {
        printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk'
        be32 $(($(stat -c %s "$top/blocks") + 4))
        cat "$top/blocks"
        printf '\x00\xff\x2f\x00'
      } >"$1"
      rm -f "$top/blocks"
    }
    # Starts the collection of $dir/songs in the background and returns once a.mid, the first
    # file, is written: the run is then converting b.mid.
    start_collection() {
      # (With job control, so that the background job does not start with SIGINT ignored.)
      set -m
      "$pellum" convert "$dir/songs" --output-dir "$dir/out" -j 1 >"$top/out" 2>"$top/err" &
      pid=$!
      set +m
      waited=0
      while [ ! -e "$dir/out/a-setup.mid" ] && [ "$waited" -lt 600 ]; do
        sleep 0.05
        waited=$((waited + 1))
      done
    }
    rm -rf "$dir/songs"
    mkdir -p "$dir/songs"
    make_dump "$dir/songs/a.mid"
    slow_dump "$dir/songs/b.mid"
    # Files that are never started.
    for i in $(seq 10 40); do make_dump "$dir/songs/c$i.mid"; done
    for signal in INT TERM; do
      rm -rf "$dir/out"
      start_collection
      kill -s "$signal" "$pid"
      wait "$pid"
      status=$?
      expect_status 130
      # The file under way is finished, never left half-written; no other is started.
      grep -Eq "^33 files: 2 written, 0 without a bulk dump, 0 skipped, 0 failed, 31 not converted \(interrupted after [0-9.]+ s\)$" "$top/err" ||
        fail "SIG$signal: no summary of the interrupted run"
      expect_no_strays "$dir/out"
      [ "$(files_under "$dir/out")" = "a-setup.mid
b-setup.mid" ] || fail "SIG$signal: written: $(files_under "$dir/out")"
      expect_same_as_one_file "$dir/songs/a.mid" "$dir/out/a-setup.mid"
    done
    # Interrupted twice: the file under way is abandoned, and nothing of it is left.
    rm -rf "$dir/out"
    start_collection
    kill -s INT "$pid"
    waited=0
    while ! grep -q "interrupted: finishing" "$top/err" && [ "$waited" -lt 600 ]; do
      sleep 0.05
      waited=$((waited + 1))
    done
    kill -s INT "$pid"
    wait "$pid"
    status=$?
    expect_status 130
    expect_err_has "pellum: interrupted again: the files under way are abandoned"
    expect_no_strays "$dir/out"
    [ "$(files_under "$dir/out")" = "a-setup.mid" ] || fail "abandoned: written: $(files_under "$dir/out")"
    # The other signals that end a process end a collection at once, as they would any program
    # (128 + the signal's number), and take the temporary files with them.
    ulimit -c 0  # SIGQUIT would leave a core file
    for signal in HUP QUIT; do
      rm -rf "$dir/out"
      start_collection
      kill -s "$signal" "$pid"
      wait "$pid"
      status=$?
      expect_status $((128 + $(kill -l "$signal")))
      expect_no_strays "$dir/out"
      [ ! -e "$dir/out/b-setup.mid" ] || fail "SIG$signal: the run went on to finish b.mid"
    done
    # SIGHUP while a 60 MB song is being written: the song's temporary file is removed. (Tried
    # until the signal finds the write under way, which lasts a few hundredths of a second.) Its
    # notes start after the dump's measure, so that the song can be made.
    mkdir -p "$dir/big"
    "$dumpgen" dense "$dir/big/in.mid" --size 60000000 --dump-last --set-up-measure >/dev/null ||
      fail "pellum-dumpgen dense failed"
    local caught=0 attempt
    for attempt in 1 2 3 4 5; do
      "$pellum" convert "$dir/big/in.mid" --song -o "$dir/big/song.mid" --force >"$top/out" 2>"$top/err" &
      pid=$!
      while kill -0 "$pid" 2>/dev/null; do
        if [ -n "$(find "$dir/big" -maxdepth 1 -name '.pellum-*')" ]; then
          kill -s HUP "$pid"
          caught=1
          break
        fi
        sleep 0.005
      done
      wait "$pid"
      status=$?
      [ "$caught" -eq 1 ] && break
      rm -f "$dir/big/song.mid"
    done
    if [ "$caught" -eq 1 ]; then
      expect_status 129
      expect_no_strays "$dir/big"
      expect_absent "$dir/big/song.mid"
    else
      fail "the song's write was never seen under way"
    fi
    rm -rf "$dir/big"
  else
    skip "pellum-dumpgen is not built"
  fi
}

# The song with its set-up (convert --song, the profile's Output_Song).
song() {
  local example
  example=$(cd "$(dirname "$0")/../.." && pwd)/examples/setup-dump.mid

  start song_of_the_example
  cp "$example" "$dir/example.mid"
  cp "$example" "$dir/example.orig"
  run convert "$dir/example.mid" --song
  expect_status 0
  expect_out "Wrote $dir/example-song.mid: the song (format 1, 3 tracks) with 174 set-up events in place of its bulk dump (204 blocks); its timing is unchanged."
  expect_midi "$dir/example-song.mid"
  grep -Fq "format 1, 3 tracks, division 480 ticks per quarter note" "$top/show" || fail "show lists another header"
  grep -Fq "(VQ System On)" "$top/show" || fail "no VQ System On in the song"
  expect_same "$dir/example.mid" "$dir/example.orig"
  expect_no_strays "$dir"
  if command -v midicsv >/dev/null; then
    midicsv "$dir/example-song.mid" >"$dir/song.csv" || fail "midicsv cannot read the song"
    [ "$(grep -c ', End_track$' "$dir/song.csv")" -eq 3 ] || fail "midicsv does not see three tracks"
    [ "$(grep -c ', Note_on_c' "$dir/song.csv")" -eq "$(midicsv "$example" | grep -c ', Note_on_c')" ] ||
      fail "the song lost notes"
  fi

  start song_the_same_at_every_level
  cp "$example" "$dir/example.mid"
  run convert "$dir/example.mid" --song --level 3 -o "$dir/level3.mid"
  expect_status 0
  run convert "$dir/example.mid" --song --level 3 -o "$dir/again.mid"
  expect_same "$dir/level3.mid" "$dir/again.mid"

  start song_of_a_collection
  mkdir -p "$dir/songs/more"
  cp "$example" "$dir/songs/a.mid"
  cp "$example" "$dir/songs/more/b.mid"
  make_no_dump "$dir/songs/notes.mid"
  run convert "$dir/songs" --song --output-dir "$dir/out"
  expect_status 0
  [ -f "$dir/out/a-song.mid" ] && [ -f "$dir/out/more/b-song.mid" ] || fail "the songs were not written"
  expect_absent "$dir/out/notes-song.mid"
  run convert "$dir/songs/a.mid" --song -o "$dir/one.mid"
  expect_same "$dir/out/a-song.mid" "$dir/one.mid"

  start song_without_a_dump
  make_no_dump "$dir/notes.mid"
  run convert "$dir/notes.mid" --song
  expect_status 1
  expect_err_has "No VQ Bulk data found."
  expect_absent "$dir/notes-song.mid"

  start song_of_a_damaged_file
  # A dump, then a track that ends without its End of Track: the set-up file can still be
  # written, the song cannot.
  {
    printf 'MThd\x00\x00\x00\x06\x00\x01\x00\x02\x01\xe0MTrk'
    be32 18
    printf '%b' "$bulk_dump_block" '\x00\xff\x2f\x00'
    printf 'MTrk'
    be32 4
    printf '\x00\x90\x3c\x40'
  } >"$dir/damaged.mid"
  run convert "$dir/damaged.mid" --song
  expect_status 3
  expect_err "pellum: cannot write $dir/damaged.mid as a song with its set-up: track 2 ends without its End of Track; nothing was written. The set-up file still works: run without --song"
  expect_no_out
  expect_absent "$dir/damaged-song.mid"
  expect_no_strays "$dir"
  run convert "$dir/damaged.mid"
  expect_status 0

  start song_with_a_second_dump
  # Notes, the dump, notes and a second dump: tracks are counted from 1, as explain counts them.
  {
    printf 'MThd\x00\x00\x00\x06\x00\x01\x00\x03\x01\xe0'
    printf 'MTrk'
    be32 13
    printf '%b' "$notes" '\x00\xff\x2f\x00'
    printf 'MTrk'
    be32 18
    printf '%b' "$bulk_dump_block" '\x00\xff\x2f\x00'
    printf 'MTrk'
    be32 27
    printf '%b' "$notes" "$bulk_dump_block" '\x00\xff\x2f\x00'
  } >"$dir/two.mid"
  run convert "$dir/two.mid" --song
  expect_status 0
  expect_err "pellum: track 3 also holds a bulk dump; it is left as it is"
  run explain "$dir/two.mid"
  expect_out_matches ": VQ bulk dump in track 2, "

  start song_with_events_outside_the_model
  # Display text and a soft pedal before the dump stay, counted in one line; a GM2 System On
  # before it refuses the song.
  {
    printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk'
    be32 43
    printf '%b' '\x00\xf0\x09\x43\x10\x4c\x06\x00\x00\x48\x69\xf7' '\x0a\xb0\x43\x7f'
    printf '%b' "$bulk_dump_block" "$notes" '\x00\xff\x2f\x00'
  } >"$dir/outside.mid"
  run convert "$dir/outside.mid" --song
  expect_status 0
  expect_err "pellum: 2 events before the dump change nothing the set-up holds and stay as they are; the first: track 1, tick 0, a VQ parameter change to 06 00 00, an address no table holds"
  expect_out_matches "^Wrote $dir/outside-song.mid: the song"
  {
    printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk'
    be32 39
    printf '%b' '\x00\xf0\x05\x7e\x7f\x09\x03\xf7' '\x0a\xb0\x43\x7f'
    printf '%b' "$bulk_dump_block" "$notes" '\x00\xff\x2f\x00'
  } >"$dir/gm2.mid"
  run convert "$dir/gm2.mid" --song
  expect_status 3
  expect_err_has "track 1 at tick 0 holds a universal mode message other than the GM System On (F0 7E 7F 09 03)"
  expect_absent "$dir/gm2-song.mid"

  start song_usage_errors
  make_dump "$dir/dump.mid"
  run convert "$dir/dump.mid" --song --format 1
  expect_status 2
  expect_err_has "--format does not go with --song"
  run convert "$dir/dump.mid" --song --set-up-only
  expect_status 2
  expect_err_has "--song and --set-up-only exclude each other"
  expect_absent "$dir/dump-song.mid"
  expect_absent "$dir/dump-setup.mid"

  start song_with_the_dump_in_the_twenty_fourth_track
  if have_dumpgen; then
    "$dumpgen" dense "$dir/many.mid" --size 60000 --tracks 24 --dump-last --set-up-measure >/dev/null ||
      fail "pellum-dumpgen dense --tracks 24 failed"
    "$dumpgen" example "$dir/example.mid" >/dev/null || fail "pellum-dumpgen example failed"
    run convert "$dir/many.mid"
    expect_status 0
    expect_out "Wrote $dir/many-setup.mid: format 0, 1 track, 176 set-up events (STANDARD)"
    run convert "$dir/example.mid"
    expect_same "$dir/many-setup.mid" "$dir/example-setup.mid"
    run convert "$dir/many.mid" --song
    expect_status 0
    expect_out "Wrote $dir/many-song.mid: the song (format 1, 24 tracks) with 174 set-up events in place of its bulk dump (204 blocks); its timing is unchanged."
    expect_midi "$dir/many-song.mid"
    [ "$(grep -c '^Track [0-9]*:' "$top/show")" -eq 24 ] || fail "the song does not hold 24 tracks"
    sed -n '/^Track 24:/,$p' "$top/show" | grep -q "(VQ System On)" || fail "no set-up in track 24"
    grep -q "VQ Bulk Dump" "$top/show" && fail "the song still holds its dump"
    run explain "$dir/many.mid" --level standard
    expect_status 0
    expect_out_matches "^$dir/many.mid: VQ bulk dump in track 24, 204 blocks; 28 settings differ from power-on"
    run show "$dir/many.mid"
    expect_status 0
    expect_out_matches "^$dir/many.mid: format 1, 24 tracks, division 480 ticks per quarter note$"
    [ "$(grep -c '^Track [0-9]*:' "$top/out")" -eq 24 ] || fail "show does not list 24 tracks"
  else
    skip "pellum-dumpgen is not built"
  fi

  start song_from_the_profile
  make_dump "$dir/dump.mid"
  run preferences --song yes
  expect_status 0
  grep -Fxq "Output_Song=1" "$dir/profile.ini" || fail "--song yes was not stored"
  run convert "$dir/dump.mid"
  expect_status 0
  expect_out_matches "^Wrote $dir/dump-song.mid: the song \(format 0, 1 track\) with [0-9]+ set-up events in place of its bulk dump \(1 block\); its timing is unchanged.$"
  run convert "$dir/dump.mid" --set-up-only
  expect_status 0
  expect_out_matches "^Wrote $dir/dump-setup.mid: format 0, 1 track"
  run convert "$dir/dump.mid" --format 1 -o "$dir/format.mid"
  expect_status 2
  expect_err_has "(Output_Song=1 in $dir/profile.ini); add --set-up-only for a set-up file"
  expect_absent "$dir/format.mid"
  run preferences --song no
  grep -Fxq "Output_Song=0" "$dir/profile.ini" || fail "--song no was not stored"
  printf '[Preference]\nOutput_Song=4\n' >"$dir/profile.ini"
  run convert "$dir/dump.mid" -o "$dir/clamped.mid"
  expect_status 0
  expect_err "pellum: warning: $dir/profile.ini holds Output_Song=4, which is out of range; converting with the song with its set-up"
  expect_out_matches "^Wrote $dir/clamped.mid: the song"
}

# A General MIDI SoundFont where Debian's packages put them, or "".
into() {
  local example
  example=$(cd "$(dirname "$0")/../.." && pwd)/examples/setup-dump.mid

  start into_one_song
  cp "$example" "$dir/dump.mid"
  make_no_dump "$dir/song.mid"
  cp "$dir/song.mid" "$dir/song.orig"
  run convert "$dir/dump.mid" --into "$dir/song.mid"
  expect_status 0
  expect_out "Wrote $dir/song-song.mid: the song (format 0, 1 track) with 174 set-up events just before its first note (tick 0); the song starts 1 bar later to make room for the set-up."
  expect_midi "$dir/song-song.mid"
  grep -Fq "(VQ System On)" "$top/show" || fail "no VQ System On in the song"
  expect_same "$dir/song.mid" "$dir/song.orig"
  # The written song sets up as the dump does.
  run diff "$dir/dump.mid" "$dir/song-song.mid" --first-note
  expect_status 0
  run convert "$dir/dump.mid" --into "$dir/song.mid"
  expect_status 3
  expect_err_has "song-song.mid already exists; use --force"
  run convert "$dir/dump.mid" --into "$dir/song.mid" -o "$dir/other.mid" --level 3 --json
  expect_status 0
  expect_out_matches '"outcome": "written"'
  expect_midi "$dir/other.mid"

  start into_refusals
  cp "$example" "$dir/dump.mid"
  make_no_dump "$dir/song.mid"
  # A dump without a bulk dump is refused before any song is read.
  run convert "$dir/song.mid" --into "$dir/missing.mid"
  expect_status 1
  expect_err "pellum: No VQ Bulk data found.
  $dir/song.mid"
  # A song with a dump of its own points to --song.
  run convert "$dir/dump.mid" --into "$dir/dump.mid"
  expect_status 3
  expect_err_has "pellum: cannot put the set-up of $dir/dump.mid into $dir/dump.mid: it holds a bulk dump of its own, in track 2: write it as the song with its own set-up (--song) instead; nothing was written"
  expect_absent "$dir/dump-song.mid"
  run convert "$dir/dump.mid" --into "$dir/missing.mid"
  expect_status 3
  expect_err_has "cannot open $dir/missing.mid"
  for usage in "--into $dir/song.mid" "$dir/dump.mid $dir/song.mid --into $dir/song.mid" \
    "$dir/dump.mid --into $dir/song.mid --song" "$dir/dump.mid --into $dir/song.mid --format 1" \
    "$dir/dump.mid --into -" "$dir/dump.mid --into $dir" \
    "$dir/dump.mid --into $dir/song.mid $dir/dump.mid -o $dir/x.mid"; do
    # shellcheck disable=SC2086
    run convert $usage
    [ "$status" -eq 2 ] || fail "convert $usage: exit status $status, expected 2"
  done

  start into_a_collection
  if ! have_dumpgen; then
    skip "no pellum-dumpgen"
    return
  fi
  cp "$example" "$dir/dump.mid"
  mkdir -p "$dir/album/disk1" "$dir/album/disk2"
  local i
  for i in $(seq 1 100); do
    "$dumpgen" dense "$dir/album/disk$((i % 2 + 1))/song$i.mid" --size $((2000 + 37 * i)) \
      --tracks $((i % 20 + 1)) $([ $((i % 3)) -eq 0 ] && echo --set-up-measure) >/dev/null ||
      fail "dumpgen failed"
  done
  cp "$example" "$dir/album/disk1/dump-recorded.mid"
  run convert "$dir/dump.mid" --into "$dir/album" --output-dir "$dir/one" -j 1 --json
  expect_status 3
  cp "$top/out" "$dir/one.json"
  # The dump recorded into the album's folder is a song with a dump of its own: it fails alone.
  expect_err_has "dump-recorded.mid: it holds a bulk dump of its own"
  expect_err_has "101 files: 100 written, 0 without a bulk dump, 0 skipped, 1 failed"
  run convert "$dir/dump.mid" --into "$dir/album" --output-dir "$dir/many" -j 6 --json
  expect_status 3
  [ "$(files_under "$dir/one")" = "$(files_under "$dir/many")" ] || fail "-j 6 wrote other files"
  for i in $(files_under "$dir/one"); do expect_same "$dir/one/$i" "$dir/many/$i"; done
  [ "$(grep -v '"seconds"' "$dir/one.json" | sed "s|/one/|/|")" = \
    "$(grep -v '"seconds"' "$top/out" | sed "s|/many/|/|")" ] || fail "-j 6 reports otherwise"
  [ "$(files_under "$dir/one" | wc -l)" -eq 100 ] || fail "not 100 songs written"
  run convert "$dir/one/disk1/song2-song.mid" --into "$dir/album/disk2/song1.mid" -o "$dir/x.mid"
  expect_status 1
  # The dump itself, in the folder given, is left out of the songs.
  run convert "$dir/album/disk1/dump-recorded.mid" --into "$dir/album" -r -j 4 --quiet
  expect_status 0
  expect_absent "$dir/album/disk1/dump-recorded-song.mid"
  [ -f "$dir/album/disk2/song1-song.mid" ] || fail "the songs were not written beside themselves"
}

installed_soundfont() {
  local f
  for f in /usr/share/sounds/sf2/*.sf2 /usr/share/sounds/sf3/*.sf3; do
    [ -f "$f" ] && { echo "$f"; return; }
  done
}

play() {
  start play_help
  run play --help
  expect_status 0
  expect_out_matches '^Usage: pellum play FILE \[--original\] \[--wav OUT.wav'
  run --help
  expect_out_matches '^  play FILE +listen to '

  start play_usage_errors
  make_dump "$dir/dump.mid"
  for args in "" "$dir/dump.mid --force" "$dir/dump.mid --original --level 3" \
    "$dir/dump.mid --wav=" "$dir/dump.mid --wav -" "$dir/dump.mid $dir/dump.mid" \
    "$dir/dump.mid --level 4"; do
    # shellcheck disable=SC2086
    run play $args
    expect_status 2
    expect_err_has "Try 'pellum play --help'."
  done
  run play "$dir/dump.mid" --force
  expect_err_has "--force goes with --wav"

  # The command loads the synthesizer only to play: neither linked nor loaded by the others.
  start play_synthesizer_only_when_playing
  make_dump "$dir/dump.mid"
  if ldd "$pellum" | grep -Eq 'fluidsynth|pulse|asound'; then fail "pellum links the synthesizer"; fi
  for args in "--version" "convert $dir/dump.mid" "play $dir/nothing.mid"; do
    # shellcheck disable=SC2086
    LD_DEBUG=libs "$pellum" $args >"$top/out" 2>"$top/err"
    if grep -q 'libfluidsynth' "$top/err"; then fail "pellum $args loads libfluidsynth"; fi
  done
  # A start loads the C library alone: no maths library, no shared C++ library. The
  # sanitizers' builds bring run-time libraries of their own (and what those need): beside
  # those, the C library alone there too.
  runtime='^(ld-linux.*|libasan\.so.*|libubsan\.so.*|libtsan\.so.*|libstdc\+\+\.so.*|libm\.so.*|libgcc_s\.so.*)$'
  ldd "$pellum" | grep -q 'lib[atu]*san' || runtime='^ld-linux.*$'
  for args in "--version" "convert $dir/dump.mid -o $dir/start.mid"; do
    # shellcheck disable=SC2086
    LD_DEBUG=libs "$pellum" $args >"$top/out" 2>"$top/err"
    loaded=$(sed -n 's|.*calling init: .*/||p' "$top/err" | grep -Ev "$runtime" | sort -u | tr '\n' ' ')
    [ "$loaded" = "libc.so.6 " ] || fail "pellum $args loads: $loaded"
  done
  # Without the module beside it, only play fails, and says what is missing.
  mkdir -p "$dir/bin"
  cp "$pellum" "$dir/bin/pellum"
  "$dir/bin/pellum" play "$dir/dump.mid" --wav "$dir/out.wav" >"$top/out" 2>"$top/err"
  status=$?
  expect_status 3
  expect_err_has "pellum: the synthesizer is not installed: "
  expect_absent "$dir/out.wav"
  "$dir/bin/pellum" convert "$dir/dump.mid" -o "$dir/setup.mid" >"$top/out" 2>"$top/err" || fail "convert failed without the synthesizer"

  start play_files_that_cannot_be_played
  make_random "$dir/random.mid" 500 7
  run play "$dir/random.mid" --wav "$dir/out.wav"
  expect_status 1
  expect_err "pellum: $dir/random.mid is not a Standard MIDI File: it has no MThd header chunk; nothing was played"
  run play "$dir/missing.mid"
  expect_status 3
  expect_err_has "pellum: cannot open $dir/missing.mid: No such file or directory"
  smf "$dir/meta.mid" '\x00\xff\x03\x01A'
  run play "$dir/meta.mid" --wav "$dir/out.wav"
  expect_status 1
  expect_err_has "holds no MIDI message to play (only meta events); nothing was played"
  # Another maker's System Exclusive before the dump: the song cannot be made; as it is, it plays.
  smf "$dir/foreign.mid" "\x00\xf0\x05\x41\x10\x42\x12\xf7$bulk_dump_block$notes"
  run play "$dir/foreign.mid" --wav "$dir/out.wav"
  expect_status 3
  expect_err_has "pellum: the song with its set-up cannot be made of $dir/foreign.mid: "
  expect_err_has "; 'pellum play --original' plays the file as it is"
  expect_absent "$dir/out.wav"

  local soundfont
  soundfont=$(installed_soundfont)
  if [ -z "$soundfont" ]; then
    skip "no General MIDI SoundFont is installed (Debian's timgm6mb-soundfont)"
    return
  fi

  start play_soundfonts_that_cannot_be_loaded
  make_dump "$dir/dump.mid"
  run play "$dir/dump.mid" --wav "$dir/out.wav" --soundfont "$dir/none.sf2"
  expect_status 3
  expect_err "pellum: cannot load SoundFont $dir/none.sf2: No such file or directory"
  printf 'not a SoundFont\n' >"$dir/text.sf2"
  run play "$dir/dump.mid" --wav "$dir/out.wav" --soundfont "$dir/text.sf2"
  expect_status 3
  expect_err "pellum: cannot load SoundFont $dir/text.sf2: it is not a SoundFont"
  # The profile's SoundFont, when none is given.
  printf '[Preference]\nSoundFont=%s\n' "$dir/stored.sf2" >"$dir/profile.ini"
  run play "$dir/dump.mid" --wav "$dir/out.wav"
  expect_status 3
  expect_err "pellum: cannot load SoundFont $dir/stored.sf2: No such file or directory"
  expect_absent "$dir/out.wav"

  start play_into_a_wav_file
  make_dump "$dir/dump.mid"
  run play "$dir/dump.mid" --wav "$dir/song.wav"
  expect_status 0
  expect_out_matches "^Wrote $dir/song.wav: 0:0[0-9] of sound \(16-bit stereo, 44.1 kHz\)$"
  expect_err_has "Rendering the song with its set-up of $dir/dump.mid (STANDARD, "
  [ "$(head -c 4 "$dir/song.wav")" = RIFF ] || fail "song.wav is no WAV file"
  [ "$(stat -c %s "$dir/song.wav")" -gt 100000 ] || fail "song.wav holds almost no sound"
  run play "$dir/dump.mid" --original --wav "$dir/song.wav"
  expect_status 3
  expect_err "pellum: $dir/song.wav already exists; use --force to replace it or --wav to choose another name"
  run play "$dir/dump.mid" --original --wav "$dir/song.wav" --force --soundfont "$soundfont"
  expect_status 0
  expect_err_has "Rendering $dir/dump.mid as it is, its bulk dump ignored ("
  cp "$dir/dump.mid" "$dir/kept.mid"
  run play "$dir/dump.mid" --wav "$dir/dump.mid" --force
  expect_status 3
  expect_err "pellum: $dir/dump.mid is the input file; choose another name with --wav"
  expect_same "$dir/dump.mid" "$dir/kept.mid"
  make_no_dump "$dir/plain.mid"
  run play "$dir/plain.mid" --original --wav "$dir/plain.wav"
  expect_status 0
  expect_err_has "pellum: note: $dir/plain.mid holds no bulk dump; it plays as it is"
  run play - --wav "$dir/stdin.wav" <"$dir/dump.mid"
  expect_status 0
  expect_err_has "Rendering the song with its set-up of standard input"
  run play "$dir/dump.mid" --wav "$dir/no/such/folder/out.wav"
  expect_status 3
  expect_err_has "pellum: cannot write $dir/no/such/folder/out.wav: "

  start play_through_a_sound_device
  make_dump "$dir/dump.mid"
  PELLUM_AUDIO_DRIVER=nosuch run play "$dir/dump.mid"
  expect_status 3
  expect_err "pellum: no sound device can be opened (nosuch: Couldn't find the requested audio driver 'nosuch'); write the sound into a file instead with --wav OUT.wav"
  # FluidSynth's file driver stands for a sound card: it plays in real time into fluidsynth.wav.
  (cd "$dir" && PELLUM_AUDIO_DRIVER=file run play "$dir/dump.mid" && echo "$status" >"$dir/status")
  status=$(cat "$dir/status")
  expect_status 0
  expect_out_matches "^Played $dir/dump.mid \(0:0[0-9]\)$"
  expect_err_has "Playing the song with its set-up of $dir/dump.mid (STANDARD, 0:0"
  expect_err_has ") through file; Ctrl+C stops"
  [ -s "$dir/fluidsynth.wav" ] || fail "the file driver wrote nothing"

  if ! have_dumpgen; then
    skip "no pellum-dumpgen for the longer song Ctrl+C stops"
    return
  fi
  start play_stopped_with_ctrl_c
  "$dumpgen" example "$dir/example.mid" >/dev/null
  (cd "$dir" && PELLUM_AUDIO_DRIVER=file exec "$pellum" play "$dir/example.mid" --original >"$top/out" 2>"$top/err") &
  local player=$!
  sleep 1
  kill -INT "$player"
  wait "$player"
  status=$?
  expect_status 130
  expect_err_has "pellum: stopped at 0:0"
  expect_err_has "; every sound off"
  expect_no_out
}

case "$group" in
  basics | convert | preferences | show | faults | large | collections | song | into | play) "$group" ;;
  *)
    echo "unknown group $group" >&2
    exit 2
    ;;
esac
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed in group $group"
  exit 1
fi
echo "group $group: all checks passed"
