#!/usr/bin/env bash
# Configures and builds one variant: scripts/build.sh DIR [extra cmake arguments].
# BUILD_TARGET names one target to build instead of everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
