/*
 * Builds the PC from the terminal upwards, runs the program on it and ends the process. The
 * session comes first, the presenter draws through it, the keyboard, sleeper and program runner
 * use both, and the machine is built over them. The callbacks set before the program starts hold
 * references to locals of this function, which stay alive because it ends in Process::Exit and
 * does not return.
 */
#include "platform/terminal/terminal_pc.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/host_file_system.h"
#include "platform/terminal/host_programs.h"
#include "platform/terminal/session_handover.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/terminal_session.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

int RunTerminalPc(HostProcess& process, const TerminalSettings& settings, const TerminalPcParts& parts,
                  const std::function<void(Machine&)>& program) {
  const std::string& name = process.name();
  auto fail = [&name](const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
    return 1;
  };
  auto session = std::make_unique<TerminalSession>(STDIN_FILENO, STDOUT_FILENO);
  // Until Open succeeds a failure needs only a message and the result 1.
  if (std::string problem = session->Unusable(); !problem.empty()) return fail(problem);
  TerminalSize size = session->MeasureSize().value_or(TerminalSize{kMinimumColumns, kMinimumRows});

  PcConfig config;
  config.adapter = settings.adapter;
  config.initialMode = settings.initialMode;
  config.rows = ChooseScreenRows(settings.adapter, size.rows);
  // Called after the settings are filled in, so the caller's changes win.
  if (parts.configure) parts.configure(config);

  std::string error;
  if (!session->Open(settings, error)) return fail(error);
  SetEndingNotes(session->restore(), name);
  auto presenter = std::make_unique<TerminalPresenter>(*session, TerminalOutputOf(settings));
  TerminalKeyboard terminalKeyboard(*session, *presenter, settings);
  KeyboardBios& keyboard = parts.keyboard ? parts.keyboard(terminalKeyboard) : terminalKeyboard;
  TerminalSleeper sleeper(*session, *presenter);
  HostFileSystem files;
  SessionHandover handover(*session, *presenter);
  HostPrograms programs(handover, environ, settings.charset);
  // Called without a test for empty, unlike configure and keyboard: the caller must set dos.
  Dos& services = parts.dos(programs);
  auto pc = std::make_unique<PcMachine>(config, keyboard, process, files, services, sleeper);
  // The machine needs the keyboard and the keyboard needs the presenter, so the presenter learns
  // of the machine only now.
  presenter->Attach(*pc);
  // A resized terminal gets the rows that fit, chosen as at the start.
  presenter->FitRowsWith([&pc, &settings](unsigned terminalRows) {
    pc->FitTextRows(ChooseScreenRows(settings.adapter, terminalRows));
  });

  process.SetSignalRemover([&session](const std::string& hostPath, long long keepBytes) {
    SetRemovalAtSignalEnd(session->restore(), hostPath, keepBytes);
  });
  // Every end from here on: the terminal back, then what the program left
  // on its screen (a message before it ended) where the reader can read it.
  process.SetGiveBack([&session, &presenter] {
    // The text is fetched while the session is still open but printed after Close, so that it
    // lands on the screen the user returns to.
    std::string leftover = presenter->LeftoverText();
    session->Close();
    if (!leftover.empty()) {
      std::fwrite(leftover.data(), 1, leftover.size(), stdout);
      // Flushed at once, so the text does not depend on how the process ends.
      std::fflush(stdout);
    }
  });
  try {
    program(pc->machine());
  } catch (const std::exception& e) {
    process.Exit(1, std::string("stopped by an internal error: ") + e.what());
  }
  // Reached only when the program returned normally, as Exit in the handler does not come back.
  process.Exit(0);
}
