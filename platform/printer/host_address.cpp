/*
 * Turns a host name into socket addresses ready for connect. ResolveHost tries the cheap ways
 * first, a numeric address and then localhost, and only then runs getent as a child process under
 * a deadline. The child's output goes through AddressesFromGetent, which reads each address with
 * the same NumericAddress, so the port is filled in at one place. Failures of any kind come out as
 * an empty list.
 */
#include "platform/printer/host_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>

extern char** environ;

std::optional<HostAddress> NumericAddress(std::string_view text, std::uint16_t port) {
  // inet_pton needs a terminated string, which a string_view does not promise.
  const std::string name(text);
  HostAddress a;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&a.address);
  if (::inet_pton(AF_INET, name.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    a.length = sizeof(sockaddr_in);
    return a;
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.address);
  if (::inet_pton(AF_INET6, name.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    a.length = sizeof(sockaddr_in6);
    return a;
  }
  return std::nullopt;
}

std::vector<HostAddress> AddressesFromGetent(std::string_view output, std::uint16_t port) {
  std::vector<HostAddress> found;
  std::vector<std::string> seen;
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    std::string_view line = output.substr(0, end);
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    const std::string word(line.substr(0, line.find_first_of(" \t")));
    if (word.empty() || std::find(seen.begin(), seen.end(), word) != seen.end()) continue;
    if (std::optional<HostAddress> a = NumericAddress(word, port)) {
      found.push_back(*a);
      seen.push_back(word);
    }
  }
  return found;
}

namespace {

using Clock = std::chrono::steady_clock;

// What getent ahosts prints for name within timeoutMs; empty when it cannot
// be run, knows no such host, or takes longer (it is then stopped).
std::string RunGetent(const std::string& name, int timeoutMs) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  char tool[] = "getent", database[] = "ahosts";
  std::string host = name;
  char* argv[] = {tool, database, host.data(), nullptr};
  pid_t child = -1;
  const int spawned = ::posix_spawnp(&child, tool, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  if (spawned == 0) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool complete = false;
    for (;;) {
      char buffer[4096];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n > 0) {
        // Past this size the output is read and dropped, so that the child can still finish and
        // the read reach its end.
        if (text.size() < 65536) text.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) {
        complete = true;
        break;
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN) break;
      // Rounded up, so that 0.4 ms left still waits 1 ms instead of counting as time over.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{out[0], POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(left));
    }
    // A lookup that does not end in time is given up: its answer would come
    // too late for the ready test anyway.
    if (!complete) {
      ::kill(child, SIGKILL);
      // An incomplete list is dropped whole, since its last line may be cut in the middle of an
      // address.
      text.clear();
    }
    int status = 0;
    // Also needed after the kill: until it is waited for, the ended child stays in the process
    // table.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(out[0]);
  return text;
}

}  // namespace

std::vector<HostAddress> ResolveHost(const std::string& host, std::uint16_t port, int timeoutMs) {
  if (std::optional<HostAddress> a = NumericAddress(host, port)) return {*a};
  if (host == "localhost") {
    std::vector<HostAddress> local;
    // The result is used without a test because both literals are valid numeric addresses. Callers
    // that go through the list in order try IPv4 first.
    for (const char* loopback : {"127.0.0.1", "::1"}) local.push_back(*NumericAddress(loopback, port));
    return local;
  }
  // A name is handed to getent as one argument; one that looks like an
  // option is no host name.
  if (host.empty() || host[0] == '-') return {};
  return AddressesFromGetent(RunGetent(host, timeoutMs), port);
}
