#pragma once
// An X server of the test's own (Xvfb, on a display number it picks itself)
// for tests in a real xterm, whose keys xdotool presses:
//
//   XDisplay x;
//   if (!x.missing().empty()) GTEST_SKIP() << x.missing();
//   x.Start("xterm -geometry 80x25+0+0 -e sh -c '...'");
//   x.Run("xdotool mousemove 100 100 key alt+c");
//
// The end of the test ends every program started on it, and the server.

#include <sys/types.h>

#include <string>
#include <vector>

class XDisplay {
 public:
  XDisplay();  // starts the server, unless a program the tests need is missing
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // Why the server cannot be had (Xvfb, xterm or xdotool missing, or the
  // server did not start); empty when it runs.
  const std::string& missing() const { return missing_; }
  // Starts a shell command on the display and goes on at once.
  void Start(const std::string& command);
  // Runs a shell command on the display; gives its standard output.
  std::string Run(const std::string& command) const;

 private:
  std::string name_;           // ":N"
  std::string missing_;        // why there is no server
  pid_t server_ = -1;          // Xvfb
  std::vector<pid_t> started_;  // the programs Start began, each its own process group
};
