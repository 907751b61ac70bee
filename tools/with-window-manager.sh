#!/usr/bin/env bash
# Runs a command on a virtual X server of its own under a window manager that draws frames (openbox),
# with Qt's X platform: the windows get the frames, the free area and the placement of a desktop,
# which Qt's offscreen platform and a bare X server do not give them. The command's status is the
# script's. Needs xvfb (Xvfb), openbox and x11-utils (xprop, and xwininfo for the command's frames).
# Usage: with-window-manager.sh WIDTHxHEIGHT OPENBOX-CONFIG COMMAND [ARGUMENT...]
set -euo pipefail
size=$1 config=$(realpath "$2")
shift 2
# A missing tool skips the command (status 77), or fails it where every package is installed
# (TANDREL_ALL_PACKAGES, as `make test` runs).
for tool in Xvfb openbox xprop xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: install the Debian packages xvfb, openbox and x11-utils" >&2
    [[ -n ${TANDREL_ALL_PACKAGES:-} ]] && exit 1
    exit 77
  fi
done
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# Xvfb picks a free display and names it on the pipe once it takes connections.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
pids+=($!)
read -r number <"$scratch/display" || { cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number"
openbox --config-file "$config" >"$scratch/openbox.log" 2>&1 &
pids+=($!)
# The window manager is ready once it has set the free area on the root window. xprop -spy prints
# the root window's properties as they are, then again at each change.
coproc spy { exec stdbuf -oL xprop -root -spy; }
spy_pid=$spy_PID
ready=""
while [[ -z $ready ]] && read -r line <&"${spy[0]}"; do
  [[ $line == "_NET_WORKAREA(CARDINAL) = "* ]] && ready=1
done
kill "$spy_pid" 2>/dev/null || true
wait "$spy_pid" 2>/dev/null || true
[[ -n $ready ]] || { echo "openbox did not start:" >&2; cat "$scratch/openbox.log" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
"$@"
