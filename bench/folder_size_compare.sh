#!/bin/sh
# A folder's size beside du on a warm tree, whole processes, alternating:
#   bench/folder_size_compare.sh BUILD_DIR [DIR] [ROUNDS]
# DIR defaults to a tree of 100 folders of 1,000 files of 1 to 1,000 bytes,
# made once under /tmp. Prints one line per round and the ratios' spread.
set -eu
build=$1
dir=${2:-${KR_BENCH_SIZE_DIR:-/tmp/kr-bench-sizes}}
rounds=${3:-11}
walk=$build/bin/folder_size
[ -x "$walk" ] || walk=$build/bench/folder_size
if [ ! -d "$dir" ]; then
    python3 - "$dir" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(100):
    sub = os.path.join(root, "dir-%03d" % d)
    os.makedirs(sub)
    for f in range(1000):
        with open(os.path.join(sub, "file-%04d.dat" % f), "wb") as out:
            out.write(b"x" * (1 + (d * 1000 + f) % 1000))
PY
fi
# Wall time and CPU time (user + system) of each whole process; on a busy
# machine the CPU times are the steadier comparison.
timed() { /usr/bin/time -f '%e %U %S' -o "$out" "$@" > /dev/null 2>&1; awk '{ printf "%d %d", $1 * 1000, ($2 + $3) * 1000 }' "$out"; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
du -s --apparent-size -B1 "$dir" > /dev/null # warm the cache
"$walk" "$dir" > /dev/null 2>&1
wall="" cpu=""
r=0
while [ $r -lt "$rounds" ]; do
    set -- $(timed du -s --apparent-size -B1 "$dir") $(timed "$walk" "$dir")
    w=$(awk -v a="$3" -v b="$1" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }')
    c=$(awk -v a="$4" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }')
    echo "round $r: du $1 ms ($2 ms cpu), folder_size $3 ms ($4 ms cpu), ratio $w ($c cpu)"
    wall="$wall $w" cpu="$cpu $c"
    r=$((r + 1))
done
summary() { echo "$2" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk -v what="$1" '{ v[NR] = $1 } END {
    printf "%s ratio min %s median %s max %s\n", what, v[1], v[int((NR + 1) / 2)], v[NR] }'; }
summary wall "$wall"
summary cpu "$cpu"
echo "sizes: du $(du -s --apparent-size -B1 "$dir" | cut -f1) (folders included), folder_size $("$walk" "$dir" 2>/dev/null)"
