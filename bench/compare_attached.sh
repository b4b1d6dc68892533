#!/bin/sh
# The generic viewer with a document attached (docbuild --attach-to) against
# a viewer with the same document built in: the first screen (median of RUNS
# starts), the exit, the CPU of a whole run and the peak memory at exit, each
# program on an 80x25 pty of its own. For the index, the manual and the
# largest document the builder makes (16800 lines, both chunks full). And
# the builder's peak memory while it attaches.
#
#   bench/compare_attached.sh [BUILD_DIR] [RUNS] [stripped]
#     BUILD_DIR  the build tree (default: build); largestview is built in it
#     RUNS       starts of each program (default: 25)
#     stripped   measure stripped copies of the programs, as cmake --install gives them
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${2:-25}
strip_them=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for need in python3 c++ cmake; do
  command -v "$need" >/dev/null || { echo "compare_attached: $need is not installed" >&2; exit 1; }
done
cmake --build "$build" --target indexview manualview docview docbuild largestview >/dev/null
export PYTHONDONTWRITEBYTECODE=1
c++ -std=c++20 -O2 -static "$here/measured_run.cpp" -o "$work/measured_run"
for program in docview indexview manualview largestview; do
  cp "$build/$program" "$work/$program"
  [ "$strip_them" != stripped ] || strip "$work/$program"
done
for document in indexview manualview; do
  "$build/docbuild/docbuild" "$source_dir/documents/$document.txt" --attach-to "$work/docview" \
    -o "$work/${document}_attached" >/dev/null
done
"$build/docbuild/docbuild" "$build/bench/largest.txt" --attach-to "$work/docview" \
  -o "$work/largestview_attached" >/dev/null
# The builder's own peak memory while it attaches the largest document: it
# copies the program in pieces, so the peak stays near the image's, far
# below the program's size.
"$work/measured_run" "$work/attach.report" "$build/docbuild/docbuild" "$build/bench/largest.txt" \
  --attach-to "$work/docview" -o "$work/largestview_again" >/dev/null
echo "docbuild --attach-to, the largest document: peak $(sed -n 's/^peak //p' "$work/attach.report") kB;" \
  "docview $(( $(wc -c < "$work/docview") / 1024 )) kB, the image $(( $(wc -c < "$work/largestview_attached") / 1024 - $(wc -c < "$work/docview") / 1024 )) kB"
cp "$source_dir/app/program/HELP.DOC" "$work/"

PYTHONPATH="$here" python3 - "$work" "$runs" <<'PY'
import os, sys
import pty_bench
work, runs = sys.argv[1], int(sys.argv[2])
measured_run = os.path.join(work, "measured_run")
print("%-12s %-9s %10s %10s %10s %10s %10s" % ("document", "viewer", "file (kB)", "first ms", "exit ms",
                                               "cpu ms", "peak kB"))
for document in ("indexview", "manualview", "largestview"):
    paths = {"built-in": os.path.join(work, document), "attached": os.path.join(work, document + "_attached")}
    rows = pty_bench.start_runs(measured_run, {kind: ([path], []) for kind, path in paths.items()}, work, runs)
    for kind, path in paths.items():
        r = rows[kind]
        print("%-12s %-9s %10d %10.3f %10.3f %10.3f %10d" % (document, kind, os.path.getsize(path) // 1024,
                                                            r["first"], r["exit"], r["cpu"], r["peak"]))
    b, a = rows["built-in"], rows["attached"]
    print("%-12s %-9s %10s %10.2f %10.2f %10.2f %10.2f" % (document, "ratio", "", a["first"] / b["first"],
                                                          a["exit"] / b["exit"], a["cpu"] / b["cpu"],
                                                          a["peak"] / b["peak"]))
print()
print("first: from the fork to the last byte of the first screen; exit: from q to the end of the process;")
print("cpu: user and system time of the whole run; peak: the kernel's peak resident memory at exit.")
print("medians of %d runs, the two programs in turn; the peak the largest; goal: attached within 1.2x of built-in" % runs)
PY
