#!/usr/bin/env bash
# Makes the README's screenshots again: the host application draws the plug-in's UI offscreen, in the font
# and style it gives its user interface, from a fresh host folder (no settings left by an earlier run):
#   samples/panels.txt            the panel of each sample package   -> docs/brick_wall-panel.png
#   samples/presets_and_bake.txt  the presets page, output settings  -> docs/brick_wall-presets.png
#                                 and the bake format dialog         -> docs/bake-format-dialog.png
#   the settings action, "CPU" chosen in a host started with the GPU -> docs/settings-dialog.png
# Usage: bash scripts/screenshots.sh [BUILD_DIR]   (default build/release, built already)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
export QT_QPA_PLATFORM=offscreen
cd "$build"
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
host() { ./bin/vorlane-host --host-dir "$shots/host-$1" --plugin bin/VorlaneMax2019.dlt "${@:2}"; }

host panels -f "$root/samples/panels.txt"
host presets -f "$root/samples/presets_and_bake.txt"
host settings -e "action VorlaneActionTable 1" -e 'dialog-set "Vorlane Settings" comboBox CPU' \
    -e "dialog-shot \"Vorlane Settings\" $shots/settings-dialog.png"

cp samples/brick_wall-panel.png samples/brick_wall-presets.png samples/bake-format-dialog.png \
    "$shots/settings-dialog.png" "$root/docs/"
echo "screenshots in $root/docs"
