# The time from Esc to the viewer's next screen while it sends to a
# destination that misbehaves, measured on the built programs, each on an
# 80x25 pty of its own:
#
#   python3 bench/esc_destinations.py build [RUNS]
#
# For each destination: the time from the Esc key to the first screen bytes
# after it (the viewer saying it stops) and to the status row drawn again,
# as medians of RUNS (default 5). For the ready test and the start-up, which
# need no Esc, the time from the key (or the start) to the screen that
# answers. A destination that held the viewer for 10 s counts as "hung".
import fcntl, os, pty, select, socket, statistics, struct, subprocess, sys, tempfile, termios, threading, time

STATUS = b"PgUp/Dn"   # in the status row's key hints
HUNG = 10.0


class Viewer:
    def __init__(self, program, work, env):
        environment = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8", **env)
        self.start = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(work)
            os.execve(program, [program], environment)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.seen = b""

    def wait_for(self, text, limit=HUNG, since=0):
        """Seconds until text appears in the output after byte `since`; None after limit."""
        t0 = time.monotonic()
        while time.monotonic() - t0 < limit:
            if text in self.seen[since:]:
                return time.monotonic()
            ready, _, _ = select.select([self.fd], [], [], 0.01)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    return None
                if not chunk:
                    return None
                self.seen += chunk
        return None

    def first_bytes_after(self, since, limit=HUNG):
        t0 = time.monotonic()
        while time.monotonic() - t0 < limit:
            if len(self.seen) > since:
                return time.monotonic()
            self.wait_for(b"\0never\0", 0.01)
        return None

    def keys(self, data):
        os.write(self.fd, data)

    def close(self):
        try:
            os.kill(self.pid, 9)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def stalled_listener():
    """A network printer on 127.0.0.1 that accepts and never reads."""
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    kept = []
    threading.Thread(target=lambda: [kept.append(server.accept()) for _ in iter(int, 1)], daemon=True).start()
    return server.getsockname()[1], (server, kept)


def closing_listener():
    """A network printer that closes each connection at once."""
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(64)
    def serve():
        while True:
            c, _ = server.accept()
            c.close()
    threading.Thread(target=serve, daemon=True).start()
    return server.getsockname()[1], server


def ms(t):
    return "hung" if t is None else "%.0f ms" % (t * 1000)


def escape_case(program, work, env, keys, busy, runs):
    """Starts the viewer, types keys, waits for `busy`, then presses Esc."""
    first, back = [], []
    for _ in range(runs):
        v = Viewer(program, work, env)
        v.wait_for(STATUS)              # the first page (the document has no menu)
        since = len(v.seen)
        for k in keys:
            v.keys(k)
            time.sleep(0.05)
        if v.wait_for(busy, since=since) is None:
            v.close()
            return "never busy"
        time.sleep(0.5)                 # well into the wait
        mark = len(v.seen)
        t0 = time.monotonic()
        v.keys(b"\x1b")
        t1 = v.first_bytes_after(mark)
        t2 = v.wait_for(STATUS, since=mark)
        first.append(None if t1 is None else t1 - t0)
        back.append(None if t2 is None else t2 - t0)
        v.close()
    med = lambda xs: None if None in xs else statistics.median(xs)
    return "first screen bytes %s, status row back %s" % (ms(med(first)), ms(med(back)))


def answer_case(program, work, env, keys, answer, runs, from_start=False):
    times = []
    for _ in range(runs):
        v = Viewer(program, work, env)
        if not from_start:
            v.wait_for(STATUS)
        t0 = v.start if from_start else time.monotonic()
        since = len(v.seen)
        for k in keys:
            v.keys(k)
            time.sleep(0.02)
        t = v.wait_for(answer, since=since)
        times.append(None if t is None else t - t0)
        v.close()
    return ms(None if None in times else statistics.median(times))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    work = tempfile.mkdtemp(prefix="esc-destinations-")
    source = os.path.join(work, "doc.txt")
    with open(source, "w") as f:
        f.write("title: Destinations\noutput-level: 2\n---\n")
        for i in range(1500):
            f.write("Line %d of a text sent to a destination that misbehaves\n" % i)
    program = os.path.join(work, "viewer")
    subprocess.run([os.path.join(build, "docbuild", "docbuild"), source, "--attach-to",
                    os.path.join(build, "docview"), "-o", program], check=True, stdout=subprocess.DEVNULL)
    print_keys = [b"p", b"e", b"w", b"13\r", b"\r", b"\r"]

    fifo = os.path.join(work, "out")
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)      # there, and never reads
    fcntl.fcntl(reader, 1031, 4096)                          # F_SETPIPE_SZ
    print("T to a FIFO whose reader stopped:       ",
          escape_case(program, work, {}, [b"t", b"w", b"out\r", b"o"], b"sending text", runs))
    os.close(reader)

    print("P to |sleep 25 (never reads):           ",
          escape_case(program, work, {"VIEWER_PRINTER": "|sleep 25"}, print_keys, b"PRINTING", runs))
    print("P to a command that does not end:       ",
          escape_case(program, work, {"VIEWER_PRINTER": '|sh -c "cat >/dev/null; exec sleep 25"'},
                      [b"p", b"e", b"s", b"\r", b"\r", b"\r"], b"PRINTING", runs))
    port, keep = stalled_listener()
    print("P to a network printer that stops reading:",
          escape_case(program, work, {"VIEWER_PRINTER": "socket://127.0.0.1:%d" % port}, print_keys,
                      b"PRINTING", runs))
    port2, keep2 = closing_listener()
    print("P to a network printer that drops it (to the message):",
          answer_case(program, work, {"VIEWER_PRINTER": "socket://127.0.0.1:%d" % port2}, print_keys,
                      b"Press any key", runs))
    slow = os.path.join(work, "slowpath")
    os.mkdir(slow)
    with open(os.path.join(slow, "getent"), "w") as f:
        f.write("#!/bin/sh\nexec sleep 20\n")
    os.chmod(os.path.join(slow, "getent"), 0o755)
    print("P with a 20 s name lookup (to the message):",
          answer_case(program, work, {"VIEWER_PRINTER": "socket://slow.example",
                                      "PATH": slow + ":" + os.environ.get("PATH", "")}, [b"p"],
                      b"Printer not ready", runs))
    printer_fifo = os.path.join(work, "printer")
    os.mkfifo(printer_fifo)
    print("VIEWER_PRINTER a FIFO (start to first screen):",
          answer_case(program, work, {"VIEWER_PRINTER": printer_fifo}, [], STATUS, runs, from_start=True))


if __name__ == "__main__":
    main()
