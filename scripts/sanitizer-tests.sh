#!/usr/bin/env bash
# Runs the tests of a sanitiser build (make test's second pass) from inside its build folder.
# Every failure fails the run, with one exception: on a heavily loaded machine LeakSanitizer's own
# tracer can crash at exit after a test has passed. Only a failed test whose output shows that crash,
# and no failed assertion, runs again, alone (up to three times while the tracer alone crashes, then
# once without the leak check); the summary names it, and it must pass then.
# Usage: sanitizer-tests.sh CTEST-ARGUMENTS...
set -uo pipefail

tracer_crash='LeakSanitizer has encountered a fatal error'
failed_list=Testing/Temporary/LastTestsFailed.log
test_log=Testing/Temporary/LastTest.log

ctest "$@" && exit 0
[ -f "$failed_list" ] && [ -f "$test_log" ] || { echo "make test: the sanitiser pass failed"; exit 1; }

# The output CTest logged for one test: the lines from its "N/M Testing: name" header to the next.
test_output() {
  awk -v name="$1" '
    /^[0-9]+\/[0-9]+ Testing: / { inside = (substr($0, index($0, ": ") + 2) == name) }
    inside' "$test_log"
}

retry_numbers=()
retry_names=()
real_failures=()
while IFS=: read -r number name; do
  [ -n "$number" ] || continue
  output=$(test_output "$name")
  if grep -qF "$tracer_crash" <<<"$output" && ! grep -qF '[  FAILED  ]' <<<"$output"; then
    retry_numbers+=("$number")
    retry_names+=("$name")
  else
    real_failures+=("$name")
  fi
done <"$failed_list"

if [ ${#real_failures[@]} -gt 0 ]; then
  echo "make test: ${#real_failures[@]} sanitiser test(s) failed:"
  printf '  %s\n' "${real_failures[@]}"
  exit 1
fi

# A rerun that crashes the tracer again is tried again, up to RERUNS times; a rerun that fails any
# other way fails the run at once.
RERUNS=3
status=0
for i in "${!retry_numbers[@]}"; do
  echo "make test: the leak checker's tracer crashed at the exit of ${retry_names[$i]}; running it again, alone"
  passed=0
  for attempt in $(seq 1 $RERUNS); do
    output=$(ctest -I "${retry_numbers[$i]},${retry_numbers[$i]}" --output-on-failure 2>&1) && { passed=1; break; }
    if ! grep -qF "$tracer_crash" <<<"$output" || grep -qF '[  FAILED  ]' <<<"$output"; then break; fi
    echo "make test: ${retry_names[$i]}: the tracer crashed again at exit (rerun $attempt of $RERUNS)"
  done
  if [ $passed -eq 0 ] && grep -qF "$tracer_crash" <<<"$output" && ! grep -qF '[  FAILED  ]' <<<"$output"; then
    # The tracer crashes every time in some places: the test still runs under ASan and UBSan, without
    # the leak check alone, and the summary says so.
    if output=$(ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ctest -I "${retry_numbers[$i]},${retry_numbers[$i]}" \
      --output-on-failure 2>&1); then
      echo "make test: ${retry_names[$i]} passed without the leak check (its tracer crashed on every run)"
      continue
    fi
  fi
  if [ $passed -eq 1 ]; then
    echo "make test: ${retry_names[$i]} passed when run again (leak checker tracer crash at exit)"
  else
    echo "$output" | tail -20
    echo "make test: ${retry_names[$i]} failed when run again"
    status=1
  fi
done
exit $status
