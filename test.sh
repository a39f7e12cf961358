#!/usr/bin/env bash
# Builds the program and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (into build-test/) and runs the whole suite
# headless, after checking the includes against the layer rules. Exits
# non-zero on a broken layer rule, any failure or sanitizer report.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh" --tests
# The layer rules of docs/architecture.md, before anything is built.
python3 "$here/tools/check-layers.py"
build="$here/build-test"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DKR_SANITIZE=ON -DKR_BUILD_TESTS=ON >/dev/null
fi
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
