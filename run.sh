#!/usr/bin/env bash
# Builds Kestrune (Release, into build/) and starts it on the given folders.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh"
if [ ! -f "$here/build/build.ninja" ]; then
    cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$here/build"
exec "$here/build/bin/Kestrune" "$@"
