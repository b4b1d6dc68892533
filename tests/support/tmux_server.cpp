/*
 * Runs shell commands and keeps a private tmux server for the lifetime of an object. The
 * constructor makes the directory and names the socket, Run aims tmux at that socket through
 * Shell, and the destructor kills the server before it removes the directory.
 */
#include "tests/support/tmux_server.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  // A quote cannot stand inside single quotes, so it closes them, adds an escaped one and reopens
  // them: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TmuxServer::TmuxServer() {
  // Short, as a socket's path must be.
  std::string pattern = (std::filesystem::temp_directory_path() / "tmux-test-XXXXXX").string();
  // mkdtemp replaces the Xs in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
  directory_ = pattern;
  socket_ = directory_ + "/socket";
}

TmuxServer::~TmuxServer() {
  Run("kill-server 2>/dev/null");
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string TmuxServer::Run(const std::string& arguments, const std::string& environment) const {
  return Shell(environment + (environment.empty() ? "" : " ") + "tmux -S " + ShellQuote(socket_) + " -f /dev/null " +
               arguments);
}
