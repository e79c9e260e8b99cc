#!/usr/bin/env bash
# Checks the include rules between the layers: scripts/check_layering.sh [ROOT]
#   - the framework includes no host, Qt or plug-in header, and none of the Windows stand-in's own
#     headers (Windows headers by their Windows names only); its public headers (the top of
#     include/vorlane/framework/) include only public framework headers;
#   - the plug-in includes only public framework headers, and none of the Windows stand-in's own headers;
#     only its Qt UI (src/qt/) includes Qt headers;
#   - the stand-ins (platform/) include nothing of the system; the host's core (platform/host/sdk/)
#     includes no Qt header;
#   - the guarded XML entry (xmlguard/), below both, includes nothing of either.
# Prints one line per broken rule, naming the file, the line and the include, and fails when there is one.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
framework=include/vorlane/framework
failures=0

fail() { # FILE LINE INCLUDE RULE
    echo "$1:$2: includes $3: $4"
    failures=$((failures + 1))
}

# includes DIR...: "file<TAB>line<TAB>include" for every #include of the C++ files under the folders,
# the include with its delimiters ("name" or <name>).
includes() {
    find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0 | sort -z |
        xargs -0 -r awk '
            /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
                line = $0
                sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
                close_char = substr(line, 1, 1) == "<" ? ">" : "\""
                end = index(substr(line, 2), close_char)
                if (end > 0)
                    printf "%s\t%d\t%s\n", FILENAME, FNR, substr(line, 1, end + 1)
            }'
}

# The file a quoted include names, relative to the including file's folder, or nothing.
resolve_quoted() { # FILE NAME
    local candidate=${1%/*}/$2
    [ -f "$candidate" ] || return 0
    case $candidate in
    *..*) realpath --relative-to="$root" "$candidate" ;;
    *) echo "$candidate" ;;
    esac
}

while IFS=$'\t' read -r file line include; do
    name=${include:1:${#include}-2}
    case $include in
    \<hostsdk/* | \<hostcore/*) fail "$file" "$line" "$include" "the framework includes no host header" ;;
    \<Q[A-Za-z]* | \<Qt[A-Za-z]*/*) fail "$file" "$line" "$include" "the framework includes no Qt header" ;;
    \<win32/*) fail "$file" "$line" "$include" "system code names Windows headers by their Windows names" ;;
    \"*)
        target=$(resolve_quoted "$file" "$name")
        case $target in
        "$framework"/*) ;;
        *) fail "$file" "$line" "$include" "the framework includes only its own headers, as <vorlane/framework/...>" ;;
        esac
        ;;
    \<vorlane/*)
        case $file in
        "$framework"/*/*) ;;
        *)
            [[ $name == vorlane/framework/*/* ]] &&
                fail "$file" "$line" "$include" "a public framework header includes only public framework headers"
            ;;
        esac
        ;;
    esac
done < <(includes "$framework")

while IFS=$'\t' read -r file line include; do
    name=${include:1:${#include}-2}
    case $include in
    \<win32/*) fail "$file" "$line" "$include" "system code names Windows headers by their Windows names" ;;
    \<vorlane/framework/*/* | \"vorlane/framework/*/*)
        fail "$file" "$line" "$include" "the plug-in includes only public framework headers"
        ;;
    \<vorlane/* | \"vorlane/*)
        [[ $name == vorlane/framework/* ]] ||
            fail "$file" "$line" "$include" "the plug-in includes only public framework headers"
        ;;
    \<Q[A-Za-z]* | \<Qt[A-Za-z]*/* | \<hostsdk/qt/*)
        [[ $file == src/qt/* ]] || fail "$file" "$line" "$include" "only the plug-in's Qt UI (src/qt/) includes Qt"
        ;;
    esac
done < <(includes src)

while IFS=$'\t' read -r file line include; do
    name=${include:1:${#include}-2}
    case $include in
    \<vorlane/* | \"vorlane/*) fail "$file" "$line" "$include" "the stand-ins include nothing of the system" ;;
    \<Q[A-Za-z]* | \<Qt[A-Za-z]*/* | \<hostsdk/qt/* | \<hostqt/*)
        [[ $file == platform/host/sdk/* ]] &&
            fail "$file" "$line" "$include" "the host's core includes no Qt header (Qt lives in platform/host/sdk-qt/)"
        ;;
    \"*)
        target=$(resolve_quoted "$file" "$name")
        case $target in
        "" | platform/*) ;;
        *) fail "$file" "$line" "$include" "the stand-ins include nothing of the system" ;;
        esac
        if [ -z "$target" ] && [ -e "src/$name" ]; then
            fail "$file" "$line" "$include" "the stand-ins include nothing of the system"
        fi
        ;;
    esac
done < <(includes platform)

while IFS=$'\t' read -r file line include; do
    name=${include:1:${#include}-2}
    case $include in
    \<vorlane/* | \<hostsdk/* | \<hostcore/* | \<win32/* | \<vorlane_*)
        fail "$file" "$line" "$include" "the guarded XML entry includes nothing of the system or the stand-ins"
        ;;
    \"*)
        case $(resolve_quoted "$file" "$name") in
        "" | xmlguard/*) ;;
        *) fail "$file" "$line" "$include" "the guarded XML entry includes nothing of the system or the stand-ins" ;;
        esac
        ;;
    esac
done < <(if [ -d xmlguard ]; then includes xmlguard; fi)

if [ "$failures" -ne 0 ]; then
    echo "layering: $failures include(s) break the rules between the layers"
    exit 1
fi
echo "layering: every include keeps to its layer"
