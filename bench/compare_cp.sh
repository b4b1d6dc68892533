#!/bin/sh
# Send to file and printing to a file destination against cp of a file of
# the same size, measured in the same run on the same disk.
#
#   bench/compare_cp.sh [BUILD_DIR] [DIR]     (defaults: build, /tmp)
#
# Prints the time per command and bytes per second of each, and how many
# times slower than cp they are (the goal: within 5 times).
set -eu
build=${1:-build}
dir=${2:-/tmp}
bench="$build/bench/bench_output"
[ -x "$bench" ] || { echo "no $bench: build the tree first" >&2; exit 1; }
work=$(mktemp -d "$dir/compare-cp.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The viewer's figures: milliseconds per command and the bytes written.
BENCH_OUTPUT_DIR="$work" "$bench" --benchmark_format=json --benchmark_min_time=1 >"$work/bench.json" 2>"$work/bench.err" || { cat "$work/bench.err" >&2; exit 1; }
figure() {  # benchmark name, field
  awk -v name="\"$1\"" -v field="\"$2\"" '
    $1 == "\"name\":" && $2 == name "," { inside = 1 }
    inside && $1 == field ":" { gsub(",", "", $2); print $2; exit }' "$work/bench.json"
}
send_ms=$(figure SendToFile real_time)
send_bytes=$(figure SendToFile file_bytes)
print_ms=$(figure PrintToFileDestination real_time)
print_bytes=$(figure PrintToFileDestination run_bytes)

# cp of a file of the same size, 200 times; the median run counts.
head -c "${send_bytes%.*}" /dev/urandom >"$work/source"
runs=200
i=0
while [ $i -lt $runs ]; do
  start=$(date +%s%N)
  cp "$work/source" "$work/copy"
  end=$(date +%s%N)
  echo $((end - start)) >>"$work/cp_ns"
  i=$((i + 1))
done
cp_ms=$(sort -n "$work/cp_ns" | awk -v n=$runs 'NR == int(n / 2) { printf "%.3f", $1 / 1e6 }')

awk -v s="$send_ms" -v sb="$send_bytes" -v p="$print_ms" -v pb="$print_bytes" -v c="$cp_ms" -v n="$runs" 'BEGIN {
  printf "send to file:          %8.3f ms  %7.1f MB/s  %6.2f x cp  (%d bytes)\n", s, sb / s / 1e3, s / c, sb
  printf "print to a file:       %8.3f ms  %7.1f MB/s  %6.2f x cp  (%d bytes)\n", p, pb / p / 1e3, p / c, pb
  printf "cp of the same size:   %8.3f ms  %7.1f MB/s  (median of %d runs)\n", c, sb / c / 1e3, n
}'
