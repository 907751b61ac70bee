#!/usr/bin/env bash
# Starts the program with a label under a virtual X server, waits for its main window and grabs it
# into a PNG file. Usage: tools/screenshot.sh <program> <label> <picture.png>
# Needs xvfb (xvfb-run), x11-apps (xwd), x11-utils (xwininfo) and netpbm (xwdtopnm, pnmtopng).
set -euo pipefail
program=$1 label=$2 picture=$3
if [[ -z "${SCREENSHOT_INSIDE_XVFB:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: install the Debian package xvfb" >&2; exit 1; }
  SCREENSHOT_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
# Settings and state of their own: the window opens at its default place and size.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TANDREL_USER_CONFIG_DIR=$scratch/user TANDREL_STATE_DIR=$scratch/state
"$program" "$label" &
pid=$!
# The main window's title is "Corvane", followed by the active label's name once one is open.
main_window() { xwininfo -root -tree 2>/dev/null | awk '$2 ~ /^"Corvane/ { print $1; exit }'; }
for _ in $(seq 60); do
  if window=$(main_window) && [[ -n "$window" ]]; then
    sleep 2  # let the window finish painting, then grab it
    xwd -silent -id "$(main_window)" >"$scratch/window.xwd"
    break
  fi
  sleep 1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[[ -s "$scratch/window.xwd" ]] || { echo "the main window did not appear" >&2; exit 1; }
mkdir -p "$(dirname "$picture")"
xwdtopnm "$scratch/window.xwd" 2>/dev/null | pnmtopng >"$picture"
echo "wrote $picture"
