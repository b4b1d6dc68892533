// A small program for the terminal tests: it runs on the PC in the terminal,
// draws a known screen, shows every key it reads with its character and scan
// code, and ends in the way the keys ask for.
//   q: returns normally            x: Process::Exit(203)
//   m: leaves a message and returns  c: shows the cursor as a block
//   z: waits 300 ms in Delay       i: Process::ExitImmediately(254)
//   t: reads typed text from now on, as a line editor does (8-bit meta
//      characters are the characters, not Alt keys)
// PROBE_MARK=file: an exit handler writes "handlers ran" into file.
// PROBE_KEYS=file: "READY pid" and then each key's line go into file as well,
// for terminals whose screen a test cannot read (a real xterm).

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/run_in_terminal.h"

namespace {

void Put(Machine& m, int column, int row, std::uint8_t attr, const std::string& text) {
  m.console.SetTextAttr(attr);
  m.console.GotoXY(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
  m.console.Write(text);
}

std::string Hex(std::uint8_t value) {
  char buffer[4];
  std::snprintf(buffer, sizeof buffer, "%02X", value);
  return buffer;
}

void Probe(Machine& m) {
  if (std::optional<std::string> mark = m.process.Environment("probe_mark")) {
    std::string path = *mark;
    m.process.AddExitHandler([path] {
      if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs("handlers ran\n", f);
        std::fclose(f);
      }
    });
  }
  m.video.SetBlinking(false);
  m.console.SetTextAttr(0x1F);
  m.console.ClrScr();
  int rows = m.video.TextRows();
  Put(m, 1, 1, 0x1F, "PROBE READY rows " + std::to_string(rows) + " mode " + std::to_string(m.video.CurrentMode()));
  Put(m, 1, 2, 0x1F, "PID " + std::to_string(getpid()) + " ");
  Put(m, 1, rows, 0x70, "STATUS \x10 box \xC9\xCD\xBB end");
  m.video.SetCursorShape(0x20, 0);  // hidden
  FILE* keyLog = nullptr;
  if (std::optional<std::string> keys = m.process.Environment("probe_keys")) {
    keyLog = std::fopen(keys->c_str(), "w");
    if (keyLog) {
      std::fputs(("READY " + std::to_string(getpid()) + "\n").c_str(), keyLog);
      std::fflush(keyLog);
    }
  }
  int count = 0;
  for (;;) {
    m.keyboard.Idle();
    if (!m.keyboard.KeyWaiting()) continue;
    BiosKey key = m.keyboard.ReadKey();
    ++count;
    const std::string shown = "KEY " + std::to_string(count) + ": " + Hex(key.character) + " " + Hex(key.scanCode);
    Put(m, 1, 3, 0x1E, shown + "   ");
    if (keyLog) {
      std::fputs((shown + "\n").c_str(), keyLog);
      std::fflush(keyLog);
    }
    switch (key.character) {
      case 'q':
        return;
      case 'x':
        m.process.Exit(203);
        return;
      case 'i':
        m.process.ExitImmediately(254);
        return;
      case 'm':
        m.console.SetTextAttr(0x07);
        m.console.ClrScr();
        m.console.WriteLine("");
        m.console.WriteLine("Valid colours 0..18");
        return;
      case 'c':
        m.video.SetCursorPosition(0, 4, 9);
        m.video.SetCursorShape(0, 15);
        break;
      case 't':
        m.keyboard.SetTypingText(true);
        break;
      case 'z':
        Put(m, 1, 5, 0x1F, "SLEEPING");
        m.console.Delay(300);
        Put(m, 1, 5, 0x1F, "AWAKE   ");
        break;
      default:
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  NoMachineHooks hooks;
  return RunInTerminal(argc, argv, hooks, Probe);
}
