#!/usr/bin/env bash
# Starts the program with a label under a virtual X server, waits for its main window and grabs it
# into a PNG file. Usage: tools/screenshot.sh <program> <label> <picture.png>
# Needs xvfb (xvfb-run), x11-apps (xwd), x11-utils (xwininfo) and netpbm (xwdtopnm, ppmhist, pnmtopng).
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
label_open() { xwininfo -root -tree 2>/dev/null | grep -q '"Corvane - '; }
# The colours of the grab: a window that has not painted yet is one colour.
colours() { xwdtopnm "$scratch/window.xwd" 2>/dev/null | ppmhist -noheader | wc -l; }
for _ in $(seq 60); do
  if window=$(main_window) && [[ -n "$window" ]] && label_open; then
    # A slow machine (or a sanitized build) paints late: grab until the window shows its bars.
    for _ in $(seq 30); do
      sleep 2
      xwd -silent -id "$(main_window)" >"$scratch/window.xwd"
      (( $(colours) > 8 )) && break
    done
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
