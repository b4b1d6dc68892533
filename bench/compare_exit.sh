#!/bin/sh
# The cost of a whole run that starts, shows its first screen and quits: the
# viewer and `less` on the same document, each on an 80x25 pty of its own,
# many runs each. Prints the medians of the time from the quit key to the
# process's end, of the time to the first screen, and of the CPU time of
# the whole run (user + system, from the kernel's accounting of the child),
# with the ratio against less.
#
#   bench/compare_exit.sh [BUILD_DIR] [PROGRAM] [RUNS]
#     BUILD_DIR  the build tree holding the program and PROGRAM.img (default: build)
#     PROGRAM    indexview or manualview (default: indexview)
#     RUNS       runs of each program (default: 40)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:-$source_dir/build}" && pwd)
program=${2:-indexview}
runs=${3:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for need in less python3 c++; do
  command -v "$need" >/dev/null || { echo "compare_exit: $need is not installed" >&2; exit 1; }
done
[ -x "$build/$program" ] || { echo "compare_exit: $build/$program is not built" >&2; exit 1; }
[ -f "$build/$program.img" ] || { echo "compare_exit: $build/$program.img is missing" >&2; exit 1; }

# The document's text for less, through the document store's own decoder.
c++ -std=c++20 -O2 -I"$source_dir" "$here/dump_document_text.cpp" \
  "$build/libdocstore.a" "$build/libplatform.a" -o "$work/dump_text"
"$work/dump_text" "$build/$program.img" > "$work/document.txt"

cat > "$work/drive.py" <<'PY'
import os, pty, select, statistics, struct, sys, termios, fcntl, time
runs, viewer, document = int(sys.argv[1]), sys.argv[2], sys.argv[3]
env = dict(os.environ, TERM="xterm-256color", LESSCHARSET="utf-8")

def one_run(argv):
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.execvpe(argv[0], argv, env)
    # The first screen: the end of the first burst of output (then 0.2 s quiet).
    last = None
    while True:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if not ready:
            if last is not None:
                break
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            data = b""
        if not data:
            break
        last = time.monotonic()
    first = last - start
    quit_at = time.monotonic()
    os.write(fd, b"q")
    while True:
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
    _, status, usage = os.wait4(pid, 0)
    ended = time.monotonic()
    os.close(fd)
    return {"exit": ended - quit_at, "first": first, "cpu": usage.ru_utime + usage.ru_stime,
            "status": os.waitstatus_to_exitcode(status)}

def measure(argv):
    one_run(argv)  # warm the page cache
    results = [one_run(argv) for _ in range(runs)]
    codes = {r["status"] for r in results}
    return {key: statistics.median(r[key] for r in results) for key in ("exit", "first", "cpu")}, codes

v, vcodes = measure([viewer])
l, lcodes = measure(["less", document])

def ratio(a, b):
    return "%.2f" % (a / b) if b else "-"

name = os.path.basename(viewer)
print("%-34s %10s %10s %8s" % ("80x25 pty, median of %d runs" % runs, name, "less", "ratio"))
for label, key in (("quit key to process end (ms)", "exit"), ("first screen (ms)", "first"),
                   ("CPU of start, screen, quit (ms)", "cpu")):
    print("%-34s %10.3f %10.3f %8s" % (label, v[key] * 1000, l[key] * 1000, ratio(v[key], l[key])))
print("exit codes: %s %s, less %s" % (name, sorted(vcodes), sorted(lcodes)))
print()
print("goals: quit no slower than less; CPU of the whole run no more than less's")
PY
python3 "$work/drive.py" "$runs" "$build/$program" "$work/document.txt"
