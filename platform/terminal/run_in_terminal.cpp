/*
 * Runs a program written for a PC machine inside the user's terminal and returns its exit code.
 * Settings, the EMS size and the printer are read first, so that a bad value ends the run with a
 * message on stderr before the terminal session is opened. The session, presenter, keyboard and
 * DOS services are then built on one another and joined in the machine the program gets.
 * Afterwards the screen's leftover text is taken, the session closed, and text and errors printed.
 */
#include "platform/terminal/run_in_terminal.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/host/host_dos.h"
#include "platform/host_file_system.h"
#include "platform/pc/pc_machine.h"
#include "platform/printer/printer_setting.h"
#include "platform/terminal/host_process.h"
#include "platform/terminal/host_programs.h"
#include "platform/terminal/session_handover.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_settings.h"

extern char** environ;

namespace {

// Takes what follows the last slash, so "/usr/bin/viewer" gives "viewer"; a missing argv[0] gives
// the fixed name.
std::string ProgramName(int argc, char** argv) {
  std::string name = argc > 0 && argv[0] ? argv[0] : "viewer";
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

int Fail(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
  return 1;
}

}  // namespace

int RunInTerminal(int argc, char** argv, const std::function<void(Machine&)>& program) {
  const std::string name = ProgramName(argc, argv);
  HostProcess process(argc, argv, environ);
  // An unset variable is passed on as nullopt, distinct from one set to an empty string.
  SettingsResult read = ReadTerminalSettings([&](const char* variable) -> std::optional<std::string> {
    const char* value = std::getenv(variable);
    if (!value) return std::nullopt;
    return std::string(value);
  });
  if (!read.error.empty()) return Fail(name, read.error);
  // Refers into read, and the row-fitting callback below holds it too, so read must stay in scope.
  const TerminalSettings& settings = read.settings;
  const char* emsValue = std::getenv("VIEWER_EMS");
  const EmsSetting ems = ReadEmsSetting(emsValue ? std::optional<std::string>(emsValue) : std::nullopt);
  if (!ems.error.empty()) return Fail(name, ems.error);
  PrinterChoice printer = OpenPrinterFromSetting(std::getenv);
  if (!printer.error.empty()) return Fail(name, printer.error);

  auto session = std::make_unique<TerminalSession>(STDIN_FILENO, STDOUT_FILENO);
  if (std::string problem = session->Unusable(); !problem.empty()) return Fail(name, problem);
  TerminalSize size = session->MeasureSize().value_or(TerminalSize{kMinimumColumns, kMinimumRows});

  PcConfig config;
  config.adapter = settings.adapter;
  config.initialMode = settings.initialMode;
  config.rows = ChooseScreenRows(settings.adapter, size.rows);

  std::string error;
  if (!session->Open(settings, error)) return Fail(name, error);
  // Locals are destroyed in reverse order, so each object is declared after those it refers to.
  auto presenter = std::make_unique<TerminalPresenter>(*session, WriterOptionsOf(settings));
  TerminalKeyboard keyboard(*session, *presenter, settings);
  TerminalSleeper sleeper(*session, *presenter);
  HostFileSystem files;
  SessionHandover handover(*session, *presenter);
  HostPrograms programs(handover, environ);
  auto dos = std::make_unique<HostDos>(*printer.device, programs, ems.kilobytes);
  auto pc = std::make_unique<PcMachine>(config, keyboard, process, files, dos->services(), sleeper);
  presenter->Attach(*pc);
  // A resized terminal gets the rows that fit, chosen as at the start.
  presenter->FitRowsWith([&pc, &settings](unsigned terminalRows) {
    pc->FitTextRows(ChooseScreenRows(settings.adapter, terminalRows));
  });

  int code = 0;
  std::string failure;
  try {
    program(pc->machine());
    // Reached only when the program returns normally; an exit request skips it and carries its own
    // code.
    process.RunExitHandlers();
  } catch (const ProcessExitRequest& exit) {
    code = exit.code;
  } catch (const std::exception& e) {
    failure = std::string("stopped by an internal error: ") + e.what();
    code = 1;
  }
  // Has to be fetched before the session closes, and is printed only after.
  std::string leftover = presenter->LeftoverText();
  session->Close();
  // What the program left on its screen (a message before it ended) stays readable.
  if (!leftover.empty()) {
    std::fwrite(leftover.data(), 1, leftover.size(), stdout);
    // stdout may be buffered while stderr is not: flushing keeps this text ahead of the failure
    // message.
    std::fflush(stdout);
  }
  if (!failure.empty()) Fail(name, failure);
  return code;
}
