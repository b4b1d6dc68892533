// Alt with a key in a real xterm (Xvfb, the keys pressed with xdotool), in
// xterm's default settings, where Alt-c is the 8-bit character E3h (in a
// UTF-8 locale U+00E3). With an entry that says xterm, the program switches
// meta-sends-escape on and Alt-c arrives as Esc c, and switches it off on
// the way out (its own end or a signal's): a program after it gets xterm's
// own bytes again. With an entry that does not say xterm the mode stays as
// it is, and the 8-bit character itself reads as Alt-C. The probe writes
// each key it reads into a file, since the xterm's screen cannot be read
// from here.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "tests/support/temp_files.h"
#include "tests/support/tmux_server.h"
#include "tests/support/x_display.h"

namespace {

// Waits until the file holds text; false at the deadline.
bool WaitForText(const std::filesystem::path& file, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ReadAll(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

struct XtermCase {
  const char* name;
  const char* locale;    // LANG of the xterm and the probe
  const char* term;      // the entry the probe is given
  bool escapes;          // meta-sends-escape is on while the probe runs
  bool endBySignal;      // SIGTERM ends the probe, else its q key
  const char* afterAlt;  // what a program after the probe reads for Alt-c and a, as od writes it
  int afterBytes;        // how many bytes that is
  friend void PrintTo(const XtermCase& c, std::ostream* out) { *out << c.name; }
};

class XtermAltKeys : public ::testing::TestWithParam<XtermCase> {};

TEST_P(XtermAltKeys, AltCReachesTheProgramAsAltC) {
  const XtermCase& c = GetParam();
  XDisplay x;
  if (!x.missing().empty()) GTEST_SKIP() << x.missing();
  TempDir dir;
  const std::filesystem::path keys = dir.path / "keys", ready = dir.path / "ready", after = dir.path / "after";
  // After the probe, a raw read of what Alt-c and a send now.
  const std::string shell = "LANG=" + std::string(c.locale) + " TERM=" + c.term + " PROBE_KEYS=" +
                            ShellQuote(keys.string()) + " " + ShellQuote(TestProgramDirectory() + "/tty_probe") +
                            "; stty raw -echo; echo > " + ShellQuote(ready.string()) + "; head -c " +
                            std::to_string(c.afterBytes) + " | od -An -tx1 > " + ShellQuote(after.string()) +
                            "; sleep 30";
  x.Start("env LANG=" + std::string(c.locale) + " xterm -geometry 80x25+0+0 -e sh -c " + ShellQuote(shell));
  ASSERT_TRUE(WaitForText(keys, "READY")) << "the probe did not start in xterm";
  // The pointer over the window gives it the keyboard (there is no window manager).
  x.Run("xdotool mousemove 100 100 key alt+c");
  EXPECT_TRUE(WaitForText(keys, "KEY 1: 00 2E")) << ReadAll(keys);
  x.Run("xdotool key a");
  EXPECT_TRUE(WaitForText(keys, "KEY 2: 61 1E")) << "the next key as it is\n" << ReadAll(keys);
  // Where text is typed, Esc c is still Alt-C; the 8-bit character is the
  // character (U+00E3 and E3h are none of the PC's, so no key).
  x.Run("xdotool key t");
  ASSERT_TRUE(WaitForText(keys, "KEY 3: 74 14")) << ReadAll(keys);
  x.Run("xdotool key alt+c a");
  EXPECT_TRUE(WaitForText(keys, c.escapes ? "KEY 4: 00 2E\nKEY 5: 61 1E" : "KEY 4: 61 1E")) << ReadAll(keys);
  if (c.endBySignal) {
    const std::string log = ReadAll(keys);
    const pid_t pid = static_cast<pid_t>(std::stol(log.substr(log.find("READY ") + 6)));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
  } else {
    x.Run("xdotool key q");
  }
  ASSERT_TRUE(WaitForText(ready, "\n")) << "the probe did not end";
  x.Run("xdotool key alt+c a");
  ASSERT_TRUE(WaitForText(after, "\n"));
  EXPECT_EQ(ReadAll(after), std::string(c.afterAlt) + "\n") << "xterm's meta mode as it was before the probe";
}

INSTANTIATE_TEST_SUITE_P(
    Entries, XtermAltKeys,
    ::testing::Values(
        // Esc c while the probe runs, U+00E3 afterwards.
        XtermCase{"XtermInUtf8", "C.UTF-8", "xterm", true, false, " c3 a3 61", 3},
        // The same when a signal ends it.
        XtermCase{"XtermEndedBySignal", "C.UTF-8", "xterm", true, true, " c3 a3 61", 3},
        // Not xterm by its entry: the mode stays off, and U+00E3 is Alt-c.
        XtermCase{"Vt220InUtf8", "C.UTF-8", "vt220", false, false, " c3 a3 61", 3},
        // No locale: the byte E3h is Alt-c.
        XtermCase{"Vt220InAscii", "C", "vt220", false, false, " e3 61", 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
