#!/usr/bin/env bash
# Builds the program and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (into build-test/) and runs the whole suite
# headless. Exits non-zero on any failure or sanitizer report.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh" --tests
build="$here/build-test"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DKR_SANITIZE=ON -DKR_BUILD_TESTS=ON >/dev/null
fi
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
