#!/usr/bin/env bash
# pellum's MIDI commands against the simulated tone generator on a real JACK server (the dummy
# backend: no sound hardware needed). Each run starts a JACK server of its own, in a JACK world
# of its own where it can (jack_support.sh), and ends it and every program it started by their
# process ids.
# Usage: midi_jack_test.sh GROUP PELLUM TG_SIM EXAMPLE
#   GROUP: request, listen, faults or send.
set -u

group=$1
pellum=$2
sim=$3
example=$4
LC_ALL=C
export LC_ALL

command -v jackd >/dev/null || { echo "SKIP: jackd is not installed (Debian's jackd2)"; exit 77; }
# shellcheck source=jack_support.sh
source "$(dirname "$0")/jack_support.sh"
jack_isolate "$0" "$@"

top=$(mktemp -d "${TMPDIR:-/tmp}/pellum-midi-test.XXXXXX")
jack_top=$top
tg_sim=$sim
export PELLUM_PROFILE="$top/profile.ini"
cleanup() {
  for pid in "${started[@]}"; do jack_stop "$pid"; done
  jack_cleanup
  rm -rf "$top"
}
started=()
trap cleanup EXIT

failures=0
name=""
fail() {
  echo "FAIL [$name]: $*"
  echo "  stdout: $(head -c 2000 "$top/out")"
  echo "  stderr: $(head -c 2000 "$top/err")"
  failures=$((failures + 1))
}
start() {
  name=$1
  dir="$top/$name"
  mkdir -p "$dir"
  : >"$top/out"
  : >"$top/err"
}
run() {
  "$pellum" "$@" >"$top/out" 2>"$top/err"
  status=$?
}
expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"; }
expect_out_has() { grep -Fq -- "$1" "$top/out" || fail "stdout lacks: $1"; }
expect_err_has() { grep -Fq -- "$1" "$top/err" || fail "stderr lacks: $1"; }
expect_absent() { [ ! -e "$1" ] || fail "$1 was written"; }
expect_same() { cmp -s "$1" "$2" || fail "$1 and $2 differ"; }
expect_out_matches() { grep -Eq -- "$1" "$top/out" || fail "stdout does not match: $1"; }
# Writes the bytes written in hex ("4D 54 ...") to a file.
hex_to_file() { printf "$(sed -E 's/ *([0-9A-F]{2})/\\x\1/g' <<<"$1")" >"$2"; }
# A format 0 file at 96 ticks per quarter note of one track's events (hex, delta times
# included; the end of the track is added).
midi_file() {
  local events="$1 00 FF 2F 00" length
  length=$(wc -w <<<"$events")
  hex_to_file "4D 54 68 64 00 00 00 06 00 00 00 01 00 60 4D 54 72 6B $(printf '%02X %02X %02X %02X' \
    $((length >> 24 & 255)) $((length >> 16 & 255)) $((length >> 8 & 255)) $((length & 255))) \
    $events" "$2"
}
# The System Exclusive events of a file as 'pellum show' lists them, without their ticks.
sysex_of() {
  "$pellum" show "$1" |
    awk '/^ +[0-9]+  [0-9A-F][0-9A-F] / { on = ($2 == "F0") } !/^ / { on = 0 } on { print substr($0, 13) }'
}
# The set-up the bundled example converts to, for comparison.
expected="$top/expected.mid"
"$pellum" convert "$example" -o "$expected" >/dev/null 2>&1 || { echo "FAIL: example conversion"; exit 1; }

case $group in
request)
  jack_start
  tg_start tg

  start ports_lists_the_tone_generator
  run ports
  expect_status 0
  expect_out_has "MIDI input ports (JACK), for --port:"
  grep -Eq '^  0  tg(-[0-9]+)?:out$' "$top/out" || fail "no input port of tg"
  grep -Eq '^  0  tg(-[0-9]+)?:in$' "$top/out" || fail "no output port of tg"

  start convert_from_midi_equals_the_example
  run convert --from-midi --port tg --request -o "$dir/setup.mid"
  expect_status 0
  expect_out_has "204 blocks received, 0 missing, 0 with a wrong checksum"
  expect_out_has "No answer for drum set-up 3 and drum set-up 4"
  expect_out_has "Wrote $dir/setup.mid"
  expect_same "$dir/setup.mid" "$expected"

  start capture_writes_a_format_0_file_that_converts_alike
  run capture --port tg --request -o "$dir/capture.mid"
  expect_status 0
  expect_out_has "Wrote $dir/capture.mid: 204 blocks received, 0 missing, 0 with a wrong checksum"
  # MThd, length 6, format 0, one track, 480 ticks per quarter note.
  [ "$(head -c 14 "$dir/capture.mid" | od -An -tx1 | tr -d ' \n')" = 4d546864000000060000000101e0 ] ||
    fail "not a format 0 file at 480"
  "$pellum" convert "$dir/capture.mid" -o "$dir/setup.mid" >/dev/null 2>&1
  expect_same "$dir/setup.mid" "$expected"
  run capture --port tg --request -o "$dir/capture.mid"
  expect_status 3
  expect_err_has "already exists; use --force"

  start keep_capture_keeps_what_came
  run convert --from-midi --port tg --request --keep-capture "$dir/dump.mid" --format 1
  expect_status 0
  expect_out_has "Wrote $dir/dump.mid: 204 blocks received"
  [ -s "$dir/dump-setup.mid" ] || fail "no set-up beside the kept capture"
  "$pellum" convert "$dir/dump.mid" -o "$dir/again.mid" --format 1 >/dev/null 2>&1
  expect_same "$dir/dump-setup.mid" "$dir/again.mid"

  # A capture has no song: its set-up file is written whatever the profile says, and the
  # command that lists what the level left out asks for the capture to be kept.
  start from_midi_writes_no_song_whatever_the_profile
  printf '[Preference]\nOutput_Song=1\n' >"$dir/song.ini"
  run convert --from-midi --port tg --request --profile "$dir/song.ini" -o "$dir/setup.mid"
  expect_status 0
  expect_out_has "Wrote $dir/setup.mid: format 0"
  expect_same "$dir/setup.mid" "$expected"
  expect_err_has "to list it, convert with --keep-capture FILE, then run pellum explain --level standard FILE"

  start missing_and_damaged_blocks_are_reported
  tg_start small --lack 080230 --bad-checksum 020140
  run capture --port small --request -o "$dir/capture.mid"
  expect_status 3
  expect_out_has "203 blocks received, 1 missing, 1 with a wrong checksum"
  expect_out_has "Missing: 08 02 30."
  expect_out_has "Wrong checksum (kept in the file): 02 01 40."
  expect_err_has "the capture is incomplete"
  [ -s "$dir/capture.mid" ] || fail "what came was not written"

  # Every fifth answer lost: 40 of the first 204, then 8, 2 and none of the last 2.
  start a_device_that_loses_answers_is_asked_again
  tg_start lossy --drop-every 5
  run capture --port lossy --request --wait 100 --retries 3 -o "$dir/capture.mid"
  expect_status 0
  expect_out_has "204 blocks received, 0 missing, 0 with a wrong checksum"
  expect_out_has "Asked again for 40 blocks that did not come at first: all came."
  "$pellum" convert "$dir/capture.mid" -o "$dir/setup.mid" >/dev/null 2>&1
  expect_same "$dir/setup.mid" "$expected"

  start without_retries_what_was_lost_is_missing
  tg_start lossy0 --drop-every 5
  run capture --port lossy0 --request --wait 100 --retries 0 -o "$dir/capture.mid"
  expect_status 3
  expect_out_has "164 blocks received, 40 missing, 0 with a wrong checksum"
  expect_out_has "Missing: 02 01 30, 03 00 20, 08 02 00, 08 04 30,"
  expect_err_has "the capture is incomplete: 40 missing"
  ;;

listen)
  jack_start
  tg_start tg

  start an_unasked_dump_is_captured_until_the_silence
  "$pellum" capture --port tg --timeout 0.5 -o "$dir/capture.mid" >"$top/out" 2>"$top/err" &
  capture_pid=$!
  started+=($capture_pid)
  wait_for grep -q "Waiting for the dump" "$top/err" || fail "the capture did not start"
  kill -USR1 "$tg_pid"  # the dump button
  wait "$capture_pid"
  status=$?
  expect_status 0
  expect_out_has "Wrote $dir/capture.mid: 204 blocks received, 0 missing, 0 with a wrong checksum"
  "$pellum" convert "$dir/capture.mid" -o "$dir/setup.mid" >/dev/null 2>&1
  expect_same "$dir/setup.mid" "$expected"

  start ctrl_c_before_any_message_writes_nothing
  "$pellum" capture --port tg -o "$dir/capture.mid" >"$top/out" 2>"$top/err" &
  capture_pid=$!
  started+=($capture_pid)
  wait_for grep -q "Waiting for the dump" "$top/err" || fail "the capture did not start"
  kill -INT "$capture_pid"
  wait "$capture_pid"
  status=$?
  expect_status 130
  expect_err_has "nothing was received"
  expect_absent "$dir/capture.mid"
  ;;

faults)
  start no_server_running
  JACK_DEFAULT_SERVER="pellum-test-none-$$" run ports
  expect_status 3
  expect_err_has "no MIDI system: no JACK server is running"
  JACK_DEFAULT_SERVER="pellum-test-none-$$" run convert --from-midi --request -o "$dir/setup.mid"
  expect_status 3
  expect_absent "$dir/setup.mid"

  jack_start
  tg_start tga
  tg_start tgb --device 3

  start a_port_that_does_not_exist
  run capture --port piano --request -o "$dir/capture.mid"
  expect_status 3
  expect_err_has "no MIDI input port matches 'piano'; there are: 0 tga"
  expect_absent "$dir/capture.mid"

  start a_name_that_matches_several_ports
  run capture --port tg -o "$dir/capture.mid"
  expect_status 3
  expect_err_has "'tg' matches 2 MIDI input ports"
  expect_absent "$dir/capture.mid"

  start a_device_that_never_answers
  run capture --port tga --request --device 5 -o "$dir/capture.mid"
  expect_status 3
  expect_err_has "no answer from the tone generator: 3 requests to"
  expect_absent "$dir/capture.mid"

  start the_device_number_reaches_the_tone_generator
  run convert --from-midi --port tgb --request --device 3 -o "$dir/setup.mid"
  expect_status 0
  expect_out_has "204 blocks received, 0 missing"
  # The parameter changes of the set-up carry the device number too.
  "$pellum" show "$dir/setup.mid" | grep -q "F0 .* 43 13 4C" || fail "no change for device 3"

  start wrong_options_are_usage_errors
  for args in "--device 16 --request" "--out-port tg" "--wait 0 --request" "--timeout x" \
              "--request --timeout 2" "--retries 1" "--request --retries 11"; do
    # shellcheck disable=SC2086
    run capture $args
    [ "$status" -eq 2 ] || fail "capture $args: exit status $status, expected 2"
  done
  run convert "$example" --port tg
  expect_status 2
  expect_err_has "option '--port' needs --from-midi"
  run convert --from-midi "$example"
  expect_status 2
  ;;

send)
  jack_start
  tg_start blank --power-on --log "$top/blank.log"

  # The round trip: the example's set-up sent at each level to a device at power-on, its dump
  # asked back. Every setting the level carries comes back with the example's value; what the
  # set-up leaves out by its rules (not at the level, never sent) is not compared, and a
  # Level 3 voice sent with bank LSB 0 below Level 3 comes back with that LSB.
  for level in 3 2 standard; do
    start "round_trip_at_level_$level"
    run send "$example" --port blank --level "$level"
    expect_status 0
    expect_out_matches "^Sent [0-9]+ set-up events to 'blank:in' in [0-9.]+ s$"
    expect_err_has "Sending the set-up of $example ("
    if [ "$level" != 3 ]; then expect_err_has "1 Level 3 voice is sent with bank LSB 0"; fi
    run capture --port blank --request -o "$dir/capture.mid"
    expect_status 0
    "$pellum" explain --json --all --level "$level" "$example" >"$dir/example.json"
    "$pellum" explain --json --all --level "$level" "$dir/capture.mid" >"$dir/capture.json"
    jq -n --slurpfile a "$dir/example.json" --slurpfile b "$dir/capture.json" '
      ($b[0].settings | map({key: .address, value: .value}) | from_entries) as $got
      | [$a[0].settings[]
         | select(.status == "sent" or .status == "unchanged" or .status == "heldForReverbSend")
         | (if .bankLsbSentAs0 then (.value | split(" ") | .[1] = "00" | join(" "))
            else .value end) as $want
         | {address, name, want: $want, got: $got[.address]}] as $compared
      | {compared: ($compared | length),
         ruled: ([$a[0].settings[] | select(.status == "notAtLevel" or .status == "notSent")]
                 | length),
         differences: [$compared[] | select(.want != .got)]}' >"$dir/round-trip.json" ||
      fail "the explanations could not be compared"
    echo "round trip at $level: $(jq -c '{compared, ruled, differences: (.differences | length)}' \
      "$dir/round-trip.json")"
    [ "$(jq '.differences | length' "$dir/round-trip.json")" = 0 ] ||
      fail "settings differ: $(jq -c '.differences[:5]' "$dir/round-trip.json")"
    [ "$(jq '.compared' "$dir/round-trip.json")" -gt 4000 ] || fail "too few settings compared"
    run diff "$example" "$dir/capture.mid" --level "$level"
    expect_status 0
  done

  start send_raw_loads_the_dump_as_it_is
  tg_start raw --power-on
  run send --raw "$example" --port raw
  expect_status 0
  expect_out_matches "^Sent 284 events to 'raw:in' in "  # the dump and the notes after it
  run capture --port raw --request -o "$dir/capture.mid"
  expect_status 0
  sysex_of "$example" >"$dir/example.txt"
  sysex_of "$dir/capture.mid" >"$dir/capture.txt"
  [ "$(wc -l <"$dir/example.txt")" -gt 204 ] || fail "no blocks in the example's listing"
  cmp -s "$dir/example.txt" "$dir/capture.txt" || fail "the blocks differ: $(diff "$dir/example.txt" "$dir/capture.txt" | head -5)"

  start the_device_number_is_given_to_every_vq_message
  tg_start third --power-on --device 3
  run send "$example" --port third --level standard --device 3
  expect_status 0
  run capture --port third --request --device 3 -o "$dir/capture.mid"
  expect_status 0
  run diff "$example" "$dir/capture.mid" --level standard
  expect_status 0

  start ctrl_c_stops_at_once_and_silences_what_was_played
  # 40 beats at 120 with the sustain pedal down on channel 1: on each a note on channel 1 and a
  # drum on channel 10; a note on channel 3 only at the very end.
  song="00 FF 51 03 07 A1 20 00 B0 40 7F"
  for _ in $(seq 40); do song+=" 00 90 3C 64 00 99 24 64 60 80 3C 00 00 89 24 00"; done
  midi_file "$song 00 92 40 64 60 82 40 00" "$dir/song.mid"
  "$pellum" send "$dir/song.mid" --port blank >"$top/out" 2>"$top/err" &
  send_pid=$!
  started+=($send_pid)
  wait_for grep -q "Ctrl+C stops" "$top/err" || fail "the send did not start"
  sleep 0.6
  kill -INT "$send_pid"
  wait "$send_pid"
  status=$?
  expect_status 130
  expect_err_has "pellum: stopped after "
  expect_err_has "All Notes Off sent on channels 1 and 10"
  wait_for grep -qx "B9 7B 00" "$top/blank.log" || fail "no All Notes Off on channel 10"
  # After the last note: on each channel played the pedal up, All Sound Off, All Notes Off.
  silenced=$(grep -vE "^(9|8)" "$top/blank.log" | tail -n 6 | tr '\n' ' ')
  [ "$silenced" = "B0 40 00 B0 78 00 B0 7B 00 B9 40 00 B9 78 00 B9 7B 00 " ] ||
    fail "not silenced in order: $silenced"
  ! grep -q "^B2 40 00\|^B2 78\|^B2 7B\|^92 " "$top/blank.log" || fail "channel 3 was played or silenced"

  start what_cannot_be_sent
  printf 'not midi' >"$dir/text.mid"
  run send "$dir/text.mid" --port blank
  expect_status 1
  expect_err_has "is not a Standard MIDI File"
  midi_file "00 FF 51 03 07 A1 20" "$dir/tempo.mid"
  run send "$dir/tempo.mid" --port blank
  expect_status 1
  expect_err_has "holds no MIDI message to send"
  run send "$dir/missing.mid" --port blank
  expect_status 3
  expect_err_has "cannot open $dir/missing.mid"
  run send "$example" --port piano
  expect_status 3
  expect_err_has "no MIDI output port matches 'piano'"
  for args in "" "--raw --level 2 x.mid" "--device 16 x.mid" "a.mid b.mid" "--level 4 x.mid"; do
    # shellcheck disable=SC2086
    run send $args
    [ "$status" -eq 2 ] || fail "send $args: exit status $status, expected 2"
  done
  ;;

*)
  echo "unknown group $group"
  exit 2
  ;;
esac

echo "midi_jack_test $group: $failures failure(s)"
[ "$failures" -eq 0 ]
