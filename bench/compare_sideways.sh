#!/bin/sh
# Bytes per sideways key (Right, Left, Tab, Shift-Tab) the viewer sends in an
# 80x25 tmux terminal, against the floor: every changed row reached with the
# cheapest move (a line feed from the row above, else 4 bytes), shifted with
# one delete- or insert-character where that is shorter, then only the cells
# that still differ written (the cells that come in at the edge and the cut
# marks), with a column move before each further run. Colour codes are not
# counted in the floor, nor the colours of blanks, so it is a lower bound.
#
#   bench/compare_sideways.sh [BUILD_DIR] [PROGRAM] [KEYS]
#     BUILD_DIR  the build tree holding the program (default: build)
#     PROGRAM    indexview or manualview (default: indexview)
#     KEYS       presses of each key (default: 24)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:-$source_dir/build}" && pwd)
program=${2:-indexview}
keys=${3:-24}
work=$(mktemp -d)
socket="compare-sideways-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
for need in tmux python3; do
  command -v "$need" >/dev/null || { echo "compare_sideways: $need is not installed" >&2; exit 1; }
done
[ -x "$build/$program" ] || { echo "compare_sideways: $build/$program is not built" >&2; exit 1; }

# The document's text for less (End against less), through the document store's own decoder.
text=""
if command -v less >/dev/null && command -v c++ >/dev/null && [ -f "$build/$program.img" ]; then
  c++ -std=c++20 -O2 -I"$source_dir" "$here/dump_document_text.cpp" \
    "$build/libdocstore.a" "$build/libplatform.a" -o "$work/dump_text"
  "$work/dump_text" "$build/$program.img" > "$work/document.txt"
  text="$work/document.txt"
fi

cat > "$work/recorder.py" <<'PY'
# Runs a program on a pty of the terminal's size, passes bytes both ways and
# logs the size of every chunk the program writes.
import os, pty, select, sys, fcntl, termios, tty
log_path, argv = sys.argv[1], sys.argv[2:]
pid, fd = pty.fork()
if pid == 0:
    os.execvp(argv[0], argv)
fcntl.ioctl(fd, termios.TIOCSWINSZ, fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8))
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
        log.write("%d\n" % len(data))
        os.write(1, data)
    if 0 in ready:
        data = os.read(0, 1024)
        if data:
            os.write(fd, data)
PY

cat > "$work/drive.py" <<'PY'
import os, re, subprocess, sys, time
work, socket, program, keys, text = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
log = os.path.join(work, "viewer.log")

def tmux(*args):
    return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", *args], capture_output=True, text=True).stdout

def sent():
    try:
        return sum(int(l) for l in open(log) if l.strip().isdigit())
    except FileNotFoundError:
        return 0

def settle(quiet=0.15, limit=3.0):
    end, last, changed = time.monotonic() + limit, -1, time.monotonic()
    while time.monotonic() < end:
        n = sent()
        if n != last:
            last, changed = n, time.monotonic()
        elif n and time.monotonic() - changed >= quiet:
            return n
        time.sleep(0.02)
    return sent()

SGR = re.compile(r"\x1b\[([0-9;]*)m")

def restyle(style, codes):
    # The style after an SGR: (foreground, background, attributes).
    fg, bg, attrs = style if style else (None, None, frozenset())
    parts = [p for p in codes.split(";")] if codes else ["0"]
    i = 0
    while i < len(parts):
        n = int(parts[i] or 0)
        if n == 0:
            fg, bg, attrs = None, None, frozenset()
        elif n in (38, 48):
            value = tuple(parts[i + 1:i + 3] if parts[i + 1] == "5" else parts[i + 1:i + 5])
            i += len(value)
            fg, bg = (value, bg) if n == 38 else (fg, value)
        elif 30 <= n <= 37 or 90 <= n <= 97:
            fg = n
        elif 40 <= n <= 47 or 100 <= n <= 107:
            bg = n
        elif n == 39:
            fg = None
        elif n == 49:
            bg = None
        elif 21 <= n <= 29:
            attrs = attrs - {n - 20, 2 if n == 22 else n - 20}
        else:
            attrs = attrs | {n}
        i += 1
    return (fg, bg, attrs)

def screen():
    # Each row as 80 (character, style) cells, the style being the SGR codes in force.
    rows = []
    for line in tmux("capture-pane", "-p", "-e", "-N", "-t", "viewer").split("\n")[:25]:
        cells, style, at = [], None, 0
        while at < len(line):
            m = SGR.match(line, at)
            if m:
                style = restyle(style, m.group(1))
                at = m.end()
                continue
            cells.append((line[at], style))
            at += 1
        cells += [(" ", style)] * (80 - len(cells))
        # Blanks compare equal whatever their colours (tmux leaves the colours of
        # a row of blanks out): the floor is lower for it, never higher.
        rows.append([(ch, None if ch == " " else st) for ch, st in cells[:80]])
    return rows

def runs_cost(old, new, move):
    # Bytes of writing the cells of new that differ from old: a move into the
    # row before the first run (move bytes), a column move before each other
    # run, then its characters, or an erase where the run is blanks to the end
    # of the row (EL) or a longer run of blanks (ECH).
    cost, c, first = 0, 0, True
    while c < 80:
        if old[c] == new[c]:
            c += 1
            continue
        cost += move if first else len("\x1b[%dG" % (c + 1))
        first = False
        end = c
        while end < 80 and old[end] != new[end]:
            end += 1
        if all(ch == " " for ch, _ in new[c:]):
            cost += 3
            break
        blanks = c
        while blanks < end and new[blanks][0] == " ":
            blanks += 1
        if blanks - c > 4:
            cost += len("\x1b[%dX" % (blanks - c))
            c = blanks
            continue
        while c < end:
            cost += len(new[c][0].encode())
            c += 1
    return cost

def floor_bytes(before, after, shift):
    # The cheapest move into a row: a line feed from the row above when that
    # was the last one written, else a relative move of 4 bytes.
    total, last = 0, -1
    op = "\x1b[%sP" % ("" if shift == 1 else shift) if shift > 0 else "\x1b[%s@" % ("" if shift == -1 else -shift)
    for r, (old, new) in enumerate(zip(before, after), start=1):
        if old == new:
            continue
        move = 1 if last == r - 1 else 4
        last = r
        best = runs_cost(old, new, move)
        for a in range(80):
            if shift > 0:  # delete-character at column a+1: the rest of the row moves left
                moved = old[:a] + old[a + shift:] + [(" ", None)] * shift
            else:          # insert-character: the rest moves right, blanks come in
                moved = old[:a] + [(" ", None)] * (-shift) + old[a:80 + shift]
            best = min(best, move + len(op) + runs_cost(moved, new, len("\x1b[1G")))
        total += best
        if os.environ.get("SIDEWAYS_DEBUG"):
            print(r, best, "".join(ch for ch, _ in new))
    return total

tmux("new-session", "-d", "-s", "viewer", "-x", "80", "-y", "25",
     "TERM=xterm-256color exec python3 %s %s %s" % (os.path.join(work, "recorder.py"), log, program))
settle(quiet=0.5)
tmux("send-keys", "-t", "viewer", "c")  # from the document menu to the first page
settle()
print("%-12s %-10s %10s %10s %8s" % (os.path.basename(program), "key", "bytes/key", "floor", "ratio"))
for key, label, shift in (("Right", "Right", 1), ("Left", "Left", -1), ("Tab", "Tab", 8), ("BTab", "Shift-Tab", -8)):
    total = floor = 0
    for _ in range(keys):
        before, count = screen(), sent()
        tmux("send-keys", "-t", "viewer", key)
        total += settle() - count
        floor += floor_bytes(before, screen(), shift)
    print("%-12s %-10s %10.1f %10.1f %8.2f" % ("", label, total / keys, floor / keys, total / floor if floor else 0))

def text_bytes():
    # The characters the screen shows, without the blanks that end its rows.
    rows = tmux("capture-pane", "-p", "-t", "viewer").split("\n")[:25]
    return sum(len(r.rstrip().encode()) for r in rows)

# End from the top: the bytes, and the characters the last page shows.
tmux("send-keys", "-t", "viewer", "Home")
settle()
count = sent()
tmux("send-keys", "-t", "viewer", "End")
end_bytes = settle() - count
end_text = text_bytes()
tmux("send-keys", "-t", "viewer", "q")
time.sleep(0.3)
print("%-12s %-10s %10d bytes, text on the screen %d bytes" % ("", "End", end_bytes, end_text))
if text:
    log = os.path.join(work, "less.log")
    tmux("kill-session", "-t", "viewer")
    tmux("new-session", "-d", "-s", "viewer", "-x", "80", "-y", "25",
         "TERM=xterm-256color LESSCHARSET=utf-8 exec python3 %s %s less %s" % (os.path.join(work, "recorder.py"), log, text))
    settle(quiet=0.5)
    count = sent()
    tmux("send-keys", "-t", "viewer", "G")  # less's own key for the end
    less_end = settle() - count
    print("%-12s %-10s %10d bytes, text on the screen %d bytes (ratio %.2f)" % (
        "less", "End", less_end, text_bytes(), end_bytes / less_end if less_end else 0))
    tmux("send-keys", "-t", "viewer", "q")
    time.sleep(0.3)
PY

python3 "$work/drive.py" "$work" "$socket" "$build/$program" "$keys" "$text"
