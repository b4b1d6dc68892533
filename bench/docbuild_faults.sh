#!/bin/sh
# docbuild on a source with a great many faulty lines: how many lines it
# prints, how long it takes and its peak resident memory. The messages stop
# after the first hundred with a count of the rest, so memory stays flat as
# the number of faults grows.
#
#   bench/docbuild_faults.sh [BUILD_DIR] [LINES...]
#     BUILD_DIR  the build tree holding docbuild/docbuild (default: build)
#     LINES      faulty lines per run (default: 100000 1000000 3000000)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$(dirname "$here")/build}" && pwd)
[ $# -gt 0 ] && shift
tool=$build/docbuild/docbuild
[ -x "$tool" ] || { echo "docbuild_faults: $tool is not built" >&2; exit 1; }
command -v python3 >/dev/null || { echo "docbuild_faults: python3 is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%12s %14s %10s %14s\n' "faulty lines" "lines printed" "seconds" "peak RSS (KB)"
for lines in ${*:-100000 1000000 3000000}; do
  # Every line is a lone ~, the default page-break mark typed as a character.
  python3 -c "import sys; sys.stdout.write('---\n' + '~\n' * $lines)" > "$work/faults.txt"
  python3 - "$tool" "$work/faults.txt" "$work/said" "$lines" <<'PY'
import os, sys, time
tool, source, said, lines = sys.argv[1:5]
start = time.monotonic()
pid = os.fork()
if pid == 0:
    fd = os.open(said, os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
    os.dup2(fd, 1)
    os.dup2(fd, 2)
    os.execv(tool, [tool, source])
_, status, usage = os.wait4(pid, 0)
seconds = time.monotonic() - start
printed = open(said, "rb").read().count(b"\n")
print("%12s %14d %10.2f %14d" % (lines, printed, seconds, usage.ru_maxrss))
PY
done
