# Instructions per key of a viewer program, counted by callgrind: the program
# runs under valgrind on a pty of its own (TERM=xterm-256color, UTF-8), is
# brought to its first page, and then each kind of key is pressed COUNT times
# between a zeroing and a dump of callgrind's counters, so a figure holds that
# key's work alone. For each kind: all instructions per key, the part spent in
# the terminal presenter (the frame written to the terminal) and the rest, the
# viewer's own share (the key's reading, the key loop, drawing the page into
# the PC's screen, the find's scan), and the bytes written per key.
# Used by callgrind_keys.sh, which builds the documents.
#
#   python3 callgrind_keys.py OUT_DIR ROWS COUNT NAME PROGRAM WORD [FIRST_KEY...]
import fcntl, os, pty, re, select, struct, subprocess, sys, termios, time

out_dir, rows, count, name, program, word = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6].encode()
first_keys = [k.encode() for k in sys.argv[7:]]
PGDN, PGUP, HOME, END = b"\x1b[6~", b"\x1b[5~", b"\x1b[1~", b"\x1b[4~"

# (kind, keys pressed first and not counted, keys counted): each counted key is pressed COUNT times.
KINDS = [
    ("PgDn/PgUp", [HOME], [PGDN] * count + [PGUP] * count),
    ("End/Home", [HOME], [END, HOME] * count),
    ("+/-", [HOME], [b"+"] * count + [b"-"] * count),
    ("find hit", [HOME, b"f", word, b"\r", b"g"], [b"r"] * count),
]

environment = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
stem = os.path.join(out_dir, "callgrind.%s.%d" % (re.sub(r"\W+", "_", name), rows))
argv = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + stem, program]
pid, fd = pty.fork()
if pid == 0:
    os.execvpe(argv[0], argv, environment)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))


def pump(quiet, limit=30.0):
    """Reads output until none has come for `quiet` seconds."""
    total, deadline = 0, time.monotonic() + limit
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            break
        try:
            data = os.read(fd, 65536)
        except OSError:
            data = b""
        if not data:
            break
        total += len(data)
    return total


def control(option):
    subprocess.run(["callgrind_control", option, str(pid)], check=True, capture_output=True)


def press(keys, quiet=0.5):
    """Sends each key in turn, reading the output after each; returns the bytes read."""
    written = 0
    for k in keys:
        os.write(fd, k)
        written += pump(quiet)
    return written


pump(3.0, 60.0)
press(first_keys, 1.0)
parts = []
for kind, setup, keys in KINDS:
    press(setup, 1.0)
    control("-z")
    written = press(keys)
    control("-d")
    parts.append((kind, len(keys), written))
for k in (b"\x1b", b"q", b"y"):
    press([k], 1.0)
pump(1.0, 20.0)
os.waitpid(pid, 0)


def figures(path):
    annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", path],
                               capture_output=True, text=True).stdout
    def first(pattern):
        m = re.search(r"^\s*([\d,]+) .*" + pattern, annotated, re.M)
        return int(m.group(1).replace(",", "")) if m else 0
    return first(r"PROGRAM TOTALS"), first(r"TerminalPresenter::Present\(\)")


print("%s, 80x%d: instructions per key" % (name, rows))
print("  %-10s %10s %10s %10s %8s" % ("key", "all", "frame", "viewer", "bytes"))
for part, (kind, presses, written) in enumerate(parts, start=1):
    total, frame = figures("%s.%d" % (stem, part))
    print("  %-10s %10.0f %10.0f %10.0f %8.0f" % (kind, total / presses, frame / presses, (total - frame) / presses,
                                                 written / presses))
