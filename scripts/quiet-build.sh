#!/usr/bin/env bash
# Configures and builds for `make run` without the build's chatter: everything CMake and the compiler
# print goes to a log, the terminal gets one progress line, and a failed build names the log.
# Usage: quiet-build.sh BUILD_DIR JOBS
set -euo pipefail
build=$1
jobs=$2
mkdir -p "$build"
log="$build/build.log"
: >"$log"

show() {
  if [ -t 1 ]; then printf '\r\033[KBuilding Quillfire: %s' "$1"; fi
}

# Reads the build's output, keeps it in the log and shows the last percentage CMake printed.
follow() {
  local line percent
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      percent=${BASH_REMATCH[1]}
      show "$percent%"
    fi
  done
}

[ -t 1 ] || echo "Building Quillfire (output in $log)"
show "configuring"
status=0
{
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQF_WERROR=ON
  fi
  cmake --build "$build" -j "$jobs" --target quillfire
} 2>&1 | follow || status=$?
if [ "$status" -ne 0 ]; then
  [ -t 1 ] && printf '\n'
  echo "The build failed; its output is in $log" >&2
  tail -n 20 "$log" >&2
  exit "$status"
fi
if [ -t 1 ]; then printf '\r\033[KBuilt Quillfire.\n'; fi
