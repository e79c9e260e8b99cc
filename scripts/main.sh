#!/usr/bin/env bash
# Builds everything and runs the main job: the host application loads the
# plug-in (which loads the engine chosen in its settings) and lists what it
# offers; the sample packages are packed by the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
build="$root/build/release"
bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sample packages"
ls -l "$build/samples/"*.vrlar
echo "== host"
"$build/bin/vorlane-host" -e "plugin $build/bin/VorlaneMax2019.dlt" -e classes -e interfaces \
  -e "call IVorlane.GetUniqueVorlaneID"
