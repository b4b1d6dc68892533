#!/bin/sh
# The viewers against `less` and `most` showing the same documents, each
# program on an 80x25 pty of its own (TERM=xterm-256color, UTF-8) under
# measured_run (bench/measured_run.cpp), which takes the kernel's figures for
# the program alone. For indexview and manualview, with their text (through
# the document store's own decoder) for less and most; prints a table of
# figures and ratios for each:
#   - the first screen: from the fork to the last byte of the program's
#     first burst of output (the viewers open on their document menu), the
#     median of RUNS starts;
#   - the exit: from the q (on the page: the viewers get C first) to the end
#     of the process, reaped; the median of the same runs;
#   - the CPU of a whole run (start, first screen, quit), user and system
#     time, the median of the same runs;
#   - the peak memory at exit: the kernel's peak resident set of the process
#     up to its last instruction, the largest of the runs;
#   - bytes written per key: 100 each of Down, Up, PgDn, PgUp, Right and Left
#     (twice 50 one way and 50 back, so that every key moves), less with
#     -#1 to move one column per Right and Left as the viewers do;
#   - bytes per line moved by PgDn and PgUp: the programs' pages differ in
#     height. On 25 rows a viewer's page moves 22 lines (23 text rows between
#     its title and status rows, one kept), less's 24 (one prompt row), most's
#     23 (a status and a message row); each document is checked to be long
#     enough for 50 whole pages of each.
# The figures are taken from outside the programs, so they mean the same
# whichever way a program ends.
#
#   bench/compare_less.sh [BUILD_DIR] [RUNS]
#     BUILD_DIR  the build tree holding indexview, manualview and their .img (default: build)
#     RUNS       starts of each program (default: 25)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${2:-25}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PYTHONDONTWRITEBYTECODE=1

for need in less most python3 c++; do
  command -v "$need" >/dev/null || { echo "compare_less: $need is not installed (.ci/install-deps bench installs it)" >&2; exit 1; }
done
for program in indexview manualview; do
  [ -x "$build/$program" ] || { echo "compare_less: $build/$program is not built" >&2; exit 1; }
  [ -f "$build/$program.img" ] || { echo "compare_less: $build/$program.img is missing" >&2; exit 1; }
done

c++ -std=c++20 -O2 -static "$here/measured_run.cpp" -o "$work/measured_run"
c++ -std=c++20 -O2 -I"$source_dir" "$here/dump_document_text.cpp" \
  "$build/libdocstore.a" "$build/libplatform.a" -o "$work/dump_text"
for program in indexview manualview; do
  "$work/dump_text" "$build/$program.img" > "$work/$program.txt"
done
cp "$source_dir/app/program/HELP.DOC" "$work/"

PYTHONPATH="$here" python3 - "$work" "$runs" "$build" <<'PY'
import os, sys
import pty_bench
work, runs, build = sys.argv[1], int(sys.argv[2]), sys.argv[3]
measured_run = os.path.join(work, "measured_run")
KINDS = ("Down", "Up", "PgDn", "PgUp", "Right", "Left")

def measure(programs):
    # programs: name -> (argv, keys before the measured keys and the quit)
    columns = pty_bench.start_runs(measured_run, programs, work, runs)
    for name, (argv, before) in programs.items():
        columns[name].update(pty_bench.key_run(measured_run, argv, work, rounds=2, before=before))
    return columns

def ratio(a, b):
    return "%.2f" % (a / b) if b else "-"

# Lines one PgDn or PgUp moves on 25 rows (see the head of this script).
PAGE_LINES = {"viewer": 22, "less": 24, "most": 23}

for program in ("indexview", "manualview"):
    text = os.path.join(work, program + ".txt")
    columns = measure({program: ([os.path.join(build, program)], ["c"]),
                       "less": (["less", "-#1", text], []),
                       "most": (["most", text], [])})
    v, l, m = columns[program], columns["less"], columns["most"]
    print("%-26s %11s %11s %11s %8s %8s" % (program + ", 80x25", program, "less", "most", "/less", "/most"))
    rows = [("first screen (ms)", "first", "%11.3f"), ("exit (ms)", "exit", "%11.3f"),
            ("CPU of a whole run (ms)", "cpu", "%11.3f"), ("peak memory at exit (kB)", "peak", "%11d")]
    rows += [("bytes per " + kind, kind, "%11.1f") for kind in KINDS]
    with open(text) as document:
        lines = sum(1 for _ in document)
    if lines < 50 * max(PAGE_LINES.values()) + 25:
        sys.exit("compare_less: %s has %d lines, too few for 50 pages" % (text, lines))
    for kind in ("PgDn", "PgUp"):
        for figures, who in ((v, "viewer"), (l, "less"), (m, "most")):
            figures[kind + " per line"] = figures[kind] / PAGE_LINES[who]
        rows.append(("bytes per line, " + kind, kind + " per line", "%11.2f"))
    for label, key, form in rows:
        print(("%-26s " + form + " " + form + " " + form + " %8s %8s") %
              (label, v[key], l[key], m[key], ratio(v[key], l[key]), ratio(v[key], m[key])))
    print()
print("first screen, exit and CPU: medians of %d runs, the three programs in turn; peak memory: the largest of them; bytes: %d keys of each kind"
      % (runs, columns[program]["keys"]))
print("the viewers' first screen is their document menu; their exit is q on the page, after C")
PY
