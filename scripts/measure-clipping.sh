#!/usr/bin/env bash
# Plays a planet with the autopilot through SDL's disk audio driver and reports how many samples of
# the recorded mix sit at full scale. Usage: scripts/measure-clipping.sh [BUILD_DIR] [PLANET] [SECONDS]
# The first 5 s (menu and fly-in) are skipped; the window is SDL's dummy video driver.
set -euo pipefail
build=${1:-build}
planet=${2:-2}
seconds=${3:-60}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
frames=$(((seconds + 8) * 60))
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/mix.raw" \
  "$build/quillfire" --assets "$build/assets" --autopilot --planet "$planet" --frames "$frames" --seed 7 --data-dir "$out/data" \
  >"$out/log.txt" 2>&1 || true
grep -m1 '\[audio\]' "$out/log.txt" || true
python3 - "$out/mix.raw" "$seconds" <<'PY'
import array, sys
path, seconds = sys.argv[1], int(sys.argv[2])
data = open(path, 'rb').read()
rate, channels = 44100, 2
# The device format shows in the byte rate: 16-bit or float samples.
log = open(path.replace('mix.raw', 'log.txt')).read()
is_float = 'float' in log
kind, full = ('f', 1.0) if is_float else ('h', 32767)
samples = array.array(kind, data[:len(data) - len(data) % array.array(kind).itemsize])
skip = 5 * rate * channels
window = samples[skip:skip + seconds * rate * channels]
clipped = sum(1 for s in window if abs(s) >= full)
peak = max((abs(s) for s in window), default=0)
worst = 0
step = rate * channels
for i in range(0, len(window), step):
    sec = window[i:i + step]
    worst = max(worst, sum(1 for s in sec if abs(s) >= full) / max(1, len(sec)))
print(f"{len(window) / step:.1f} s of mix ({'float' if is_float else '16-bit'} samples): "
      f"{clipped} of {len(window)} samples at full scale = {100.0 * clipped / max(1, len(window)):.4f} %; "
      f"worst second {100.0 * worst:.2f} %; peak {peak / full:.4f} of full scale")
PY
