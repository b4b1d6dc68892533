#!/bin/sh
# A program run from a document line (X) against the same program run from
# `less` with `!`, in the same 80x25 tmux terminal, same run. The program is
# a small script that writes a time stamp when it starts and one when it
# ends. Prints, as medians over the rounds (milliseconds):
#   start: from the key that runs it to the program's first instruction
#   back:  from the program's end to the page shown again (less: to its
#          "!done" prompt, then from RETURN to the page, and their sum)
# The screen is read with tmux capture-pane in a tight loop, so the figures
# carry its polling step (about a millisecond).
#
# The viewer swaps to expanded memory by default; VIEWER_EMS=0 in the
# environment measures the swap file instead. Needs a build whose programs
# run other programs (the host's program execution).
#
#   bench/compare_program_run.sh [BUILD_DIR] [ROUNDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:-$source_dir/build}" && pwd)
rounds=${2:-10}
work=$(mktemp -d)
socket="compare-run-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

for need in tmux less python3; do
  command -v "$need" >/dev/null || { echo "compare_program_run: $need is not installed" >&2; exit 1; }
done
for need in docview docbuild/docbuild; do
  [ -x "$build/$need" ] || { echo "compare_program_run: $build/$need is not built" >&2; exit 1; }
done

cat > "$work/stamp" <<'SH'
#!/bin/sh
date +%s%N > "$(dirname "$0")/started"
date +%s%N > "$(dirname "$0")/ended"
SH
chmod 700 "$work/stamp"
printf 'title: Programs\n---\n[X-P:STAMP] Press X to run the stamp\nThe second line of the page\n' > "$work/doc.txt"
"$build/docbuild/docbuild" "$work/doc.txt" --attach-to "$build/docview" -o "$work/viewer" >/dev/null
printf 'Press X to run the stamp\nThe second line of the page\n' > "$work/page.txt"
mkdir -p "$work/swap"

python3 - "$work" "$socket" "$rounds" <<'PY'
import os, statistics, subprocess, sys, time
work, socket, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])

def tmux(*args):
    r = subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", *args], capture_output=True, text=True)
    if os.environ.get("DEBUG"): print(args, r.stderr, file=sys.stderr)
    return r.stdout

session = {"name": None, "count": 0}

def screen():
    return tmux("capture-pane", "-p", "-t", session["name"])

def keys(*what):
    tmux("send-keys", "-t", session["name"], *what)

def wait(pred, limit=10.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        s = screen()
        if pred(s):
            return time.time_ns()
    raise SystemExit("compare_program_run: the screen never showed what was waited for:\n" + screen())

def stamp(name):
    with open(os.path.join(work, name)) as f:
        return int(f.read())

def clear():
    for name in ("started", "ended"):
        try:
            os.remove(os.path.join(work, name))
        except FileNotFoundError:
            pass

def start(command):
    # A new session on the same server each time, made before the old one
    # goes: a server left without sessions shuts down and refuses the next.
    old = session["name"]
    session["count"] += 1
    session["name"] = "b%d" % session["count"]
    tmux("new-session", "-d", "-s", session["name"], "-x", "80", "-y", "25", command)
    if old:
        tmux("kill-session", "-t", old)

ms = lambda ns: ns / 1e6
viewer = {"start": [], "back": []}
less = {"start": [], "prompt": [], "page": [], "back": []}
env = "cd '%s' && exec env TERM=xterm-256color VIEWER_SWAP_DIR='%s/swap' " % (work, work)
for _ in range(rounds):
    # The viewer: X, the program, the page again (no pause with -P).
    clear()
    start(env + "./viewer")
    wait(lambda s: "<R>epeat" in s and "Press X to run the stamp" in s)
    t0 = time.time_ns()
    keys("x")
    while not os.path.exists(os.path.join(work, "ended")):
        time.sleep(0.0002)
    t3 = wait(lambda s: "<R>epeat" in s)
    viewer["start"].append(ms(stamp("started") - t0))
    viewer["back"].append(ms(t3 - stamp("ended")))

    # less: !./stamp RETURN, the program, "!done", RETURN, the page again.
    clear()
    start(env + "less page.txt")
    wait(lambda s: "The second line of the page" in s)
    keys("!./stamp")
    wait(lambda s: "!./stamp" in s)
    t0 = time.time_ns()
    keys("Enter")
    t2 = wait(lambda s: "done" in s)
    t4 = time.time_ns()
    keys("Enter")
    t5 = wait(lambda s: "The second line of the page" in s and "done" not in s)
    less["start"].append(ms(stamp("started") - t0))
    less["prompt"].append(ms(t2 - stamp("ended")))
    less["page"].append(ms(t5 - t4))
    less["back"].append(less["prompt"][-1] + less["page"][-1])
tmux("kill-server")

med = lambda xs: statistics.median(xs)
print("rounds: %d (medians, milliseconds)" % rounds)
print("viewer X:    start %6.2f   back to the page %6.2f" % (med(viewer["start"]), med(viewer["back"])))
print("less !:      start %6.2f   back to the page %6.2f  (to !done %6.2f, RETURN to page %6.2f)"
      % (med(less["start"]), med(less["back"]), med(less["prompt"]), med(less["page"])))
print("ratio viewer/less: start %.2f, back %.2f" % (med(viewer["start"]) / med(less["start"]),
                                                     med(viewer["back"]) / med(less["back"])))
PY
