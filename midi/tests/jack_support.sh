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
# its MIDI data; and it may be late for up to five seconds. Servers that start at the same
# moment can fail on JACK's shared registry, so one starts or ends at a time (a lock in the
# temporary folder), and a start that fails is tried again.
jack_start() {
  local try started
  for try in 1 2 3; do
    exec 9>"${TMPDIR:-/tmp}/pellum-jackd-start.lock"
    flock 9
    jackd -n "$JACK_DEFAULT_SERVER" -S -t 5000 --no-realtime -d dummy -r 48000 -p 128 \
      >"$jack_top/jackd.log" 2>&1 9>&- &
    jack_pid=$!
    started=0
    wait_for jack_lsp >/dev/null 2>&1 && started=1
    exec 9>&-  # the lock goes with it
    [ "$started" = 1 ] && return 0
    kill "$jack_pid" 2>/dev/null
    wait "$jack_pid" 2>/dev/null
    jack_pid=""
    sleep 0.5
  done
  echo "FAIL: the JACK server did not start"
  cat "$jack_top/jackd.log"
  exit 1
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

# Ends a program started here: SIGTERM, and SIGKILL when it has not ended five seconds later
# (closing a JACK client can hang in libjack).
jack_stop() {
  local i
  kill "$1" 2>/dev/null || return 0
  for i in $(seq 50); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    echo "note: process $1 did not end on SIGTERM; killed" >&2
    kill -KILL "$1" 2>/dev/null
  fi
  wait "$1" 2>/dev/null
}

jack_cleanup() {
  # One after the other: JACK clients that close at the same moment can hold each other up.
  local pid
  for pid in "${jack_started[@]}"; do jack_stop "$pid"; done
  if [ -n "$jack_pid" ]; then
    # Under the start lock too: a server that ends changes the shared registry as well.
    exec 9>"${TMPDIR:-/tmp}/pellum-jackd-start.lock"
    flock 9
    jack_stop "$jack_pid"
    exec 9>&-
  fi
}
