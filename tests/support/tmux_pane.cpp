#include "tests/support/tmux_pane.h"

#include <fstream>
#include <thread>

void TmuxPane::Start(const std::string& command) const {
  Tmux("new-session -d -s v -x " + std::to_string(columns_) + " -y " + std::to_string(rows_) + " " +
       ShellQuote(command));
}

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
  return screen.substr(start, screen.find('\n', start) - start);
}

std::string WaitForFileWord(const std::filesystem::path& path) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(path);
    std::string word;
    if (in >> word) return word;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "";
}
