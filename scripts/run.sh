#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lexenta. Without a display it starts a virtual X
# server with a window manager and a tray, and writes a screenshot of it to build/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build run
scripts/build.sh

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/lexenta
fi

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT INT TERM

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 -u "$displayfd" number
export DISPLAY=":$number"
# No desktop bus here: the tray icon is embedded the classic way, by the tray below.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent"
openbox >/dev/null 2>&1 &
pids+=($!)
trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
pids+=($!)

echo "No display found: Lexenta runs on a virtual X server at $DISPLAY."
build/lexenta &
pids+=($!)
program=$!
sleep 8
import -window root build/screenshot.png
echo "A screenshot of it is in build/screenshot.png. Look at it any time with:"
echo "  DISPLAY=$DISPLAY import -window root shot.png"
echo "Press Ctrl+C to end it."
wait "$program"
