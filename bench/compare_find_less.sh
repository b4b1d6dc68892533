#!/bin/sh
# Side by side in one run: a find that misses over the whole of the largest
# document the builder makes (16800 lines, both chunks full), in the viewer
# and in `less` over the same text, in the same 80x25 tmux terminal. Each
# program runs under a small pty recorder that passes everything through to
# tmux and logs when each key reaches the program and when the program
# writes. The figure is the time from the key that starts the search (G at
# the viewer's question, Enter after less's /zebra, the viewer's R, less's n)
# to the end of the output that shows the miss message.
#
#   bench/compare_find_less.sh [BUILD_DIR] [RUNS]
#     BUILD_DIR  the build tree holding docview and docbuild (default: build)
#     RUNS       searches of each kind per program (default: 5)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
trap 'tmux -L "compare-find-$$" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

for need in tmux less python3 c++; do
  command -v "$need" >/dev/null || { echo "compare_find_less: $need is not installed" >&2; exit 1; }
done
for file in docview docbuild/docbuild libdocstore.a libplatform.a; do
  [ -e "$build/$file" ] || { echo "compare_find_less: $build/$file is not built" >&2; exit 1; }
done

# The largest document, attached to the generic viewer; its text for less.
c++ -std=c++20 -O2 -I"$source_dir" "$here/largest_source.cpp" -o "$work/largest_source"
"$work/largest_source" > "$work/largest.txt"
"$build/docbuild/docbuild" "$work/largest.txt" --image "$work/largest.img" \
  --attach-to "$build/docview" -o "$work/largestview" --stats
c++ -std=c++20 -O2 -I"$source_dir" "$here/dump_document_text.cpp" \
  "$build/libdocstore.a" "$build/libplatform.a" -o "$work/dump_text"
"$work/dump_text" "$work/largest.img" > "$work/document.txt"

cat > "$work/recorder.py" <<'PY'
# Runs a program on a pty of the terminal's size, passes bytes both ways and
# logs "i seconds bytes" for every chunk of keys passed to the program and
# "o seconds bytes" for every chunk it writes.
import os, pty, select, sys, time, fcntl, termios, tty
log_path, pid_path = sys.argv[1], sys.argv[2]
argv = sys.argv[3:]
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
        log.write("o %.6f %d\n" % (time.monotonic(), len(data)))
        os.write(1, data)
    if 0 in ready:
        data = os.read(0, 1024)
        if data:
            os.write(fd, data)
            log.write("i %.6f %d\n" % (time.monotonic(), len(data)))
os.waitpid(pid, 0)
log.write("end\n")
PY

cat > "$work/drive.py" <<'PY'
import os, statistics, subprocess, sys, time
work, socket, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def tmux(*args):
    return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", *args],
                          capture_output=True, text=True).stdout

def events(log):
    out = []
    try:
        for line in open(log):
            parts = line.split()
            if len(parts) == 3:
                out.append((parts[0], float(parts[1]), int(parts[2])))
    except FileNotFoundError:
        pass
    return out

def settle(log, quiet=0.3, limit=10.0):
    # Waits until the program has been quiet for a while.
    end = time.monotonic() + limit
    last_count, last_change = -1, time.monotonic()
    while time.monotonic() < end:
        n = len(events(log))
        if n != last_count:
            last_count, last_change = n, time.monotonic()
        elif time.monotonic() - last_change >= quiet:
            return
        time.sleep(0.01)

def wait_screen(name, text, limit=10.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if text in tmux("capture-pane", "-p", "-t", name):
            return True
        time.sleep(0.005)
    return False

def wait_gone(name, text, limit=10.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if text not in tmux("capture-pane", "-p", "-t", name):
            return True
        time.sleep(0.01)
    return False

def timed(name, log, keys, message, gap=0.2):
    # Sends keys (the last one starts the search); the time from that key
    # reaching the program to the last write before a quiet gap.
    settle(log)
    mark = len(events(log))
    for key in keys:
        tmux("send-keys", "-t", name, key)
    if not wait_screen(name, message):
        raise SystemExit("%s: %r did not appear" % (name, message))
    time.sleep(gap * 2)
    after = events(log)[mark:]
    key_time = [t for kind, t, _ in after if kind == "i"][-1]
    last = key_time
    for kind, t, _ in after:
        if kind == "o" and t >= key_time:
            if t - last > gap:
                break
            last = t
    return (last - key_time) * 1000

def start(name, argv):
    log, pidfile = os.path.join(work, name + ".log"), os.path.join(work, name + ".pid")
    command = "cd %s && exec python3 %s %s %s %s" % (work, os.path.join(work, "recorder.py"), log, pidfile,
                                                   " ".join("'%s'" % a for a in argv))
    tmux("new-session", "-d", "-s", name, "-x", "80", "-y", "25", "TERM=xterm-256color LESSCHARSET=utf-8 " + command)
    settle(log, quiet=0.5)
    return log

viewer_log = start("viewer", [os.path.join(work, "largestview")])
viewer_find, viewer_repeat = [], []
for _ in range(runs):
    tmux("send-keys", "-t", "viewer", "f")
    wait_screen("viewer", "Text to find:")
    tmux("send-keys", "-t", "viewer", "-l", "zebra")
    tmux("send-keys", "-t", "viewer", "Enter")
    wait_screen("viewer", "<G>lobal or <L>ocal search?")
    viewer_find.append(timed("viewer", viewer_log, ["g"], "- Global search unsuccessful -"))
    wait_gone("viewer", "- Global search unsuccessful -")  # the message stays 1.5 s
for _ in range(runs):
    viewer_repeat.append(timed("viewer", viewer_log, ["r"], "- Repeat (global) search unsuccessful -"))
    wait_gone("viewer", "- Repeat (global) search unsuccessful -")
tmux("send-keys", "-t", "viewer", "q")

less_log = start("less", ["less", "-i", os.path.join(work, "document.txt")])
less_find, less_repeat = [], []
for _ in range(runs):
    tmux("send-keys", "-t", "less", "-l", "/zebra")
    less_find.append(timed("less", less_log, ["Enter"], "Pattern not found"))
    tmux("send-keys", "-t", "less", "Enter")
for _ in range(runs):
    less_repeat.append(timed("less", less_log, ["n"], "Pattern not found"))
    tmux("send-keys", "-t", "less", "Enter")
tmux("send-keys", "-t", "less", "q")

def row(label, v, l):
    print("%-34s %10.2f %10.2f %8.2f" % (label, v, l, v / l if l else float("nan")))

print()
print("whole-document miss, 16800 lines, 80x25 tmux: ms from the key to the message (median of %d)" % runs)
print("%-34s %10s %10s %8s" % ("", "viewer", "less -i", "ratio"))
row("find (viewer G, less /zebra Enter)", statistics.median(viewer_find), statistics.median(less_find))
row("  first one", viewer_find[0], less_find[0])
row("repeat (viewer R, less n)", statistics.median(viewer_repeat), statistics.median(less_repeat))
print()
print("viewer find:   " + " ".join("%.2f" % v for v in viewer_find))
print("less find:     " + " ".join("%.2f" % v for v in less_find))
print("viewer repeat: " + " ".join("%.2f" % v for v in viewer_repeat))
print("less repeat:   " + " ".join("%.2f" % v for v in less_repeat))
print("goal: the viewer faster than less")
PY

python3 "$work/drive.py" "$work" "compare-find-$$" "$runs"
