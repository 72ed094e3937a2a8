#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts Lexenta. Without a display it starts a
# virtual X server with a window manager and a tray, and writes a screenshot of it to
# build/screenshot.png; Ctrl+C then ends Lexenta first, which saves its settings while its display
# is still there, and the virtual desktop after it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build run
# The program alone: the tests need packages of their own, which scripts/test.sh installs.
scripts/build.sh -DLEXENTA_BUILD_TESTS=OFF

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/lexenta
fi

# Each piece runs in a session of its own, so that the terminal's Ctrl+C reaches this script alone,
# which then ends them in order: one request to end for the program, and the desktop once it is gone.
program=
desktop=()
end_in_order() {
  trap - INT TERM
  if [[ -n "$program" ]] && kill -0 "$program" 2>/dev/null; then
    kill -TERM "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
  fi
  for pid in "${desktop[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap end_in_order EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

exec {displayfd}<> <(:)
setsid Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
desktop+=($!)
read -r -t 20 -u "$displayfd" number
export DISPLAY=":$number"
# No desktop bus here: the tray icon is embedded the classic way, by the tray below.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent"
setsid openbox >/dev/null 2>&1 &
desktop+=($!)
setsid trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
desktop+=($!)

echo "No display found: Lexenta runs on a virtual X server at $DISPLAY."
setsid build/lexenta &
program=$!
sleep 8
import -window root build/screenshot.png
echo "A screenshot of it is in build/screenshot.png. Look at it any time with:"
echo "  DISPLAY=$DISPLAY import -window root shot.png"
echo "Press Ctrl+C to end it."
wait "$program"
