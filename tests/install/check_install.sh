#!/usr/bin/env bash
# The install rules, from a configured build folder.
#   check_install.sh tree BUILD     DESTDIR install: the tree, the desktop entry
#                                   and metainfo as installed
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kr-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected=(
    usr/bin/Kestrune
    usr/lib/kestrune/Kestrune
    usr/lib/kestrune/KRView.krpi
    usr/lib/kestrune/Kestrune.ini
    usr/share/applications/kestrune.desktop
    usr/share/metainfo/com.pallwick.kestrune.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/kestrune.svg
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/kestrune.png")
done

check_tree() {
    local root=$1
    echo "--- find $root"
    (cd "$root" && find . -mindepth 1 \( -type f -o -type l \) | sort)
    for f in "${expected[@]}"; do
        [ -e "$root/$f" ] || fail "$f is not installed"
    done
    [ -L "$root/usr/bin/Kestrune" ] || fail "usr/bin/Kestrune is not a link into the program folder"
    [ "$(readlink -f "$root/usr/bin/Kestrune")" = "$(readlink -f "$root/usr/lib/kestrune/Kestrune")" ] \
        || fail "usr/bin/Kestrune does not lead to usr/lib/kestrune/Kestrune"
    [ -x "$root/usr/lib/kestrune/Kestrune" ] || fail "the program is not executable"
    # Nothing of the build tree's settings folder may travel along.
    if find "$root/usr/lib/kestrune" -mindepth 1 -type d | grep -q .; then
        fail "the program folder holds folders"
    fi
}

case $mode in
tree)
    DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
    check_tree "$work/root"
    desktop-file-validate "$work/root/usr/share/applications/kestrune.desktop"
    appstreamcli validate-tree --no-net "$work/root"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    for size in 16 256; do
        png="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/kestrune.png"
        [ "$(od --endian=big -An -tu4 -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] \
            || fail "the $size pixel icon is not $size pixels square"
    done
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "OK"
