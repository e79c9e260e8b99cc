#!/usr/bin/env bash
# Checks that every tracked C++ source keeps the repository's clang-format style (.clang-format):
# scripts/check_format.sh [ROOT]. Prints what is off and fails when anything is.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list() { git ls-files -z -- '*.h' '*.hpp' '*.cpp'; }
else
    list() { find include src platform tests samples -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0; }
fi
if ! list | xargs -0 -r clang-format --style=file --dry-run -Werror; then
    echo "format: sources differ from .clang-format (clang-format -i FILE mends them)"
    exit 1
fi
echo "format: every source keeps .clang-format"
