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
import os, re, subprocess, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from key_costs import Program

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

stem = os.path.join(out_dir, "callgrind.%s.%d" % (re.sub(r"\W+", "_", name), rows))
viewer = Program(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + stem, program], out_dir, rows)


def control(option):
    subprocess.run(["callgrind_control", option, str(viewer.pid)], check=True, capture_output=True)


def press(keys, quiet=0.5):
    """Sends each key in turn, reading the output after each; returns the bytes read."""
    return sum(viewer.press(k, quiet)[0] for k in keys)


viewer.pump(3.0, 60.0)  # valgrind is slow to start
press(first_keys, 1.0)
parts = []
for kind, setup, keys in KINDS:
    press(setup, 1.0)
    control("-z")
    written = press(keys)
    control("-d")
    parts.append((kind, len(keys), written))
for k in (b"\x1b", b"q", b"y"):
    os.write(viewer.fd, k)
    viewer.pump(1.0)
viewer.pump(1.0, 20.0)
os.waitpid(viewer.pid, 0)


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
