#!/usr/bin/env bash
# Checks the formatting and the includes against the layer rules, builds the
# program and the tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (into build-test/) and runs the whole suite headless. Exits non-zero on bad
# formatting, a broken layer rule, any failure or sanitizer report.
# With CI=true, compiler warnings are errors.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh" --tests
"$here/tools/check-format.sh"
# The layer rules of docs/architecture.md, before anything is built.
python3 "$here/tools/check-layers.py"
# The desktop entry and the AppStream metainfo, as installed.
desktop-file-validate "$here/data/desktop/kestrune.desktop"
appstreamcli validate --no-net --strict "$here/data/desktop/com.pallwick.kestrune.metainfo.xml" >/dev/null
build="$here/build-test"
werror=OFF
if [ "${CI:-}" = true ]; then
    werror=ON
fi
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DKR_SANITIZE=ON -DKR_BUILD_TESTS=ON -DKR_WERROR=$werror >/dev/null
else
    cmake "$build" -DKR_WERROR=$werror >/dev/null
fi
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
