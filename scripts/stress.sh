#!/usr/bin/env bash
# Runs a long seeded stress of the plug-in in the host application:
#   scripts/stress.sh SEED STEPS [release|asan|tsan]
# builds host_stress (and the host and plug-in it drives) in build/VARIANT (release by default) and runs it.
# A failing run prints its faults and keeps its scripts and the host's output in /tmp/vorlane-stress-SEED.
# VORLANE_JOBS caps the build's parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seed=${1:?usage: scripts/stress.sh SEED STEPS [release|asan|tsan]}
steps=${2:?usage: scripts/stress.sh SEED STEPS [release|asan|tsan]}
variant=${3:-release}
source "$root/scripts/variants.sh"
case "$variant" in
release) flags=("${variant_release[@]}") ;;
asan) flags=("${variant_asan[@]}")
      export ASAN_OPTIONS=${ASAN_OPTIONS:-$asan_options} UBSAN_OPTIONS=${UBSAN_OPTIONS:-$ubsan_options} ;;
tsan) flags=("${variant_tsan[@]}")
      export TSAN_OPTIONS=${TSAN_OPTIONS:-$tsan_options} ;;
*) echo "unknown variant $variant (release, asan or tsan)" >&2; exit 2 ;;
esac
BUILD_TARGET=host_stress bash "$root/scripts/build.sh" "$root/build/$variant" "${flags[@]}"
export QT_QPA_PLATFORM=offscreen
exec "$root/build/$variant/bin/host_stress" "$seed" "$steps"
