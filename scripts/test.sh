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
  # A build whose test executables list no test (they failed to start, say) selects none: that fails.
  local log="$dir/ctest.log" status=0 total fails
  ctest --test-dir "$dir" --output-on-failure --timeout 300 -j "$jobs" --no-tests=error $ctest_args 2>&1 |
    tee "$log" || status=$?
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

source "$root/scripts/variants.sh"
run_suite "$root/build/release" "" "${variant_release[@]}"
ASAN_OPTIONS=$asan_options UBSAN_OPTIONS=$ubsan_options run_suite "$root/build/asan" "" "${variant_asan[@]}"
BUILD_TARGET=concurrency_tests TSAN_OPTIONS=$tsan_options \
  run_suite "$root/build/tsan" "-L concurrency" "${variant_tsan[@]}"

echo "all suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
