# What each key costs a terminal program, measured from outside it: the bytes
# it writes, the CPU it takes (the kernel's run time of the process, from
# /proc/PID/schedstat, in nanoseconds) and the time from the key's bytes to
# the last byte the program writes for it. Several programs are driven at once,
# a key to each in turn, in an order that rotates from one press to the next,
# so that a change in the machine's load falls on all of them alike. Used by
# compare_less.sh.
import fcntl, os, pty, select, statistics, struct, termios, time

# What an xterm sends for each key; cursor keys as ESC O x once the program
# has asked for application cursor keys (ESC [ ? 1 h), as less and most do.
KEYS = {"Down": b"\x1b[B", "Up": b"\x1b[A", "PgDn": b"\x1b[6~", "PgUp": b"\x1b[5~",
        "Right": b"\x1b[C", "Left": b"\x1b[D", "Home": b"\x1b[H", "End": b"\x1b[F"}
APPLICATION_KEYS = {"Down": b"\x1bOB", "Up": b"\x1bOA", "Right": b"\x1bOC", "Left": b"\x1bOD",
                    "Home": b"\x1bOH", "End": b"\x1bOF"}


class Program:
    """One program on a pty of its own, of rows x 80."""

    def __init__(self, argv, work, rows):
        environment = dict(os.environ, TERM="xterm-256color", LESSCHARSET="utf-8", LANG="C.UTF-8",
                           LC_ALL="C.UTF-8")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(work)
            os.execvpe(argv[0], argv, environment)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))
        self.ended = False
        self.application_keys = False
        self.tail = b""
        self.last_byte = 0.0  # monotonic seconds of the last byte read

    def pump(self, quiet, limit=3.0):
        """Reads output until none has come for `quiet` seconds; returns the bytes read."""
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
            self.last_byte = time.monotonic()
            total += len(data)
            seen = self.tail + data
            on, off = seen.rfind(b"\x1b[?1h"), seen.rfind(b"\x1b[?1l")
            if on != off:
                self.application_keys = on > off
            self.tail = seen[-5:]
        return total

    def cpu_ns(self):
        with open("/proc/%d/schedstat" % self.pid) as f:
            return int(f.read().split()[0])

    def settle(self, quiet=0.3):
        end = time.monotonic() + 5.0
        while self.pump(quiet=0.5, limit=0.5) == 0 and time.monotonic() < end:
            pass
        self.pump(quiet)

    def bytes_of(self, key):
        if isinstance(key, bytes):
            return key
        return APPLICATION_KEYS.get(key, KEYS[key]) if self.application_keys else KEYS[key]

    def press(self, key, quiet):
        """Sends key; gives (bytes written, CPU in ns, seconds from the key to its last byte)."""
        before = self.cpu_ns()
        sent = time.monotonic()
        os.write(self.fd, self.bytes_of(key))
        written = self.pump(quiet)
        return written, self.cpu_ns() - before, (self.last_byte - sent) if written else 0.0

    def quit(self, keys):
        for k in keys:
            os.write(self.fd, k)
            self.pump(0.1)
        end = time.monotonic() + 5.0
        while not self.ended and time.monotonic() < end:
            self.pump(quiet=0.5, limit=1.0)
        if not self.ended:
            os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def measure(programs, plan, work, rows, quiet=0.03):
    """programs: name -> (argv, keys before the first step, quit keys).
    plan: a list of steps (setup, sequences): setup name -> keys pressed first, unmeasured;
    sequences name -> a list of (label, key) pressed in order, the programs in turn for
    each press. Gives name -> label -> {"bytes", "cpu", "cpu90", "last", "moved"}: bytes the
    mean per key, cpu the median CPU per key in µs, cpu90 its 90th percentile, last the
    median ms from the key to its last byte, moved the share of presses that wrote anything."""
    running = {name: Program(argv, work, rows) for name, (argv, _, _) in programs.items()}
    samples = {name: {} for name in programs}
    try:
        for name, program in running.items():
            program.settle()
            for k in programs[name][1]:
                program.press(k, 0.1)
        for setup, sequences in plan:
            for name, keys in setup.items():
                for k in keys:
                    running[name].press(k, 0.1)
            # The programs take turns in a rotating order: the one pressed just
            # after another pays for what that one left in the caches and the
            # scheduler, so no program may always follow the same one.
            names = list(sequences)
            for i in range(max(len(s) for s in sequences.values())):
                turn = i % len(names)
                for name in names[turn:] + names[:turn]:
                    sequence = sequences[name]
                    if i < len(sequence):
                        label, key = sequence[i]
                        samples[name].setdefault(label, []).append(running[name].press(key, quiet))
    finally:
        for name, program in running.items():
            program.quit(programs[name][2])
    results = {name: {} for name in programs}
    for name, labels in samples.items():
        for label, got in labels.items():
            cpu = sorted(c / 1000 for _, c, _ in got)
            results[name][label] = {
                "bytes": sum(b for b, _, _ in got) / len(got),
                "cpu": statistics.median(cpu),
                "cpu90": cpu[min(len(cpu) - 1, int(len(cpu) * 0.9))],
                "last": statistics.median(t * 1000 for _, _, t in got),
                "moved": sum(1 for b, _, _ in got if b) / len(got),
            }
    return results
