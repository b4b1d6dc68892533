#pragma once
// One pane on a tmux server of the test's own, for tests of the built
// programs in a real terminal:
//
//   TmuxPane pane(80, 25);
//   pane.Start("TERM=xterm-256color " + ShellQuote(program));
//   std::string screen = pane.WaitFor("Quit");
//   pane.Keys("PgDn");
//   EXPECT_EQ(ScreenRow(pane.Screen(), 25).substr(0, 4), " L: ");

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/tmux_server.h"

class TmuxPane {
 public:
  TmuxPane(int columns = 80, int rows = 25) : columns_(columns), rows_(rows) {}

  // Starts the pane's shell command.
  void Start(const std::string& command) const;
  // tmux on the pane's server, its error output included.
  std::string Tmux(const std::string& arguments) const { return server_.Run(arguments + " 2>&1"); }
  std::string Screen() const { return Tmux("capture-pane -p -t v"); }
  std::string ScreenWithColours() const { return Tmux("capture-pane -p -e -t v"); }
  // Keys as tmux send-keys names them ("PgDn", "Enter", "q").
  void Keys(const std::string& keys) const { Tmux("send-keys -t v " + keys); }
  // Where the test may keep files while the pane lasts.
  std::filesystem::path directory() const { return server_.directory(); }

  // Waits until test(screen) holds or the time is up; gives the last screen.
  std::string WaitUntil(const std::function<bool(const std::string&)>& test,
                        std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
  // Waits until the screen holds text (or, with gone, no longer holds it).
  std::string WaitFor(const std::string& text, bool gone = false,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

 private:
  TmuxServer server_;  // killed, and its directory removed, with the pane
  int columns_;        // pane size
  int rows_;
};

// What a screen captured with its colours (capture-pane -e) looks like,
// one line per row: each cell as its character with its foreground and
// background, where a blank's foreground is left out (it shows nothing) and
// blanks at the end of a row in the default background are dropped. Two
// captures that look alike on the terminal give the same text, however the
// program's escape sequences reached that look.
std::string ScreenLook(const std::string& screenWithColours);
// Row row (1-based) of a captured screen; empty past its end.
std::string ScreenRow(const std::string& screen, int row);
// The first word of a file another process writes (an exit status), waited
// for up to limit; empty when none came.
std::string WaitForFileWord(const std::filesystem::path& path,
                            std::chrono::milliseconds limit = std::chrono::seconds(5));
