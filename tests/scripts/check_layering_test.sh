#!/usr/bin/env bash
# The layering check on a small tree: it names every include that breaks a rule, with its file and line,
# and fails; once they are gone it passes the same tree.
set -euo pipefail
check=$(realpath "$1")
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p include/vorlane/framework/render src/module src/qt platform/host/sdk xmlguard

write() { # FILE LINES...
    local file=$1
    shift
    printf '%s\n' "$@" >"$file"
}
write include/vorlane/framework/renderer.h '#pragma once' '#include <vorlane/framework/memory.h>' \
    '#include <vorlane/framework/render/rendererimpl.h>'
write include/vorlane/framework/memory.h '#pragma once' '#include <windows.h>'
write include/vorlane/framework/render/rendererimpl.h '#pragma once' '#include <vorlane/framework/renderer.h>'
write include/vorlane/framework/render/renderer.cpp '#include <vorlane/framework/render/rendererimpl.h>' \
    '#include <hostsdk/Assert.h>' '#include <QWidget> // a widget' '#include <win32/WinTypes.h>' \
    '#include "../../../../src/module/Entry.h"'
write src/module/Entry.h '#pragma once' '#include <vorlane/framework/renderer.h>' '#include <hostsdk/Assert.h>'
write src/module/Entry.cpp '#include "module/Entry.h"' '#include <vorlane/framework/render/rendererimpl.h>' \
    '#  include <win32/windows.h>' '#include <QWidget>'
write src/qt/Slider.cpp '#include <QSlider>' '#include <hostsdk/qt/QMaxParamBlockWidget.h>'
write platform/host/sdk/Core.cpp '#include <hostsdk/Reference.h>' '#include <QtWidgets/QWidget>' '#include <hostqt/QtHost.h>'
write platform/host/Host.h '#pragma once'
write platform/host/Host.cpp '#include "Host.h"' '#include <vorlane/framework/renderer.h>' \
    '#include "../../src/module/Entry.h"' '#include "module/Entry.h"'
write xmlguard/xmlguard.cpp '#include <tinyxml.h>' '#include <vorlane/framework/memory.h>' \
    '#include "../platform/host/Host.h"' '#include <win32/WinTypes.h>'

expected=(
    "include/vorlane/framework/render/renderer.cpp:2: includes <hostsdk/Assert.h>"
    "include/vorlane/framework/render/renderer.cpp:3: includes <QWidget>"
    "include/vorlane/framework/render/renderer.cpp:4: includes <win32/WinTypes.h>"
    "include/vorlane/framework/render/renderer.cpp:5: includes \"../../../../src/module/Entry.h\""
    "include/vorlane/framework/renderer.h:3: includes <vorlane/framework/render/rendererimpl.h>"
    "src/module/Entry.cpp:2: includes <vorlane/framework/render/rendererimpl.h>"
    "src/module/Entry.cpp:3: includes <win32/windows.h>"
    "src/module/Entry.cpp:4: includes <QWidget>"
    "platform/host/sdk/Core.cpp:2: includes <QtWidgets/QWidget>"
    "platform/host/sdk/Core.cpp:3: includes <hostqt/QtHost.h>"
    "platform/host/Host.cpp:2: includes <vorlane/framework/renderer.h>"
    "platform/host/Host.cpp:3: includes \"../../src/module/Entry.h\""
    "platform/host/Host.cpp:4: includes \"module/Entry.h\""
    "xmlguard/xmlguard.cpp:2: includes <vorlane/framework/memory.h>"
    "xmlguard/xmlguard.cpp:3: includes \"../platform/host/Host.h\""
    "xmlguard/xmlguard.cpp:4: includes <win32/WinTypes.h>"
)
status=0
output=$(bash "$check" "$tree") || status=$?
echo "$output"
failed=0
if [ "$status" -eq 0 ]; then
    echo "FAIL: the check passed a tree that breaks its rules"
    failed=1
fi
for line in "${expected[@]}"; do
    if ! grep -qF -- "$line:" <<<"$output"; then
        echo "FAIL: not reported: $line"
        failed=1
    fi
done
if [ "$(grep -c ': includes ' <<<"$output")" -ne "${#expected[@]}" ]; then
    echo "FAIL: reports other than the ${#expected[@]} expected"
    failed=1
fi

# Without the offending lines the same tree passes.
sed -i '3d' include/vorlane/framework/renderer.h
sed -i '2,5d' include/vorlane/framework/render/renderer.cpp
sed -i '2,4d' src/module/Entry.cpp
sed -i '2,4d' platform/host/Host.cpp
sed -i '2,3d' platform/host/sdk/Core.cpp
sed -i '2,4d' xmlguard/xmlguard.cpp
if ! bash "$check" "$tree"; then
    echo "FAIL: the check refused a tree that keeps to its rules"
    failed=1
fi
exit "$failed"
