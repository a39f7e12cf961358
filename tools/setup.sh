#!/usr/bin/env bash
# Installs the Debian packages Kestrune needs to build, test and run, and
# only those that are missing. Used by run.sh and test.sh.
set -euo pipefail

# qt6-base-dev holds Qt D-Bus as well (QtDBus, and its tools in -dev-tools).
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libglib2.0-dev libxcb1-dev)
run_packages=(fonts-noto-cjk adwaita-icon-theme hicolor-icon-theme)
# The drive tests mount small images in mount namespaces of their own.
test_packages=(xvfb xauth xdotool fonts-dejavu-core clang-format python3 util-linux mount e2fsprogs
    desktop-file-utils appstream dpkg-dev dbus-daemon libglib2.0-bin)

wanted=("${build_packages[@]}" "${run_packages[@]}")
if [ "${1:-}" = "--tests" ]; then
    wanted+=("${test_packages[@]}")
fi

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "Missing packages (${missing[*]}) and no root rights to install them." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
