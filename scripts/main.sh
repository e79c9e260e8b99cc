#!/usr/bin/env bash
# Builds everything and runs the main job: the host application loads the
# plug-in (which loads the engine chosen in its settings) and runs the script
# samples/bake-outputs.txt, which drives a texture map through its script
# interface and bakes every output of a sample package into image files under
# build/release/baked. Arguments go to the host application, e.g.
#   bash scripts/main.sh -D PACKAGE=samples/metal_plates.vrlar -D FORMAT=.JPG
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
build="$root/build/release"
bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$build"
./bin/vorlane-host --host-dir host --plugin bin/VorlaneMax2019.dlt "$@" -f "$root/samples/bake-outputs.txt"
echo "The images are in $build/baked (or the folder OUT names)."
