# A JACK server of a test's own and simulated tone generators on it, for the tests' scripts
# (sourced). The server runs under a name no other test uses, with the dummy backend (no sound
# hardware needed); jack_cleanup ends it and every program started here by their process ids.
#
#   jack_start             starts the server and waits until it answers
#   tg_start NAME [OPT...] starts pellum-tg-sim (path in $tg_sim) and waits until its ports are
#                          open; its process id is then in ${NAME}_pid
#   jack_cleanup           ends them all (call it from the script's EXIT trap)
# Needs $jack_top, a folder for the logs.

export JACK_DEFAULT_SERVER="pellum-test-$$-${RANDOM}"
export JACK_NO_START_SERVER=1
export PELLUM_MIDI_SYSTEM=jack
jack_pid=""
jack_started=()

# Polls up to ten seconds for a condition.
wait_for() {
  local i
  for i in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Synchronous mode: a client that is late in a busy machine delays the cycle instead of losing
# its MIDI data; and it may be late for up to five seconds.
jack_start() {
  jackd -n "$JACK_DEFAULT_SERVER" -S -t 5000 --no-realtime -d dummy -r 48000 -p 128 \
    >"$jack_top/jackd.log" 2>&1 &
  jack_pid=$!
  if ! wait_for jack_lsp >/dev/null 2>&1; then
    echo "FAIL: the JACK server did not start"
    cat "$jack_top/jackd.log"
    exit 1
  fi
}

tg_start() {
  local tg=$1
  shift
  "$tg_sim" --name "$tg" --ready "$jack_top/$tg.ready" "$@" 2>"$jack_top/$tg.log" &
  jack_started+=($!)
  eval "${tg}_pid=$!"
  if ! wait_for test -e "$jack_top/$tg.ready"; then
    echo "FAIL: the simulated tone generator $tg did not start"
    cat "$jack_top/$tg.log"
    exit 1
  fi
}

jack_cleanup() {
  # One after the other: JACK clients that close at the same moment can hold each other up.
  local pid
  for pid in "${jack_started[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if [ -n "$jack_pid" ]; then
    kill "$jack_pid" 2>/dev/null
    wait "$jack_pid" 2>/dev/null
  fi
}
