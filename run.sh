#!/usr/bin/env bash
# Builds Kestrune (Release, into build/) and starts it on the given folders.
# With --install [PREFIX] (default /usr/local) it installs the build instead.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh"
if [ ! -f "$here/build/build.ninja" ]; then
    cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$here/build"
if [ "${1:-}" = "--install" ]; then
    prefix="${2:-/usr/local}"
    existing="$prefix"
    while [ ! -e "$existing" ]; do existing="$(dirname "$existing")"; done
    as_root=()
    if [ ! -w "$existing" ]; then
        as_root=(sudo)
    fi
    "${as_root[@]}" cmake --install "$here/build" --prefix "$prefix"
    # Menus and icon caches pick the new entry up at once where the tools exist.
    if command -v update-desktop-database >/dev/null 2>&1; then
        "${as_root[@]}" update-desktop-database -q "$prefix/share/applications" || true
    fi
    if command -v gtk-update-icon-cache >/dev/null 2>&1; then
        "${as_root[@]}" gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
    fi
    exit 0
fi
exec "$here/build/bin/Kestrune" "$@"
