# Sourced by the benches that measure the program as a user has it: the caller has re-run itself
# inside dbus-run-session and xvfb-run. Starts the program on a copy of a label in a scratch
# environment (the user's own folders stay untouched), waits until it serves the label on the
# session bus and reads its CPU time.
# A program a user started is not ended by an automation client's Quit, so it is stopped by a signal.
# After start_program: $pid, $scratch, $document (the label's object path); call and cpu_ns below.

call() { gdbus call --session --dest com.quendal.Corvane5 "$@"; }
# Nanoseconds every thread of the program has run.
cpu_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { print sum }'; }

stop_program() {
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}

# start_program <name of the bench> <program> <label.lbl>
start_program() {
  local bench=$1 program=$2 label=$3
  scratch=$(mktemp -d)
  trap stop_program EXIT
  export TANDREL_USER_CONFIG_DIR=$scratch/user TANDREL_MACHINE_CONFIG_DIR=$scratch/machine \
    TANDREL_STATE_DIR=$scratch/state TANDREL_DOCUMENTS_DIR=$scratch/documents \
    XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config XDG_STATE_HOME=$scratch/xdg-state \
    XDG_CACHE_HOME=$scratch/cache
  cp "$label" "$scratch/label.lbl"
  "$program" "$scratch/label.lbl" >"$scratch/program.log" 2>&1 &
  pid=$!
  document=
  for _ in $(seq 120); do
    if document=$(call --object-path / --method com.quendal.Automation.GetObject "$scratch/label.lbl" 2>/dev/null); then
      break
    fi
    document=
    sleep 0.5
  done
  [[ -n "$document" ]] || { echo "$bench: the program did not serve the label" >&2; cat "$scratch/program.log" >&2; exit 1; }
  document=$(sed "s/.*'\(.*\)'.*/\1/" <<<"$document")
}
