#!/usr/bin/env bash
# Builds and runs the whole test suite: the format check, the normal build (its
# tests include the layering check), then again under AddressSanitizer +
# UndefinedBehaviorSanitizer, then the tests labelled `concurrency` under
# ThreadSanitizer. Fails when anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
jobs=${VORLANE_JOBS:-$(nproc)}
passed=0
failed=0

# run_suite DIR "CTEST ARGS" CMAKE ARGS...
run_suite() {
  local dir=$1 ctest_args=$2; shift 2
  echo "== build $dir"
  bash "$root/scripts/build.sh" "$dir" "$@"
  echo "== test $dir"
  if [ "$(ctest --test-dir "$dir" -N $ctest_args | grep -c '^ *Test *#')" -eq 0 ]; then
    echo "no tests selected by '$ctest_args' in $dir"
    return 0
  fi
  local log="$dir/ctest.log" status=0 total fails
  ctest --test-dir "$dir" --output-on-failure --timeout 300 -j "$jobs" $ctest_args 2>&1 | tee "$log" || status=$?
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -1)
  fails=$(sed -n 's/.* \([0-9]*\) tests failed out of [0-9]*$/\1/p' "$log" | tail -1)
  if [ -z "$total" ] || [ -z "$fails" ]; then
    echo "no test results from $dir"
    failed=$((failed + 1))
    return 0
  fi
  passed=$((passed + total - fails))
  failed=$((failed + fails))
  if [ "$status" -ne 0 ] && [ "$fails" -eq 0 ]; then failed=$((failed + 1)); fi
}

echo "== format"
if bash "$root/scripts/check_format.sh" "$root"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

# Line tables are all the tests' reports need (file and line in every stack); full debug information of
# optimised code would cost a quarter of the build.
release=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
         "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
run_suite "$root/build/release" "" "${release[@]}"
# The sanitizer builds compile the files of a target together (a unity build: less than half the compile
# time); the normal build keeps them apart, so that a file that misses an include still fails. The
# AddressSanitizer build keeps its assertions and optimises a little (-O1, as the sanitizer advises): its
# tests then take half the time of unoptimised code, with the same reports.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build/asan" "" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" -DVORLANE_SANITIZE=address -DCMAKE_UNITY_BUILD=ON
BUILD_TARGET=concurrency_tests TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  run_suite "$root/build/tsan" "-L concurrency" "${release[@]}" -DVORLANE_SANITIZE=thread -DCMAKE_UNITY_BUILD=ON

echo "all suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
