#!/usr/bin/env bash
# Builds everything and runs the main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
bash "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "packed sample packages:"
ls -l "$root/build/release/samples/"*.vrlar 2>/dev/null || echo "  (none yet)"
