// The keyboard BIOS on a terminal's bytes, read through a pipe: a burst larger
// than the key buffer arrives whole, and an Esc waits for the rest of its
// sequence exactly as long as the Esc timeout says.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal/terminal_keyboard.h"
#include "tests/support/case_names.h"

namespace {

using case_names::PrintTo;  // cases print as their names

// A keyboard reading the far end of a pipe the test writes terminal bytes into.
class PipeKeyboard {
 public:
  explicit PipeKeyboard(unsigned escTimeoutMs) {
    EXPECT_EQ(pipe(fds_), 0);
    session_ = std::make_unique<TerminalSession>(fds_[0], fds_[1]);
    presenter_ = std::make_unique<TerminalPresenter>(*session_, WriterOptions{});
    TerminalSettings settings;
    settings.escTimeoutMs = escTimeoutMs;
    keyboard_ = std::make_unique<TerminalKeyboard>(*session_, *presenter_, settings);
  }
  ~PipeKeyboard() {
    keyboard_.reset();
    presenter_.reset();
    session_.reset();
    close(fds_[0]);
    close(fds_[1]);
  }

  void Send(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  TerminalKeyboard& keyboard() { return *keyboard_; }

  // Every key there is now, character and scan code.
  std::vector<std::pair<int, int>> TakeKeys() {
    std::vector<std::pair<int, int>> keys;
    while (keyboard_->KeyWaiting()) {
      BiosKey key = keyboard_->ReadKey();
      keys.emplace_back(key.character, key.scanCode);
    }
    return keys;
  }

 private:
  int fds_[2] = {-1, -1};
  std::unique_ptr<TerminalSession> session_;
  std::unique_ptr<TerminalPresenter> presenter_;
  std::unique_ptr<TerminalKeyboard> keyboard_;
};

TEST(TerminalKeyboard, BurstLargerThanTheKeyBufferArrivesWhole) {
  PipeKeyboard pipe(50);
  std::string burst;
  for (int i = 0; i < 150; ++i) burst += "\x1b[B";  // Down, as tmux send-keys -N 150 Down sends it
  burst += "pasted text, longer than thirty-two characters";
  pipe.Send(burst);
  std::vector<std::pair<int, int>> keys = pipe.TakeKeys();
  ASSERT_EQ(keys.size(), 196u);
  for (int i = 0; i < 150; ++i) EXPECT_EQ(keys[i], (std::pair<int, int>{0, 0x50})) << "key " << i;
  std::string text;
  for (int i = 150; i < 196; ++i) text.push_back(static_cast<char>(keys[i].first));
  EXPECT_EQ(text, "pasted text, longer than thirty-two characters");
  EXPECT_FALSE(pipe.keyboard().KeyWaiting());
}

// Esc, a pause, then the rest of PgDn's sequence.
struct EscPause {
  const char* name;
  unsigned timeoutMs;                     // VIEWER_ESC_TIMEOUT_MS
  unsigned pauseMs;                       // between the Esc and the rest
  std::vector<std::pair<int, int>> keys;  // what the keyboard gives
};

class EscTimeout : public testing::TestWithParam<EscPause> {};

TEST_P(EscTimeout, RestOfTheSequenceBelongsToTheEscOnlyWithinTheTimeout) {
  const EscPause& c = GetParam();
  PipeKeyboard pipe(c.timeoutMs);
  pipe.Send("\x1b");
  EXPECT_FALSE(pipe.keyboard().KeyWaiting());  // the Esc waits
  std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
  std::vector<std::pair<int, int>> keys = pipe.TakeKeys();
  pipe.Send("[6~");
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (auto key : pipe.TakeKeys()) keys.push_back(key);
  EXPECT_EQ(keys, c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    PauseBeforeOrPastTheTimeout, EscTimeout,
    testing::Values(EscPause{"PauseWithinTheTimeoutGivesPgDn", 1000, 20, {{0, 0x51}}},
                    EscPause{"PausePastTheTimeoutGivesEscAndThreeCharacters",
                             30,
                             250,
                             {{0x1B, 0x01}, {'[', 0x1A}, {'6', 0x07}, {'~', 0x29}}}),
    [](const testing::TestParamInfo<EscPause>& info) { return info.param.name; });

}  // namespace
