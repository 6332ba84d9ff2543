# A JACK server of a test's own and simulated tone generators on it, for the tests' scripts
# (sourced). The server runs with the dummy backend (no sound hardware needed); jack_cleanup
# ends it and every program started here by their process ids.
#
#   jack_isolate "$0" "$@" runs the script again in a JACK world of its own (first thing)
#   jack_start             starts the server and waits until it answers
#   tg_start NAME [OPT...] starts pellum-tg-sim (path in $tg_sim) and waits until its ports are
#                          open; its process id is then in ${NAME}_pid
#   jack_cleanup           ends them all (call it from the script's EXIT trap)
# Needs $jack_top, a folder for the logs.
#
# JACK keeps one table of its servers for the whole machine, in /dev/shm, with room for eight;
# it clears the entry of a server that ended without unregistering (killed by a timeout, or
# with the run it belonged to) only when a server of the same name starts again. Tests running
# beside each other, and other runs of them, would fill it ("Too many servers already active").
# So a test runs in a mount and IPC namespace of its own with an empty /dev/shm (jack_isolate):
# its server is alone in its table, and whatever it leaves there goes with it. Where no
# namespace can be made (no right to, as in many containers) the test shares the machine's
# table, and its server takes one of eight names, pellum-test-0 to pellum-test-7: a name is
# taken while its lock file beside JACK's own files is locked, and the server itself holds that
# lock for as long as it runs. A name whose lock is free has no server, and starting one under
# it takes over whatever a killed server left in the table.

# Runs the script again (its path and arguments given) in a JACK world of its own, as root or,
# for another user, as root of a user namespace; returns where that cannot be done.
jack_isolate() {
  [ -z "${PELLUM_JACK_WORLD:-}" ] || return 0
  local as_root=() mount_shm='mount -t tmpfs -o mode=1777 pellum-jack /dev/shm'
  [ "$(id -u)" -eq 0 ] || as_root=(--user --map-root-user)
  if unshare "${as_root[@]}" --mount --ipc --propagation private sh -c "$mount_shm" 2>/dev/null
  then
    PELLUM_JACK_WORLD=own exec unshare "${as_root[@]}" --mount --ipc --propagation private \
      sh -c "$mount_shm && exec bash \"\$@\"" sh "$@"
  fi
  export PELLUM_JACK_WORLD=shared
}

export JACK_NO_START_SERVER=1
export PELLUM_MIDI_SYSTEM=jack
jack_pid=""
jack_started=()
jack_names=8
jack_locks=/dev/shm  # where JACK keeps its own files

# Polls up to ten seconds for a condition.
wait_for() {
  local i
  for i in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Takes a free name (its lock open on descriptor 8), waiting while all eight are in use by
# other tests; sets JACK_DEFAULT_SERVER.
jack_take_name() {
  local deadline=$((SECONDS + 90)) n lock
  while [ "$SECONDS" -lt "$deadline" ]; do
    for ((n = 0; n < jack_names; ++n)); do
      # Read only: the file may be another user's, and a lock needs no more.
      lock="$jack_locks/pellum-test-$n.lock"
      [ -e "$lock" ] || : >>"$lock"
      exec 8<"$lock"
      if flock -n 8; then
        export JACK_DEFAULT_SERVER="pellum-test-$n"
        return 0
      fi
      exec 8>&-
    done
    sleep 0.1
  done
  echo "FAIL: all $jack_names JACK server names of the tests stayed in use for 90 seconds"
  exit 1
}

# 0 when the server answers, 2 when it has ended, 1 while it starts.
jack_answers() {
  kill -0 "$jack_pid" 2>/dev/null || return 2
  jack_lsp >/dev/null 2>&1 || return 1
}

# Synchronous mode: a client that is late in a busy machine delays the cycle instead of losing
# its MIDI data; and it may be late for up to five seconds. Room for 64 ports, far more than a
# test opens (the default 2048 takes a hundred megabytes of shared memory per server). The
# server and the simulators end with the script even when it is killed (SIGTERM when their
# parent ends): a server left running would keep its name.
jack_start() {
  local i status=1
  jack_take_name
  setpriv --pdeathsig TERM \
    jackd -n "$JACK_DEFAULT_SERVER" -S -t 5000 --no-realtime -p 64 -d dummy -r 48000 -p 128 \
    >"$jack_top/jackd.log" 2>&1 &
  jack_pid=$!
  exec 8>&-  # the server alone holds the name's lock now
  for i in $(seq 300); do
    jack_answers
    status=$?
    [ "$status" = 1 ] || break
    sleep 0.1
  done
  [ "$status" = 0 ] && return 0
  if [ "$status" = 2 ]; then
    wait "$jack_pid"
    echo "FAIL: the JACK server $JACK_DEFAULT_SERVER ended at its start (status $?)"
  else
    echo "FAIL: the JACK server $JACK_DEFAULT_SERVER did not answer within 30 seconds"
  fi
  cat "$jack_top/jackd.log"
  exit 1
}

tg_start() {
  local tg=$1
  shift
  setpriv --pdeathsig TERM "$tg_sim" --name "$tg" --ready "$jack_top/$tg.ready" "$@" \
    2>"$jack_top/$tg.log" &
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
  [ -z "$jack_pid" ] || jack_stop "$jack_pid"
}
