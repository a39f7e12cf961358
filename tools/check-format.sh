#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format makes of it
# with the project's .clang-format. Fix with: clang-format -i <file>.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is missing (tools/setup.sh --tests installs it)." >&2
    exit 1
fi
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --style=file --dry-run -Werror
