#!/usr/bin/env bash
# Plays every guard replay (tests/data/replays) with the given program and fails if any does not play
# back to its recorded end: another build (clang, libc++, WebAssembly under node) must play the gcc
# build's runs frame for frame. Usage: check-guard-replays.sh PROGRAM [ARGS...]; PROGRAM is run as
# `PROGRAM ARGS... --headless --replay FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [ARGS...]" >&2; exit 2; }
failed=0
for replay in tests/data/replays/*.qfr; do
  if summary=$("$@" --headless --replay "$replay" 2>&1 | tail -1) && [[ "$summary" == '{"outcome"'* ]]; then
    echo "ok    $(basename "$replay"): $summary"
  else
    echo "FAIL  $(basename "$replay"): $summary"
    failed=1
  fi
done
exit $failed
