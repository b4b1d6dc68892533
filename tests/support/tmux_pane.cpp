/*
 * Drives a terminal program in a detached tmux session and reads its screen back as text. Start
 * opens the session named v, which the header's capture and key commands address, so it has to
 * come first. The waits poll every 50 ms until a condition holds or the limit passes, and they
 * show a timeout only through what they return. ScreenRow and ScreenLook work on captured text
 * alone and need no running pane.
 */
#include "tests/support/tmux_pane.h"

#include <fstream>
#include <thread>

void TmuxPane::Start(const std::string& command) const {
  Tmux("new-session -d -s v -x " + std::to_string(columns_) + " -y " + std::to_string(rows_) + " " +
       ShellQuote(command));
}

// The screen is captured at least once, even with a limit of zero. After a timeout the result is a
// screen that failed the test, so the caller has to check it again.
std::string TmuxPane::WaitUntil(const std::function<bool(const std::string&)>& test,
                                std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::string screen;
  do {
    screen = Screen();
    if (test(screen)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return screen;
}

std::string TmuxPane::WaitFor(const std::string& text, bool gone, std::chrono::milliseconds limit) const {
  return WaitUntil([&](const std::string& screen) { return (screen.find(text) != std::string::npos) != gone; }, limit);
}

std::string ScreenRow(const std::string& screen, int row) {
  std::size_t start = 0;
  for (int i = 1; i < row; ++i) {
    start = screen.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  // In a last row without a newline, find gives npos; the huge count is cut at the end of the
  // text. Row 2 of "ab\ncd" starts at 3 and gives "cd".
  return screen.substr(start, screen.find('\n', start) - start);
}

std::string WaitForFileWord(const std::filesystem::path& path, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // Opened afresh each turn, so a file that does not exist yet or is still empty is simply tried
    // again.
    std::ifstream in(path);
    std::string word;
    if (in >> word) return word;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "";
}

// The colours carry over from row to row until a sequence changes them. Red "A" and a blank,
// "\x1B[31mA \n", give "[31/49/]A\n": the blank's cell is built as well, then cut off by endRow.
std::string ScreenLook(const std::string& screen) {
  std::string look, row, foreground = "39", background = "49", other;
  std::size_t trailing = 0;  // bytes of row that are blanks in the default background
  auto endRow = [&] {
    row.resize(row.size() - trailing);
    look += row + "\n";
    row.clear();
    trailing = 0;
  };
  for (std::size_t i = 0; i < screen.size();) {
    const char c = screen[i];
    if (c == '\x1B' && i + 1 < screen.size() && screen[i + 1] == '[') {
      // The next m is taken as the end, so the input may hold no other kind of escape sequence. An
      // unfinished one stops the parse, and the row so far is still written.
      const std::size_t end = screen.find('m', i);
      if (end == std::string::npos) break;
      std::string params = screen.substr(i + 2, end - i - 2);
      i = end + 1;
      if (params.empty()) params = "0";
      std::size_t at = 0;
      while (at <= params.size()) {
        std::size_t semi = params.find(';', at);
        if (semi == std::string::npos) semi = params.size();
        std::string p = params.substr(at, semi - at);
        // 38;5;n and 48;5;n (and their ;2;r;g;b forms) take the next numbers too.
        if ((p == "38" || p == "48") && semi < params.size()) {
          // For "38;5;196;1", kind is 4 and last is 8, so p becomes "38;5;196" and the loop goes
          // on with "1". Without this the 5 and the 196 would be taken for attributes.
          const std::size_t kind = params.find(';', semi + 1);
          const int more = params.compare(semi + 1, 1, "2") == 0 ? 3 : 1;
          std::size_t last = kind;
          for (int k = 0; k < more && last != std::string::npos; ++k) last = params.find(';', last + 1);
          if (last == std::string::npos) last = params.size();
          p = params.substr(at, last - at);
          semi = last;
        }
        if (p == "0") {
          foreground = "39";
          background = "49";
          other.clear();
        } else if (p.starts_with("38") || (p.size() == 2 && p[0] == '3') || (p.size() == 2 && p[0] == '9')) {
          foreground = p;
        } else if (p.starts_with("48") || (p.size() == 2 && p[0] == '4') || (p.size() == 3 && p.starts_with("10"))) {
          background = p;
        } else {
          // Attributes such as bold pile up in the order they come, until a 0 clears them.
          other += p + ",";
        }
        at = semi + 1;
      }
      continue;
    }
    if (c == '\n') {
      endRow();
      ++i;
      continue;
    }
    // One character (a UTF-8 sequence whole) with its colours.
    std::size_t length = 1;
    while (i + length < screen.size() && (static_cast<unsigned char>(screen[i + length]) & 0xC0) == 0x80) ++length;
    const bool blank = c == ' ';
    const std::string cell = "[" + (blank ? std::string() : foreground) + "/" + background + "/" + other + "]" +
                             screen.substr(i, length);
    row += cell;
    // Any visible cell sets the count back to 0, so only the run of blanks that ends the row is
    // cut.
    trailing = blank && background == "49" && other.empty() ? trailing + cell.size() : 0;
    i += length;
  }
  if (!row.empty()) endRow();
  return look;
}
