#!/usr/bin/env bash
# Builds and runs the whole test suite: the normal build, then again under
# AddressSanitizer + UndefinedBehaviorSanitizer, then the concurrency tests
# under ThreadSanitizer. Fails when anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  echo "== build $dir"
  bash "$root/scripts/build.sh" "$dir" "$@"
  echo "== test $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" ${CTEST_ARGS:-}
}

run_suite "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DVORLANE_SANITIZE=address
CTEST_ARGS="-L concurrency" TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  run_suite "$root/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_SANITIZE=thread
