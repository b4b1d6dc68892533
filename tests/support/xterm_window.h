#pragma once
// A real xterm on an X server of the test's own (Xvfb), driven as a reader
// would drive it: xdotool moves the pointer, clicks, turns the wheel and
// types; the screen is read back through xterm's own print action (F12 is
// bound to print the whole screen into a file), so the test sees what the
// terminal shows.
//
//   XtermWindow xterm;
//   if (!xterm.missing().empty()) GTEST_SKIP() << xterm.missing();
//   xterm.Start("TERM=xterm ./indexview");
//   xterm.WaitFor("Select with arrow keys");
//   xterm.Click(35, 12, 2);   // a double click on the cell

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class XtermWindow {
 public:
  XtermWindow();   // finds Xvfb, xterm and xdotool; starts nothing
  ~XtermWindow();  // ends the xterm and the server, removes the directory
  XtermWindow(const XtermWindow&) = delete;
  XtermWindow& operator=(const XtermWindow&) = delete;

  // Empty when the tools are there; else which one is missing.
  const std::string& missing() const { return missing_; }
  // Starts the X server and an 80x25 xterm running the shell command; false
  // (with the reason in missing()) when either does not come up.
  bool Start(const std::string& command);

  // The screen's rows as xterm prints them, one line per row.
  std::string Screen();
  std::string WaitUntil(const std::function<bool(const std::string&)>& test,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));
  std::string WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));

  // The pointer to the middle of the cell (1-based), then the first button count times.
  void Click(int column, int row, int count = 1);
  // The same with Shift held down: the terminal's own selection.
  void ShiftClick(int column, int row, int count = 1);
  // Button 4 (the wheel up) or 5 (down) where the pointer is.
  void Wheel(int button);
  // Keys as xdotool names them ("Escape", "q").
  void Key(const std::string& keys);

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::string X(const std::string& arguments) const;  // xdotool on this display
  std::string PointAt(int column, int row) const;      // "mousemove" to the cell's middle

  std::string missing_;
  std::filesystem::path directory_;  // the screen dump and the test's files
  std::string display_;              // ":N"
  int serverPid_ = 0;
  int xtermPid_ = 0;
  std::string window_;               // the xterm's window id
  int cellWidth_ = 0, cellHeight_ = 0;
};
