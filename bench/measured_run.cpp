// Runs one program and writes what the kernel counted for it to a file:
//   start SECONDS        CLOCK_MONOTONIC just before the fork
//   end SECONDS          when the program's end was reaped
//   cpu SECONDS          user and system time of the whole run
//   peak KB              the peak resident memory up to the last instruction
//   status N             the exit code, or 128 + the signal
// The program is forked from this small process, not from the benchmark's
// Python, because the peak the kernel reports includes the memory of the
// process before it called exec.
//
//   measured_run REPORT PROGRAM [ARGUMENT...]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measured_run REPORT PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const double start = Now();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return 2;
  const double end = Now();
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (FILE* report = std::fopen(argv[1], "w")) {
    std::fprintf(report, "start %.6f\nend %.6f\ncpu %.6f\npeak %ld\nstatus %d\n", start, end,
                 Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss, code);
    std::fclose(report);
  }
  return code;
}
