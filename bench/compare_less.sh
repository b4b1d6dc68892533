#!/bin/sh
# Side by side in one run: the viewer and `less` showing the same document in
# the same 80x25 tmux terminal. Each program runs under a small pty recorder
# that passes everything through to tmux and counts the bytes the program
# writes. Prints bytes per Down, Up and PgDn, the time to the first full
# screen, and resident memory, with the ratio against less.
#
#   bench/compare_less.sh [BUILD_DIR] [PROGRAM]
#     BUILD_DIR  the build tree holding indexview and indexview.img (default: build)
#     PROGRAM    indexview or manualview (default: indexview)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:-$source_dir/build}" && pwd)
program=${2:-indexview}
work=$(mktemp -d)
trap 'tmux -L "compare-less-$$" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

for need in tmux less python3 c++; do
  command -v "$need" >/dev/null || { echo "compare_less: $need is not installed" >&2; exit 1; }
done
[ -x "$build/$program" ] || { echo "compare_less: $build/$program is not built" >&2; exit 1; }
[ -f "$build/$program.img" ] || { echo "compare_less: $build/$program.img is missing" >&2; exit 1; }

# The document's text for less, through the document store's own decoder.
c++ -std=c++20 -O2 -I"$source_dir" "$here/dump_document_text.cpp" \
  "$build/libdocstore.a" "$build/libplatform.a" -o "$work/dump_text"
"$work/dump_text" "$build/$program.img" > "$work/document.txt"

cat > "$work/recorder.py" <<'PY'
# Runs a program on a pty of the terminal's size, passes bytes both ways and
# logs "seconds bytes" for every chunk the program writes.
import os, pty, select, sys, time, fcntl, termios, struct, tty
log_path, pid_path = sys.argv[1], sys.argv[2]
argv = sys.argv[3:]
start = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    os.execvp(argv[0], argv)
with open(pid_path, "w") as f:
    f.write(str(pid))
size = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
fcntl.ioctl(fd, termios.TIOCSWINSZ, size)
tty.setraw(0)
log = open(log_path, "w", buffering=1)
while True:
    ready, _, _ = select.select([fd, 0], [], [])
    if fd in ready:
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        log.write("%.6f %d\n" % (time.monotonic() - start, len(data)))
        os.write(1, data)
    if 0 in ready:
        data = os.read(0, 1024)
        if data:
            os.write(fd, data)
os.waitpid(pid, 0)
log.write("end\n")
PY

cat > "$work/drive.py" <<'PY'
import os, subprocess, sys, time
work, socket = sys.argv[1], sys.argv[2]
programs = {"viewer": sys.argv[3:4], "less": ["less", os.path.join(work, "document.txt")]}

def tmux(*args):
    return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", *args],
                          capture_output=True, text=True).stdout

def chunks(log):
    out = []
    try:
        for line in open(log):
            parts = line.split()
            if len(parts) == 2:
                out.append((float(parts[0]), int(parts[1])))
    except FileNotFoundError:
        pass
    return out

def settle(log, quiet=0.25, limit=5.0):
    # Waits until the program has written something and then been quiet.
    end = time.monotonic() + limit
    last_count, last_change = -1, time.monotonic()
    while time.monotonic() < end:
        c = chunks(log)
        if len(c) != last_count:
            last_count, last_change = len(c), time.monotonic()
        elif c and time.monotonic() - last_change >= quiet:
            return c
        time.sleep(0.02)
    return chunks(log)

def memory(pid):
    figures = {}
    for line in open("/proc/%d/status" % pid):
        key = line.split(":")[0]
        if key in ("VmHWM", "VmRSS"):
            figures[key] = int(line.split()[1])
    return figures

def measure(name, argv):
    log, pidfile = os.path.join(work, name + ".log"), os.path.join(work, name + ".pid")
    command = "cd %s && exec python3 %s %s %s %s" % (work, os.path.join(work, "recorder.py"), log, pidfile,
                                                   " ".join("'%s'" % a for a in argv))
    tmux("new-session", "-d", "-s", name, "-x", "80", "-y", "25", "TERM=xterm-256color LESSCHARSET=utf-8 " + command)
    c = settle(log, quiet=0.5)
    first = c[-1][0] if c else float("nan")
    pid = int(open(pidfile).read())
    result = {"first": first, "mem": memory(pid)}
    if name == "viewer":
        # A document with a menu starts on it: C goes to the first page.
        tmux("send-keys", "-t", name, "c")
        settle(log, quiet=0.25)
    for key, label, count in (("Down", "down", 20), ("Up", "up", 20), ("NPage", "pgdn", 10)):
        sizes = []
        for _ in range(count):
            before = sum(b for _, b in chunks(log))
            tmux("send-keys", "-t", name, key)
            after = sum(b for _, b in settle(log, quiet=0.15, limit=2.0))
            sizes.append(after - before)
        result[label] = sum(sizes) / len(sizes)
    result["mem"] = memory(pid)
    tmux("send-keys", "-t", name, "q")
    time.sleep(0.3)
    tmux("kill-session", "-t", name)
    return result

viewer = measure("viewer", programs["viewer"])
less = measure("less", programs["less"])

def ratio(a, b):
    return "%.2f" % (a / b) if b else "-"

print("%-28s %12s %12s %8s" % ("80x25 tmux", os.path.basename(sys.argv[3]), "less", "ratio"))
for label, key, unit in (("bytes per Down", "down", ""), ("bytes per Up", "up", ""), ("bytes per PgDn", "pgdn", "")):
    print("%-28s %12.1f %12.1f %8s" % (label, viewer[key], less[key], ratio(viewer[key], less[key])))
print("%-28s %12.2f %12.2f %8s" % ("first full screen (ms)", viewer["first"] * 1000, less["first"] * 1000,
                                   ratio(viewer["first"], less["first"])))
for key in ("VmHWM", "VmRSS"):
    v, l = viewer["mem"].get(key, 0), less["mem"].get(key, 0)
    print("%-28s %12d %12d %8s" % (key + " (kB)", v, l, ratio(v, l)))
print()
print("goals: Down and Up < 60 bytes, PgDn <= less, first screen < 5 ms, memory < 2 MB (2048 kB)")
print("first full screen: from the start of the program to the last byte of its first burst of output")
PY

python3 "$work/drive.py" "$work" "compare-less-$$" "$build/$program"
