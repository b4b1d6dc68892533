# Measures terminal programs on an 80x25 pty of their own, through
# measured_run (bench/measured_run.cpp): the first screen, the exit time, the
# CPU of a whole run and the peak memory at exit. Used by compare_less.sh
# (whose per-key figures come from key_costs.py) and compare_attached.sh.
import fcntl, os, pty, select, statistics, struct, termios, time

# What an xterm sends for each key; the arrows as ESC O x once the program
# has asked for application cursor keys (ESC [ ? 1 h), as less and most do.
KEYS = {"Down": b"\x1b[B", "Up": b"\x1b[A", "PgDn": b"\x1b[6~", "PgUp": b"\x1b[5~",
        "Right": b"\x1b[C", "Left": b"\x1b[D", "c": b"c", "q": b"q"}
APPLICATION_KEYS = {"Down": b"\x1bOB", "Up": b"\x1bOA", "Right": b"\x1bOC", "Left": b"\x1bOD"}


class Run:
    """One program on its own pty, started through measured_run."""

    def __init__(self, measured_run, argv, work, env=None):
        self.report = os.path.join(work, "report.%d" % os.getpid())
        if os.path.exists(self.report):
            os.remove(self.report)
        environment = dict(os.environ, TERM="xterm-256color", LESSCHARSET="utf-8", LANG="C.UTF-8",
                           LC_ALL="C.UTF-8", **(env or {}))
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(work)
            os.execve(measured_run, [measured_run, self.report, *argv], environment)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.chunks = []  # (monotonic seconds, bytes) of every write the program made
        self.ended = False
        self.application_keys = False  # the program asked for application cursor keys
        self.tail = b""  # the last bytes read, for a mode switch split between reads

    def pump(self, quiet, limit=3.0):
        """Reads output until none has come for `quiet` seconds (after some came, or
        at once when nothing comes) or the program ends; returns the bytes read."""
        total, deadline = 0, time.monotonic() + limit
        while not self.ended and time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                break
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                data = b""
            if not data:
                self.ended = True
                break
            self.chunks.append((time.monotonic(), len(data)))
            total += len(data)
            seen = self.tail + data
            on, off = seen.rfind(b"\x1b[?1h"), seen.rfind(b"\x1b[?1l")
            if on != off:
                self.application_keys = on > off
            self.tail = seen[-5:]
        return total

    def first_screen(self, quiet=0.1):
        # Waits for the first output, then for it to stop.
        end = time.monotonic() + 5.0
        while not self.chunks and time.monotonic() < end and not self.ended:
            self.pump(quiet=0.5, limit=0.5)
        self.pump(quiet)
        return self.chunks[-1][0] if self.chunks else float("nan")

    def send(self, name):
        os.write(self.fd, APPLICATION_KEYS.get(name, KEYS[name]) if self.application_keys else KEYS[name])

    def key(self, name, quiet=0.03):
        self.send(name)
        return self.pump(quiet)

    def finish(self, quit_keys):
        """Sends the quit keys; returns the kernel's figures with "sent", the time
        the last quit key was written."""
        for k in quit_keys[:-1]:
            self.key(k, quiet=0.05)
        sent = time.monotonic()
        self.send(quit_keys[-1])
        while not self.ended:
            self.pump(quiet=1.0, limit=5.0)
            if not self.ended and time.monotonic() - sent > 5.0:
                os.kill(self.pid, 9)
                break
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        figures = {"sent": sent}
        with open(self.report) as report:
            for line in report:
                name, value = line.split()
                figures[name] = float(value)
        return figures


def start_runs(measured_run, programs, work, runs, quit_keys=("q",), env=None):
    """Starts and quits each program `runs` times, one after the other in
    turn, so that a change in the machine's load falls on all of them alike.
    programs: name -> (argv, keys pressed before the quit keys). For each
    name: the medians of the first screen (from the fork to the last byte of
    the first burst), the exit (from the last quit key to the end of the
    process) and the CPU of the whole run, in ms; the largest peak memory at
    exit, in kB."""
    samples = {name: {"first": [], "exit": [], "cpu": [], "peak": []} for name in programs}
    for _ in range(runs):
        for name, (argv, before_quit) in programs.items():
            run = Run(measured_run, argv, work, env)
            shown = run.first_screen()
            for k in before_quit:
                run.key(k, quiet=0.05)
            figures = run.finish(list(quit_keys))
            s = samples[name]
            s["first"].append((shown - figures["start"]) * 1000)
            s["exit"].append((figures["end"] - figures["sent"]) * 1000)
            s["cpu"].append(figures["cpu"] * 1000)
            s["peak"].append(figures["peak"])
    return {name: {"first": statistics.median(s["first"]), "exit": statistics.median(s["exit"]),
                   "cpu": statistics.median(s["cpu"]), "peak": max(s["peak"]), "runs": runs}
            for name, s in samples.items()}
