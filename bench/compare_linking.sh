#!/bin/sh
# What linking the viewer statically is worth against linking it dynamically
# (the price a program pays for loading iconv's converters, which only a
# dynamic glibc can): the time from start to the first full screen, the time
# of a whole start-and-quit run, and the peak resident memory, each the median
# of RUNS runs (the peak: VmHWM at the first screen) on an 80x25 pty, TERM=xterm-256color, LANG=C.UTF-8.
#
#   bench/compare_linking.sh STATIC_BUILD DYNAMIC_BUILD [PROGRAM] [RUNS]
#     STATIC_BUILD   a build tree made as usual (VIEWER_STATIC_PROGRAMS=ON)
#     DYNAMIC_BUILD  one made with -DVIEWER_STATIC_PROGRAMS=OFF
#     PROGRAM        indexview or manualview (default: indexview)
#     RUNS           runs of each (default: 30)
set -eu
static=$1
dynamic=$2
program=${3:-indexview}
runs=${4:-30}
for build in "$static" "$dynamic"; do
  [ -x "$build/$program" ] || { echo "compare_linking: $build/$program is not built" >&2; exit 1; }
done
python3 - "$static/$program" "$dynamic/$program" "$runs" <<'PY'
import fcntl, os, pty, select, statistics, struct, sys, termios, time

def run(path):
    """Start, wait for the first screen (the status row's last bytes), press q; (first screen s, start to quit without the pause s, peak KB)."""
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(path, [path], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    first = None
    quit_at = None
    while True:
        ready, _, _ = select.select([fd], [], [], 2.0)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        # The first screen ends when the program stops writing for a moment.
        if first is None:
            last = time.monotonic()
            r, _, _ = select.select([fd], [], [], 0.05)
            if not r:
                first = last - start
                with open(f"/proc/{pid}/status") as status_file:
                    peak = next(int(l.split()[1]) for l in status_file if l.startswith("VmHWM:"))
                quit_at = time.monotonic()
                os.write(fd, b"q")
    _, status, usage = os.wait4(pid, 0)
    # The pause that tells the first screen is done is left out.
    whole = first + (time.monotonic() - quit_at)
    os.close(fd)
    return first, whole, peak

static_path, dynamic_path, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
rows = {}
for name, path in (("static", static_path), ("dynamic", dynamic_path)):
    samples = [run(path) for _ in range(runs)]
    rows[name] = [statistics.median(s[i] for s in samples) for i in range(3)]
print(f"{'linking':10} {'first screen ms':>16} {'start-to-quit ms':>17} {'peak KB':>9}")
for name, (first, whole, peak) in rows.items():
    print(f"{name:10} {first*1000:16.2f} {whole*1000:17.2f} {peak:9.0f}")
s, d = rows["static"], rows["dynamic"]
print(f"{'dyn/static':10} {d[0]/s[0]:16.2f} {d[1]/s[1]:17.2f} {d[2]/s[2]:9.2f}")
PY
