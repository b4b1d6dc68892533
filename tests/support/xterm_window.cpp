/*
 * Drives an xterm under Xvfb through shell commands and reads its screen back from a file that
 * xterm prints. Start must succeed before anything else is used: it finds the display, then the
 * window on it, then the cell size, and each step needs the one before. Screen asks for a print
 * and waits for the file, and the waiting functions repeat that. The mouse functions turn 1-based
 * cells into pixels with the measured cell size.
 */
#include "tests/support/xterm_window.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/tmux_server.h"

namespace {

using namespace std::chrono_literals;

// Must agree with the 80x25 in the xterm's -geometry, since the cell size is the window's size
// divided by these.
constexpr int kColumns = 80, kRows = 25;

bool OnPath(const std::string& tool) { return Shell("command -v " + tool + " >/dev/null 2>&1 && echo yes") == "yes\n"; }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

XtermWindow::XtermWindow() {
  for (const char* tool : {"Xvfb", "xterm", "xdotool"}) {
    if (!OnPath(tool)) {
      missing_ = std::string(tool) + " is not installed (.ci/install-deps installs it)";
      return;
    }
  }
  // The process id and the object's address keep the directories of windows that exist at the same
  // time apart.
  directory_ = std::filesystem::temp_directory_path() / ("viewer-xterm-" + std::to_string(getpid()) + "-" +
                                                         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  std::filesystem::remove_all(directory_);
  std::filesystem::create_directories(directory_);
}

XtermWindow::~XtermWindow() {
  if (xtermPid_ > 0) kill(xtermPid_, SIGKILL);
  if (serverPid_ > 0) kill(serverPid_, SIGTERM);
  // directory_ is still empty when the constructor stopped at a missing tool.
  if (!directory_.empty()) std::filesystem::remove_all(directory_);
}

bool XtermWindow::Start(const std::string& command) {
  if (!missing_.empty()) return false;
  const std::filesystem::path number = directory_ / "display";
  // -displayfd: the server picks a free display and writes its number when it is ready.
  serverPid_ = std::atoi(Shell("Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" + ShellQuote(number.string()) +
                               " >/dev/null 2>&1 & echo $!")
                             .c_str());
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
    const std::string text = ReadFile(number);
    // The number counts only once its newline is there, so a half-written file is not taken: "1"
    // waits on, "12\n" gives ":12".
    if (!text.empty() && text.back() == '\n') {
      display_ = ":" + text.substr(0, text.size() - 1);
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  if (display_.empty()) {
    missing_ = "Xvfb did not start";
    return false;
  }
  // The printer command below writes screen.part and then renames it, so a file of this name is
  // complete as soon as it exists; Screen relies on that.
  const std::filesystem::path dump = directory_ / "screen";
  // No border, no scroll bar, the fixed font: cells of equal size from the window's corner.
  const std::string xterm =
      "DISPLAY=" + display_ + " xterm -geometry 80x25+0+0 -fn fixed -b 0 +sb" +
      " -xrm " + ShellQuote("XTerm*VT100.translations: #override <Key>F12: print()") +
      " -xrm " + ShellQuote("XTerm*printerCommand: cat > " + dump.string() + ".part && mv " + dump.string() +
                            ".part " + dump.string()) +
      " -xrm " + ShellQuote("XTerm*printAttributes: 0") + " -xrm " + ShellQuote("XTerm*printerExtent: true") +
      " -e sh -c " + ShellQuote(command) + " >/dev/null 2>&1 & echo $!";
  // The shell prints the pid of its background job; the window search goes by it, and the
  // destructor kills it.
  xtermPid_ = std::atoi(Shell(xterm).c_str());
  // --sync makes xdotool wait until a matching window exists; the first match is kept, and its
  // line end is cut off below.
  window_ = X("search --sync --pid " + std::to_string(xtermPid_) + " | head -1");
  while (!window_.empty() && window_.back() == '\n') window_.pop_back();
  if (window_.empty()) {
    missing_ = "the xterm window did not appear";
    return false;
  }
  int width = 0, height = 0;
  const std::string geometry = X("getwindowgeometry " + window_);
  const std::size_t at = geometry.find("Geometry: ");
  if (at == std::string::npos || std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height) != 2) {
    missing_ = "the xterm window's size is unknown: " + geometry;
    return false;
  }
  // With no border or scroll bar the window is all cells: 480x325 pixels would give cells of 6 by
  // 13.
  cellWidth_ = width / kColumns;
  cellHeight_ = height / kRows;
  // Screen and Key name no window, so their keys go to whichever one has the focus.
  X("windowfocus --sync " + window_);
  return true;
}

std::string XtermWindow::X(const std::string& arguments) const {
  return Shell("DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null");
}

std::string XtermWindow::Screen() {
  const std::filesystem::path dump = directory_ / "screen";
  // The last dump must go before the key is pressed, or the loop would return it as the new
  // screen.
  std::filesystem::remove(dump);
  X("key F12");
  for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
    if (std::filesystem::exists(dump)) return ReadFile(dump);
    std::this_thread::sleep_for(20ms);
  }
  // No dump came within 5 seconds; WaitUntil hands this empty text to its test like any other
  // screen.
  return "";
}

// Prints the screen anew each round. At the limit the last screen comes back although it failed
// the test, so callers must check it themselves. The limit is looked at only between rounds, so a
// slow Screen call can run past it.
std::string XtermWindow::WaitUntil(const std::function<bool(const std::string&)>& test,
                                   std::chrono::milliseconds limit) {
  std::string screen;
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    screen = Screen();
    if (test(screen)) return screen;
    std::this_thread::sleep_for(50ms);
  }
  return screen;
}

std::string XtermWindow::WaitFor(const std::string& text, std::chrono::milliseconds limit) {
  return WaitUntil([&](const std::string& s) { return s.find(text) != std::string::npos; }, limit);
}

// Only builds the arguments, so that callers can move and click in one xdotool run. With cells 6
// pixels wide, column 35 gives x = 34 * 6 + 3 = 207.
std::string XtermWindow::PointAt(int column, int row) const {
  const int x = (column - 1) * cellWidth_ + cellWidth_ / 2;
  const int y = (row - 1) * cellHeight_ + cellHeight_ / 2;
  return "mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y);
}

void XtermWindow::Click(int column, int row, int count) {
  X(PointAt(column, row) + " click --repeat " + std::to_string(count) + " --delay 80 1");
}

void XtermWindow::ShiftClick(int column, int row, int count) {
  // Shift goes down and up within one xdotool run, around both the move and the clicks.
  X("keydown shift " + PointAt(column, row) + " click --repeat " + std::to_string(count) + " --delay 80 1 keyup shift");
}

void XtermWindow::Wheel(int button) { X("click " + std::to_string(button)); }

void XtermWindow::Key(const std::string& keys) { X("key " + keys); }
