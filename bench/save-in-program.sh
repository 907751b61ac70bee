#!/usr/bin/env bash
# A save after a change in the program as a user has it: the program opens a label in its window
# under a virtual X server, and a client on a private session bus deletes one object through the
# window's label and saves it, rounds times. Each save's CPU time is the program's (every thread's
# time on the CPU, from /proc) around the Save call; the median and the slowest are printed. With an
# aim, a run whose median is not below it fails (status 1) after printing it.
# Usage: bench/save-in-program.sh <program> <label.lbl> [rounds] [aim in ms]
# The label's objects must have the ids 2 to rounds * 7 + 2 (label_files --write-labels makes such).
# Needs xvfb (xvfb-run), dbus (dbus-run-session) and gdbus (libglib2.0-bin).
set -euo pipefail
program=$1 label=$2 rounds=${3:-10} aim=${4:-}
if [[ -z "${SAVE_BENCH_INSIDE:-}" ]]; then
  SAVE_BENCH_INSIDE=1 exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
source "$(dirname "$0")/program-under-x.sh"
start_program save-in-program "$program" "$label"
object=com.quendal.Automation.Object
times=()
for round in $(seq 0 $((rounds - 1))); do
  id=$((2 + round * 7))
  deleted=$(call --object-path "$document" --method $object.InvokeByName DeleteObject 1 "[<$id>]")
  # A truth value comes back as a long: 1.
  [[ "$deleted" == "(<1>,)" ]] || { echo "save-in-program: object $id was not deleted: $deleted" >&2; exit 1; }
  before=$(cpu_ns)
  saved=$(call --object-path "$document" --method $object.InvokeByName Save 1 '[]')
  after=$(cpu_ns)
  [[ "$saved" == "(<true>,)" || "$saved" == "(<1>,)" ]] || { echo "save-in-program: the save failed: $saved" >&2; exit 1; }
  times+=("$(awk -v b="$before" -v a="$after" 'BEGIN { printf "%.1f", (a - b) / 1e6 }')")
done
printf '%s\n' "${times[@]}" | sort -n | awk -v name="$(basename "$label")" -v aim="$aim" '
  { t[NR] = $1 }
  END {
    median = t[int(NR / 2) + 1]
    printf "save after deleting one object in the program, %s: %d rounds, median %.1f ms CPU, slowest %.1f ms%s\n",
      name, NR, median, t[NR], aim == "" ? "" : sprintf(" (aim < %s ms)", aim)
    if (aim != "" && median >= aim) {
      print "save-in-program: the median passes its aim" > "/dev/stderr"
      exit 1
    }
  }'
