#!/usr/bin/env bash
# Builds one fuzz target with clang's libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it for a while:
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
# TARGET names a source of tests/fuzz/ (linker, description, preset, visibleif, values,
# profile, scene, map_chunks, packer). The run reads the checked-in seeds (tests/fuzz/corpus/TARGET)
# and keeps what it finds new in build/fuzz/corpus/TARGET, so that a longer run goes
# on from there; a crash or failed check is written to build/fuzz/findings/. Once it is
# fixed, copy the finding into the seeds: every test run replays them.
# VORLANE_JOBS caps the build's parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
[ -f "$root/tests/fuzz/$target.cpp" ] || { echo "no fuzz target $target in tests/fuzz/" >&2; exit 2; }

missing=()
command -v clang++ >/dev/null || missing+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
    missing+=("libclang-rt-$(clang++ --version 2>/dev/null | sed -n 's/.*version \([0-9]*\).*/\1/p' | head -1)-dev")
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=$root/build/fuzz
CC=clang CXX=clang++ BUILD_TARGET=fuzz_$target bash "$root/scripts/build.sh" "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_SANITIZE=address -DVORLANE_FUZZ=libfuzzer
mkdir -p "$build/corpus/$target" "$build/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$build/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$@" "$build/corpus/$target" "$root/tests/fuzz/corpus/$target"
