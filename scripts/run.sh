#!/usr/bin/env bash
# Plays the game in a window when there is a display; otherwise runs the headless autopilot.
set -euo pipefail
exe=$1; shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
echo "No display found: running headless (the window needs DISPLAY or WAYLAND_DISPLAY)."
exec "$exe" --headless --autopilot "$@"
