#!/usr/bin/env bash
# Records the guard replays in tests/data/replays again. Run it only for a deliberate rules change,
# after bumping the rules revision, so the guard pins the new rules.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/quillfire}
out=tests/data/replays
for planet in 1 5 9 13 16; do
  "$exe" --headless --autopilot --planet "$planet" --seed 3 --record "$out/planet_$planet.qfr" | tail -1
done
"$exe" --headless --autopilot --planet infinity --seed 3 --record "$out/infinity.qfr" | tail -1
