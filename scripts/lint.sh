#!/usr/bin/env bash
# make lint: Debian's clang-tidy with the checks in .clang-tidy over the C++ sources a change
# touches: those that differ from the branch point with main (committed or not). A header counts
# through the sources that include it. LINT_FILES=all lints every source; LINT_FILES="a.cpp b.cpp"
# those files. Any finding fails the run, naming the file and line.
#   lint.sh BUILD_DIR JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
jobs="${2:-4}"
command -v clang-tidy >/dev/null || { echo "make lint: clang-tidy is missing (apt-get install clang-tidy)"; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "make lint: $build/compile_commands.json is missing"; exit 1; }

# Sources the build compiles (the other kind of host's files are not in the database).
mapfile -t compiled < <(grep -o '"file": "[^"]*\.cpp"' "$build/compile_commands.json" |
  sed -e 's/^"file": "//' -e 's/"$//' -e "s|^$PWD/||" | sort -u | comm -12 - <(git ls-files '*.cpp' | sort))

changed_files() {
  local base
  base=$(git merge-base HEAD main 2>/dev/null || git rev-list --max-parents=0 HEAD | tail -1)
  { git diff --name-only "$base"; git ls-files --others --exclude-standard; } | sort -u
}

if [ "${LINT_FILES:-}" = all ]; then
  files=("${compiled[@]}")
elif [ -n "${LINT_FILES:-}" ]; then
  read -ra files <<<"$LINT_FILES"
else
  mapfile -t touched < <(changed_files | grep -E '\.(cpp|h)$' || true)
  # A changed source, the source beside a changed header, and every source that includes one.
  wanted=()
  patterns=()
  for t in "${touched[@]}"; do
    wanted+=("${t%.*}.cpp")
    if [[ "$t" == *.h ]]; then patterns+=(-e "#include \"$t\""); fi
  done
  if [ ${#patterns[@]} -gt 0 ]; then
    mapfile -t -O "${#wanted[@]}" wanted < <(git grep -l -F "${patterns[@]}" -- '*.cpp' || true)
  fi
  mapfile -t files < <(printf '%s\n' "${wanted[@]}" | sort -u | comm -12 - <(printf '%s\n' "${compiled[@]}"))
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "make lint: no C++ source touched"
  exit 0
fi
echo "make lint: clang-tidy on ${#files[@]} file(s), $jobs at a time"
status=0
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet >"$build/lint.log" 2>&1 || status=$?
if grep -E 'warning:|error:' "$build/lint.log"; then
  echo "make lint: the findings above (whole log: $build/lint.log)"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat "$build/lint.log"
  echo "make lint: clang-tidy failed"
  exit 1
fi
echo "make lint: clean"
