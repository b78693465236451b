#!/usr/bin/env bash
# The determinism matrix: nine runs recorded by the gcc build (planets 1, 3, 5, 8, 12 and 16, and
# infinity with three seeds) are played back, with the game-state hash of every frame traced, by gcc
# at -O1, -O2 and -O3 with and without -march=native, by clang with libstdc++ and with libc++, and by
# the WebAssembly build under node (when build-web/node holds it: make test-node) and in headless
# chromium (when build-web/site holds the site and make test-web has installed its driver). A build agrees when
# every run's trace equals the recording's, frame for frame. Prints one row per build.
# Usage: scripts/determinism-matrix.sh [OUT_DIR]   (default build-matrix; JOBS builds in parallel)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "${1:-build-matrix}" && cd "${1:-build-matrix}" && pwd)
jobs=${JOBS:-6}
reference=${REFERENCE:-build/quillfire}
node_game=${WEB_BUILD:-build-web}/node/quillfire-node.js
[ -x "$reference" ] || { echo "build the reference first (make build): $reference" >&2; exit 2; }

# The recordings, "planet seed" each.
runs=("1 1" "3 1" "5 1" "8 1" "12 1" "16 1" "infinity 1" "infinity 2" "infinity 3")
mkdir -p "$out/runs"
frames=0
for run in "${runs[@]}"; do
  read -r planet seed <<<"$run"
  name="planet_${planet}_seed_${seed}"
  "$reference" --headless --autopilot --planet "$planet" --seed "$seed" --record "$out/runs/$name.qfr" \
    --trace-hashes "$out/runs/$name.trace" >/dev/null
  frames=$((frames + $(wc -l <"$out/runs/$name.trace")))
done
echo "recorded ${#runs[@]} runs, $frames frames, with $reference"

# name | C compiler | C++ compiler | flags | extra C++ flags (the standard library)
builds=(
  "gcc -O1|gcc|g++|-O1|"
  "gcc -O2|gcc|g++|-O2|"
  "gcc -O3|gcc|g++|-O3|"
  "gcc -O1 -march=native|gcc|g++|-O1 -march=native|"
  "gcc -O2 -march=native|gcc|g++|-O2 -march=native|"
  "gcc -O3 -march=native|gcc|g++|-O3 -march=native|"
  "clang -O2 libstdc++|clang|clang++|-O2|"
  "clang -O2 libc++|clang|clang++|-O2|-stdlib=libc++"
)
for build in "${builds[@]}"; do
  IFS='|' read -r name cc cxx flags stdlib <<<"$build"
  dir="$out/${name// /_}"
  # Debian's compiled cpp-httplib links only with libstdc++: a libc++ build has no online client.
  http=ON
  [ -n "$stdlib" ] && http=OFF
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Matrix -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags $stdlib" -DCMAKE_EXE_LINKER_FLAGS="$stdlib" \
    -DQF_BUILD_TESTS=OFF -DQF_BUILD_BENCH=OFF -DQF_HTTP_CLIENT=$http >"$dir.log" 2>&1
  cmake --build "$dir" -j "$jobs" --target quillfire >>"$dir.log" 2>&1 || { echo "$name: build failed ($dir.log)"; exit 1; }
done

# Plays every recording with PROGRAM...; prints "NAME: a/b identical every frame" and the first
# differing frame of each run that differs.
play_all() {
  local name=$1 same=0 notes=""
  shift
  for run in "${runs[@]}"; do
    read -r planet seed <<<"$run"
    local base="$out/runs/planet_${planet}_seed_${seed}" trace
    trace="$out/trace.$$"
    "$@" --headless --replay "$base.qfr" --trace-hashes "$trace" >/dev/null 2>&1 || true
    if cmp -s "$trace" "$base.trace"; then
      same=$((same + 1))
    else
      local first
      first=$(diff <(cat "$base.trace") <(cat "$trace") | sed -n 's/^< \([0-9]*\) .*/\1/p' | head -1)
      notes+=" planet ${planet} seed ${seed} from frame ${first:-?};"
    fi
    rm -f "$trace"
  done
  printf '%-24s %d/%d identical every frame%s\n' "$name" "$same" "${#runs[@]}" "${notes:+ (differ:$notes)}"
}

play_all "gcc -O2 -g (reference)" "$reference"
for build in "${builds[@]}"; do
  IFS='|' read -r name _ <<<"$build"
  play_all "$name" "$out/${name// /_}/quillfire"
done
if [ -f "$node_game" ]; then
  play_all "WebAssembly (node)" node "$node_game"
else
  echo "WebAssembly (node)       not built: make test-node builds $node_game"
fi
site=${WEB_BUILD:-build-web}/site
if [ -f "$site/quillfire.wasm" ] && [ -d engine/host/web/test/node_modules/puppeteer-core ]; then
  node engine/host/web/test/replays.mjs "$site" "$out/runs" || true
else
  echo "WebAssembly (chromium)   not built: make test-web builds $site and installs its driver"
fi
