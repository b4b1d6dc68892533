#!/bin/sh
# The viewers against `less` and `most` showing the same documents: the
# shipped indexview and manualview, and a generated document of 16800 lines
# shaped like real text (bench/real_text_document.h: paragraphs, blank lines,
# repeated rules, some long lines), attached to docview. less and most get
# each document's text through the document store's own decoder. Every
# program runs on a pty of its own (TERM=xterm-256color, UTF-8).
#
# Per key, at 80x25 and at 80x50, the three programs driven at once, a key to
# each in turn and in a rotating order, so that a change in the machine's load
# falls on all of them alike and none always follows the same one
# (bench/key_costs.py):
#   - bytes: what the program writes for the key, the mean;
#   - CPU: the kernel's run time of the process over the key, from
#     /proc/PID/schedstat, the median (and for sideways keys the 90th
#     percentile), in microseconds;
#   - last byte: from writing the key to the last byte the program writes
#     for it, the median, in milliseconds.
# The keys: Down and Up, PgDn and PgUp, Right and Left (KEYS of each, one
# way then back, less with -#1 to move one column as the viewers do), End and
# Home in turn (most's B and T), a find hit (the viewers' R, less's and most's n, after a
# first find of the same word), and the viewers' + and - (sections; less and
# most have none, so their figures are set beside less's PgDn).
#
# At 80x25, as before: the first screen (fork to the last byte of the first
# burst), the exit (q to the end of the process), the CPU of a whole run and
# the peak memory at exit, through measured_run (bench/measured_run.cpp),
# medians of RUNS starts (the peak the largest).
#
#   bench/compare_less.sh [BUILD_DIR] [RUNS] [KEYS]
#     BUILD_DIR  the build tree holding indexview, manualview, docview, docbuild (default: build)
#     RUNS       starts of each program (default: 15)
#     KEYS       presses of each key kind (default: 30)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${2:-15}
keys=${3:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PYTHONDONTWRITEBYTECODE=1

for need in less most python3 c++; do
  command -v "$need" >/dev/null || { echo "compare_less: $need is not installed (.ci/install-deps bench installs it)" >&2; exit 1; }
done
for program in indexview manualview docview docbuild/docbuild; do
  [ -x "$build/$program" ] || { echo "compare_less: $build/$program is not built" >&2; exit 1; }
done
for program in indexview manualview; do
  [ -f "$build/$program.img" ] || { echo "compare_less: $build/$program.img is missing" >&2; exit 1; }
done

c++ -std=c++20 -O2 -static "$here/measured_run.cpp" -o "$work/measured_run"
c++ -std=c++20 -O2 -I"$source_dir" "$here/dump_document_text.cpp" \
  "$build/libdocstore.a" "$build/libplatform.a" -o "$work/dump_text"
c++ -std=c++20 -O2 -I"$source_dir" "$here/real_text_source.cpp" -o "$work/real_text_source"
"$work/real_text_source" > "$work/realtext.src"
"$build/docbuild/docbuild" "$work/realtext.src" --image "$work/realtext.img" \
  --attach-to "$build/docview" -o "$work/realtext" >/dev/null
for program in indexview manualview; do
  "$work/dump_text" "$build/$program.img" > "$work/$program.txt"
done
"$work/dump_text" "$work/realtext.img" > "$work/realtext.txt"
cp "$source_dir/app/program/HELP.DOC" "$work/"

PYTHONPATH="$here" python3 - "$work" "$runs" "$build" "$keys" <<'PY'
import os, sys
import key_costs, pty_bench
work, runs, build, keys = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
measured_run = os.path.join(work, "measured_run")

# document: (viewer program, keys that bring it to the first page, word to find, sections)
DOCUMENTS = {
    "indexview": (os.path.join(build, "indexview"), [b"c"], b"modem", 8),
    "manualview": (os.path.join(build, "manualview"), [b"c"], b"printer", 21),
    "16,800 lines": (os.path.join(work, "realtext"), [], b"quartz", 56),
}
TEXTS = {"indexview": "indexview.txt", "manualview": "manualview.txt", "16,800 lines": "realtext.txt"}

def ratio(a, b):
    return "%.2f" % (a / b) if b else "-"

def plan(word, sections):
    there_and_back = lambda a, b: [(a, a)] * keys + [(b, b)] * keys
    steps = [({}, {n: there_and_back("Down", "Up") for n in ("viewer", "less", "most")}),
             ({}, {n: there_and_back("PgDn", "PgUp") for n in ("viewer", "less", "most")}),
             ({}, {n: there_and_back("Right", "Left") for n in ("viewer", "less", "most")}),
             ({}, {n: [("End", "End"), ("Home", "Home")] * keys for n in ("viewer", "less")} |
              {"most": [("End", b"B"), ("Home", b"T")] * keys})]
    # A find hit: the first find unmeasured, then the repeats.
    hits = min(keys, 20)
    steps.append(({"viewer": ["Home", b"f", word, b"\r", b"g"], "less": [b"g", b"/" + word + b"\r"],
                   "most": [b"T", b"/" + word + b"\r"]},
                  {"viewer": [("find hit", b"r")] * hits, "less": [("find hit", b"n")] * hits,
                   "most": [("find hit", b"n")] * hits}))
    step = max(1, min(10, sections // 2))
    steps.append(({"viewer": ["Home"]},
                  {"viewer": ([("+", b"+")] * step + [("-", b"-")] * step) * max(1, keys // step)}))
    return steps

KINDS = ("Down", "Up", "PgDn", "PgUp", "Right", "Left", "End", "Home", "find hit", "+", "-")
pages = {}
for rows in (25, 50):
    for document, (viewer, before, word, sections) in DOCUMENTS.items():
        text = os.path.join(work, TEXTS[document])
        programs = {"viewer": ([viewer], before, [b"q"]), "less": (["less", "-#1", text], [], [b"q"]),
                    "most": (["most", text], [], [b"q"])}
        r = key_costs.measure(programs, plan(word, sections), work, rows)
        v, l, m = r["viewer"], r["less"], r["most"]
        pages[(document, rows)] = v["PgDn"]["cpu"], l["PgDn"]["cpu"]
        print("%s, 80x%d" % (document, rows))
        print("%-9s | %8s %8s %8s | %8s %8s %8s %6s %7s | %7s %7s %7s %6s" % (
            "key", "bytes", "less", "most", "CPU us", "less", "most", "/less", "p90", "last ms", "less",
            "most", "/less"))
        for kind in KINDS:
            peer = kind if kind in l else "PgDn"  # less and most have no sections
            mark = "" if kind in l else "*"
            print("%-9s | %8.1f %8.1f %8.1f | %8.0f %8.0f %8.0f %6s %7.0f | %7.2f %7.2f %7.2f %6s%s" % (
                kind, v[kind]["bytes"], l[peer]["bytes"], m[peer]["bytes"], v[kind]["cpu"], l[peer]["cpu"],
                m[peer]["cpu"], ratio(v[kind]["cpu"], l[peer]["cpu"]), v[kind]["cpu90"], v[kind]["last"],
                l[peer]["last"], m[peer]["last"], ratio(v[kind]["last"], l[peer]["last"]), mark))
        still = [p + ":" + k for p, figures in r.items() for k, f in figures.items() if f["moved"] < 0.9]
        if still:
            print("  keys that often wrote nothing: " + ", ".join(still))
        print()
print("a 50-row page move against a 25-row one (PgDn CPU, medians):")
for document in DOCUMENTS:
    (v25, l25), (v50, l50) = pages[(document, 25)], pages[(document, 50)]
    print("  %-13s viewer %.2f   less %.2f" % (document, v50 / v25 if v25 else 0, l50 / l25 if l25 else 0))
print("bytes: mean per key; CPU: median per key, p90 the viewer's 90th percentile; last: median key to last byte")
print("%d presses of each kind (find hits: %d); * less and most have no sections: their PgDn" % (keys, min(keys, 20)))
print()

# Start, exit, whole run and memory at 80x25, as the programs are started.
for document, (viewer, before, _, _) in DOCUMENTS.items():
    text = os.path.join(work, TEXTS[document])
    columns = pty_bench.start_runs(measured_run, {"viewer": ([viewer], [k.decode() for k in before]),
                                                  "less": (["less", "-#1", text], []),
                                                  "most": (["most", text], [])}, work, runs)
    v, l, m = columns["viewer"], columns["less"], columns["most"]
    print("%-26s %11s %11s %11s %8s %8s" % (document + ", 80x25", "viewer", "less", "most", "/less", "/most"))
    for label, key, form in (("first screen (ms)", "first", "%11.3f"), ("exit (ms)", "exit", "%11.3f"),
                             ("CPU of a whole run (ms)", "cpu", "%11.3f"),
                             ("peak memory at exit (kB)", "peak", "%11d")):
        print(("%-26s " + form + " " + form + " " + form + " %8s %8s") %
              (label, v[key], l[key], m[key], ratio(v[key], l[key]), ratio(v[key], m[key])))
    print()
print("first screen, exit and CPU: medians of %d runs, the three programs in turn; peak memory: the largest" % runs)
print("the shipped viewers' first screen is their document menu; their exit is q on the page, after C")
PY
