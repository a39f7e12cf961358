#!/usr/bin/env bash
# The install rules and the Debian package, from a configured build folder.
#   check_install.sh tree BUILD     DESTDIR install: the tree, the desktop entry
#                                   and metainfo as installed
#   check_install.sh package BUILD  cpack -G DEB, dpkg into a throw-away root,
#                                   then the installed program started offscreen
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
package)
    # Only a system without dpkg cannot build and install the package.
    if ! command -v dpkg >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
        echo "SKIP: dpkg or dpkg-shlibdeps (dpkg-dev) is missing"
        exit 77
    fi
    # Gzip keeps the test quick; the package's content is the same.
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" \
        -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >/dev/null)
    deb=$(ls "$work"/out/kestrune_*.deb)
    echo "--- $(basename "$deb")"
    dpkg-deb --field "$deb" Package Version Architecture Depends Recommends Suggests
    depends=$(dpkg-deb --field "$deb" Depends)
    for p in fonts-noto-cjk adwaita-icon-theme hicolor-icon-theme libqt6widgets6 libglib2.0-0; do
        grep -q "$p" <<<"$depends" || fail "Depends lacks $p: $depends"
    done
    dpkg-deb --field "$deb" Recommends | grep -q gvfs || fail "gvfs is not recommended"

    # A dpkg database of its own: the throw-away root knows no other package.
    root="$work/root"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    # The maintainer scripts run outside the root (it has no shell); the
    # ldconfig they call is a stand-in, so the host's cache stays untouched.
    mkdir "$work/stub"
    printf '#!/bin/sh\nexit 0\n' >"$work/stub/ldconfig"
    chmod +x "$work/stub/ldconfig"
    PATH="$work/stub:$PATH" dpkg --root="$root" --force-not-root --force-depends \
        --force-script-chrootless --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 \
        || { cat "$work/dpkg.log" >&2; fail "dpkg could not install the package"; }
    dpkg --root="$root" -s kestrune | grep -q "^Status: install ok installed" \
        || fail "dpkg does not list kestrune as installed"
    check_tree "$root"

    # The installed program, started offscreen by a user who cannot write the
    # program folder: root writes anywhere, so root runs it as nobody.
    home="$work/home"
    mkdir -p "$home" "$work/run" "$work/folder"
    as_user=()
    user=$(id -un)
    if [ "$(id -u)" -eq 0 ]; then
        user=nobody
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chmod 755 "$work"
        chown -R nobody:nogroup "$home" "$work/run"
    else
        chmod -R a-w "$root/usr/lib/kestrune"
    fi
    chmod 700 "$work/run"
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen \
        QT_LOGGING_RULES="kr.frame.openfolder=true" \
        ASAN_OPTIONS=detect_leaks=0 "${as_user[@]}" \
        "$root/usr/bin/Kestrune" "$work/folder" >"$work/out.log" 2>&1 &
    pid=$!
    settings="$home/.config/Kestrune/$user"
    for _ in $(seq 1 300); do
        grep -q "opened=1" "$work/out.log" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -q "open-folder $work/folder .*opened=1" "$work/out.log" || {
        cat "$work/out.log" >&2
        fail "the installed program did not open the folder"
    }
    # The settings saved at close land in the fallback too.
    touch "$work/opened"
    kill -TERM "$pid"
    code=0
    wait "$pid" || code=$?
    [ "$code" -eq 0 ] || { cat "$work/out.log" >&2; fail "the installed program exited with $code"; }
    echo "--- settings of the installed program"
    (cd "$home" && find .config -type f | sort)
    [ -f "$settings/Kestrune.ini" ] || fail "no settings in $settings"
    echo "--- saved at close"
    (cd "$home" && find . -type f -newer "$work/opened" | sort)
    [ "$settings/KRView.ini" -nt "$work/opened" ] || fail "the plug-in's settings were not saved"
    if find "$root/usr/lib/kestrune" -mindepth 1 -type d | grep -q .; then
        fail "the program wrote into its program folder"
    fi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "OK"
