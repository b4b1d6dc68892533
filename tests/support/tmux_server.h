#pragma once
// A tmux server of the test's own: its socket lies in a temporary directory
// of its own (tmux -S), so the test touches no other server, and the end of
// the test kills the server and removes the directory, socket and all.

#include <string>

// Runs a shell command; gives what it wrote to standard output.
std::string Shell(const std::string& command);
// text as one shell word, in single quotes.
std::string ShellQuote(const std::string& text);

class TmuxServer {
 public:
  TmuxServer();  // makes the directory; the server starts with the first new-session
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // tmux on this server, without a configuration file, with the arguments
  // (which may end in redirections); environment goes in front of the command.
  std::string Run(const std::string& arguments, const std::string& environment = "") const;
  // Where the test may keep files of its own; removed with the server.
  const std::string& directory() const { return directory_; }

 private:
  std::string directory_;  // temporary directory holding the socket
  std::string socket_;     // the server's socket, inside directory_
};
