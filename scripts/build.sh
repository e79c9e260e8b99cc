#!/usr/bin/env bash
# Configures and builds one variant: scripts/build.sh DIR [extra cmake arguments].
# BUILD_TARGET names one target to build instead of everything; VORLANE_JOBS caps the parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j "${VORLANE_JOBS:-$(nproc)}" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
