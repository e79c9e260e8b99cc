#!/usr/bin/env bash
# Builds everything and runs the main job: the host application loads the
# plug-in (which loads the engine chosen in its settings) and runs the script
# samples/bake-outputs.txt, which drives a texture map through its script
# interface, bakes every output of a sample package into image files under
# build/release/baked and saves a scene per graph. Each scene is then opened by
# a freshly started host (samples/bake-scene.txt) that bakes the outputs again:
# first with the output cache the first host left, then with the cache folder
# deleted; the images must equal the first bake's (a scene never depends on the
# cache: the map renders the values it stored as it loads). Arguments go to the host
# application, e.g.
#   bash scripts/main.sh -D PACKAGE=samples/metal_plates.vrlar -D FORMAT=.JPG
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
build="$root/build/release"
source "$root/scripts/variants.sh"
bash "$root/scripts/build.sh" "$build" "${variant_release[@]}"
cd "$build"
host=(./bin/vorlane-host --host-dir host --plugin bin/VorlaneMax2019.dlt "$@")
"${host[@]}" -f "$root/samples/bake-outputs.txt"

# The folder the images went to: the last -D OUT=... given, as the host takes it.
out=baked
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    if [[ ${args[i]} == -D && ${args[i + 1]} == OUT=* ]]; then out=${args[i + 1]#OUT=}; fi
done

for step in with-cache without-cache; do
    if [ "$step" = without-cache ]; then rm -rf host/cache/VorlaneCache; fi
    for scene in "$out"/*.scene; do
        graph=$(basename "$scene" .scene)
        "${host[@]}" -D "GRAPH=$graph" -D "INTO=$step" -f "$root/samples/bake-scene.txt"
        first=$(cd "$out/$graph" && ls)
        again=$(cd "$out/$step/$graph" && ls)
        [ "$first" = "$again" ] || { echo "$step: $graph baked other files" >&2; exit 1; }
        while read -r image; do
            cmp -s "$out/$graph/$image" "$out/$step/$graph/$image" ||
                { echo "$step: $graph/$image differs from the first bake" >&2; exit 1; }
        done <<<"$first"
        echo "$graph: the scene opened by a new host ($step) baked the same images"
    done
done
case $out in
/*) echo "The images are in $out." ;;
*) echo "The images are in $build/$out." ;;
esac
