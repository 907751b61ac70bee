#!/usr/bin/env bash
# The program's CPU time while its window stands idle with a label open, as a user has it: the
# program opens the label in its window under a virtual X server; once it serves the label on a
# private session bus and has settled, every thread's time on the CPU (from /proc) is read over
# a number of seconds, rounds times. The median and the highest per second are printed.
# Usage: bench/idle-in-program.sh <program> <label.lbl> [seconds] [rounds]
# Needs xvfb (xvfb-run), dbus (dbus-run-session) and gdbus (libglib2.0-bin).
set -euo pipefail
program=$1 label=$2 seconds=${3:-5} rounds=${4:-4}
if [[ -z "${IDLE_BENCH_INSIDE:-}" ]]; then
  IDLE_BENCH_INSIDE=1 exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
source "$(dirname "$0")/program-under-x.sh"
start_program idle-in-program "$program" "$label"
# The start's and the bus call's own work ends first (Qt frees the fonts it no longer uses some
# seconds later).
sleep 15
rates=()
for _ in $(seq "$rounds"); do
  before=$(cpu_ns)
  sleep "$seconds"
  after=$(cpu_ns)
  rates+=("$(awk -v b="$before" -v a="$after" -v s="$seconds" 'BEGIN { printf "%.2f", (a - b) / 1e6 / s }')")
done
printf '%s\n' "${rates[@]}" | sort -n | awk -v name="$(basename "$label")" '
  { t[NR] = $1 } END { printf "idle with %s open in the program: %d rounds, median %.2f ms CPU a second, highest %.2f\n", name, NR, t[int(NR / 2) + 1], t[NR] }'
