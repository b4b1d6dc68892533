// A small program for the hand-over tests: it runs on the PC in the terminal,
// draws a known screen and, on its keys, runs a program with the terminal
// handed over or rings the bell.
//   e: runs PROBE_CHILD with the tail PROBE_TAIL, then draws its screen
//      again (at the rows it has then) and shows "RAN <DOS code>"
//   b: writes BEL through the console        q: returns normally

#include <unistd.h>

#include <string>

#include "app/run_in_terminal.h"

namespace {

void Put(Machine& m, int column, int row, std::uint8_t attr, const std::string& text) {
  m.console.SetTextAttr(attr);
  m.console.GotoXY(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row));
  m.console.Write(text);
}

// The whole screen, as at the start and, as the viewer does, after a run.
void Draw(Machine& m) {
  m.video.SetBlinking(false);
  m.console.SetTextAttr(0x1F);
  m.console.Window(1, 1, 80, m.video.TextRows());
  m.console.ClrScr();
  const int rows = m.video.TextRows();
  Put(m, 1, 1, 0x1F, "HANDOVER PROBE rows " + std::to_string(rows));
  Put(m, 1, 2, 0x1F, "PID " + std::to_string(getpid()) + " ");
  Put(m, 1, rows, 0x70, "STATUS \x10 end");
  m.video.SetCursorShape(0x20, 0);  // hidden
}

void Probe(Machine& m) {
  Draw(m);
  int runs = 0;
  int bells = 0;
  for (;;) {
    BiosKey key = m.keyboard.ReadKey();
    switch (key.character) {
      case 'e': {
        const std::string path = m.process.Environment("PROBE_CHILD").value_or("");
        const std::string tail = m.process.Environment("PROBE_TAIL").value_or("");
        DosError result = m.dos.programs.Execute(path, tail);
        Draw(m);
        Put(m, 1, 4, 0x1E,
            "RAN " + std::to_string(static_cast<int>(result)) + " COUNT " + std::to_string(++runs) + " ");
        break;
      }
      case 'b':
        m.console.Write("\x07");
        Put(m, 1, 5, 0x1E, "BELL " + std::to_string(++bells));
        break;
      case 'q':
        return;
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
