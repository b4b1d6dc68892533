/*
 * Builds what the program needs in order of dependency, then runs it. Settings from the
 * environment are checked first, so that a bad one is reported on stderr and returns 1 before the
 * session opens. Presenter, keyboard and sleeper are then built on the open session and passed,
 * with files and DOS services, to the PC. Callbacks set on the process tie its ending to the
 * session, and from there both a normal return and a caught exception leave through process.Exit.
 */
#include "platform/terminal/run_in_terminal.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/host/fault_injecting_dos.h"
#include "platform/host/host_dos.h"
#include "platform/host_file_system.h"
#include "platform/pc/pc_machine.h"
#include "platform/printer/printer_setting.h"
#include "platform/terminal/crashing_keyboard.h"
#include "platform/terminal/host_locale.h"
#include "platform/terminal/host_process.h"
#include "platform/terminal/host_programs.h"
#include "platform/terminal/session_handover.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_settings.h"
#include "platform/terminal/terminfo_database.h"
#include "platform/terminal/test_settings.h"

extern char** environ;

namespace {

std::string ProgramName(int argc, char** argv) {
  // A caller may pass no argv[0], so messages then start with "viewer"; a path such as
  // /usr/bin/view is cut to view.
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
  // A variable set to nothing gives an empty string, an unset one nullopt, so the settings readers
  // can tell the two apart.
  const EnvironmentLookup lookup = [](const char* variable) -> std::optional<std::string> {
    const char* value = std::getenv(variable);
    if (!value) return std::nullopt;
    return std::string(value);
  };
  const std::optional<std::string> term = lookup("TERM");
  const std::optional<TerminfoEntry> entry = term ? LoadTerminfo(*term, TerminfoDirectories(lookup)) : std::nullopt;
  SettingsResult read = ReadTerminalSettings(lookup, entry, LocaleCodeset(lookup));
  if (!read.error.empty()) return Fail(name, read.error);
  // Refers into read, and the resize callback below uses it too, so read must stay alive while the
  // program runs.
  const TerminalSettings& settings = read.settings;
  const char* emsValue = std::getenv("VIEWER_EMS");
  const EmsSetting ems = ReadEmsSetting(emsValue ? std::optional<std::string>(emsValue) : std::nullopt);
  if (!ems.error.empty()) return Fail(name, ems.error);
  PrinterChoice printer = OpenPrinterFromSetting(std::getenv);
  if (!printer.error.empty()) return Fail(name, printer.error);
  const TestSettingsResult test = ReadTestSettings(lookup);
  if (!test.error.empty()) return Fail(name, test.error);

  auto session = std::make_unique<TerminalSession>(STDIN_FILENO, STDOUT_FILENO);
  if (std::string problem = session->Unusable(); !problem.empty()) return Fail(name, problem);
  // When the size can't be measured, the smallest size stands in, so the rows chosen below still
  // have a height to go by.
  TerminalSize size = session->MeasureSize().value_or(TerminalSize{kMinimumColumns, kMinimumRows});

  PcConfig config;
  config.adapter = settings.adapter;
  config.initialMode = settings.initialMode;
  config.rows = ChooseScreenRows(settings.adapter, size.rows);
  if (test.settings.heapBytes) config.heapBytes = *test.settings.heapBytes;

  std::string error;
  if (!session->Open(settings, error)) return Fail(name, error);
  SetEndingNotes(session->restore(), name);
  auto presenter = std::make_unique<TerminalPresenter>(*session, TerminalOutputOf(settings));
  TerminalKeyboard terminalKeyboard(*session, *presenter, settings);
  KeyboardBios* keyboard = &terminalKeyboard;
#ifdef VIEWER_TEST_HOOKS
  CrashingKeyboard crashing(terminalKeyboard, test.settings.crash);
  if (test.settings.crash != TestCrash::kNone) keyboard = &crashing;
#endif
  TerminalSleeper sleeper(*session, *presenter);
  HostFileSystem files;
  SessionHandover handover(*session, *presenter);
  HostPrograms programs(handover, environ);
  auto dos = std::make_unique<HostDos>(*printer.device, programs, ems.kilobytes);
  std::unique_ptr<FaultInjectingDos> faulty;
  // The faulty services wrap those of dos, so dos is declared first and is destroyed after them.
  if (test.settings.swapFault != SwapFault::kNone) {
    faulty = std::make_unique<FaultInjectingDos>(dos->services(), test.settings.swapFault);
  }
  Dos& services = faulty ? faulty->services() : dos->services();
  auto pc = std::make_unique<PcMachine>(config, *keyboard, process, files, services, sleeper);
  // The presenter had to exist before the PC, whose keyboard and sleeper use it, so the two are
  // joined only now.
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
    // The text is taken before the session closes and printed after it; flushing here means it
    // doesn't depend on how the process ends.
    std::string leftover = presenter->LeftoverText();
    session->Close();
    if (!leftover.empty()) {
      std::fwrite(leftover.data(), 1, leftover.size(), stdout);
      std::fflush(stdout);
    }
  });
  try {
    program(pc->machine());
  } catch (const std::exception& e) {
    process.Exit(1, std::string("stopped by an internal error: ") + e.what());
  }
  // No return value follows, so Exit must not come back here.
  process.Exit(0);
}
