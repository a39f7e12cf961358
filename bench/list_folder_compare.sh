#!/bin/sh
# One run of the file-list comparison on a warm folder: the readdir floor,
# the file list, QFileSystemModel and a refresh after 1,000 changes.
#   bench/list_folder_compare.sh BUILD_DIR [DIR] [ROUNDS]
# DIR defaults to a folder of 100,000 empty files made once under /tmp.
set -eu
build=$1
dir=${2:-${KR_BENCH_DIR:-/tmp/kr-bench-100k}}
rounds=${3:-5}
bin=$build/bin
if [ ! -d "$dir" ]; then
    mkdir -p "$dir"
    i=0
    while [ $i -lt 100000 ]; do
        : > "$dir/file-$i.txt"
        i=$((i + 1))
    done
fi
"$bin/readdir_floor" "$dir" > /dev/null 2>&1 # warm the cache
r=0
while [ $r -lt "$rounds" ]; do
    "$bin/readdir_floor" "$dir" 2>&1 > /dev/null
    "$bin/list_folder" "$dir" 2>&1 > /dev/null | grep -v '^QStandardPaths\|propagateSizeHints'
    r=$((r + 1))
done
"$bin/list_folder" --qfsm "$dir" 2>&1 > /dev/null | grep -v '^QStandardPaths\|propagateSizeHints'
"$bin/list_folder" --refresh "$dir" 2>&1 > /dev/null | grep -v '^QStandardPaths\|propagateSizeHints'
