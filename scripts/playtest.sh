#!/usr/bin/env bash
# The autopilot's sweep: every planet 1-16 with seeds 1-5 and the infinity mode with seeds 1-5, all
# with the default ship, run headless in parallel. Prints one row per planet: the outcome of each
# seed (C cleared, x game over, - time ran out) with its game time, and the clears out of five.
# Usage: scripts/playtest.sh [EXE] [JOBS]; INFINITY_SECONDS caps the infinity runs (default 900).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/quillfire}
jobs=${2:-6}
seeds=${SEEDS:-1 2 3 4 5}
infinity_seconds=${INFINITY_SECONDS:-900}
out=$(mktemp -d "${TMPDIR:-/tmp}/quillfire-playtest-XXXXXX")
trap 'rm -rf "$out"' EXIT

runs=()
for planet in $(seq 1 16) infinity; do
  for seed in $seeds; do runs+=("$planet $seed"); done
done

# One run: its last line is the run summary.
run_one() {
  local exe=$1 out=$2 seconds=$3 planet=$4 seed=$5 frames=()
  [ "$planet" = infinity ] && frames=(--frames $((seconds * 60)))
  "$exe" --headless --autopilot --planet "$planet" --seed "$seed" "${frames[@]}" 2>/dev/null |
    tail -n 1 >"$out/$planet-$seed.json" || true
}
export -f run_one
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -n 2 bash -c 'run_one "$0" "$1" "$2" "$3" "$4"' "$exe" "$out" \
  "$infinity_seconds"

field() { sed -n "s/.*\"$2\":\"\{0,1\}\([^,\"}]*\).*/\1/p" "$1"; }

printf '| planet | %s | cleared |\n' "$(for s in $seeds; do printf 'seed %s | ' "$s"; done | sed 's/ | $//')"
printf '|---|%s---|\n' "$(for _ in $seeds; do printf -- '---|'; done)"
for planet in $(seq 1 16) infinity; do
  row="| $planet |"
  cleared=0
  best=0
  for seed in $seeds; do
    file="$out/$planet-$seed.json"
    outcome=$(field "$file" outcome)
    time=$(field "$file" game_time)
    case "$outcome" in
      stage_clear) mark=C; cleared=$((cleared + 1)) ;;
      game_over) mark=x ;;
      frames_exhausted) mark=- ;;
      *) mark='?'; time=0 ;;
    esac
    seconds=${time%.*}
    [ "${seconds:-0}" -gt "$best" ] && best=${seconds:-0}
    row+=" $mark $(printf '%d:%02d' $((${seconds:-0} / 60)) $((${seconds:-0} % 60))) |"
  done
  if [ "$planet" = infinity ]; then
    row+=" best $(printf '%d:%02d' $((best / 60)) $((best % 60))) |"
  else
    row+=" $cleared/$(echo $seeds | wc -w) |"
  fi
  echo "$row"
done
echo
echo "C cleared, x game over, - time ran out (infinity runs stop at $((infinity_seconds / 60)):$(printf '%02d' $((infinity_seconds % 60))))"
