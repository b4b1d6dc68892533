/*
 * Gathers the settings for the terminal, expanded memory, printer and hooks before any PC exists,
 * and stops at the first problem with a message on standard error and the result 1. Once they
 * pass, it fills a set of callbacks and gives them to RunTerminalPc, which gets the program to run
 * as well. The callbacks refer to locals of this function, so they may be called only while it is
 * still running.
 */
#include "app/run_in_terminal.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/host_dos.h"
#include "platform/printer/printer_setting.h"
#include "platform/terminal/host_locale.h"
#include "platform/terminal/host_process.h"
#include "platform/terminal/terminal_pc.h"
#include "platform/terminal/terminal_settings.h"
#include "platform/terminal/terminfo_database.h"

extern char** environ;

int RunInTerminal(int argc, char** argv, MachineHooks& hooks, const std::function<void(Machine&)>& program) {
  HostProcess process(argc, argv, environ);
  auto fail = [&process](const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", process.name().c_str(), message.c_str());
    return 1;
  };
  // An unset variable gives no value and one set to nothing gives an empty string, so the readers
  // can tell the two apart.
  const EnvironmentLookup lookup = [](const char* variable) -> std::optional<std::string> {
    const char* value = std::getenv(variable);
    if (!value) return std::nullopt;
    return std::string(value);
  };
  const std::optional<std::string> term = lookup("TERM");
  const std::optional<TerminfoEntry> entry = term ? LoadTerminfo(*term, TerminfoDirectories(lookup)) : std::nullopt;
  SettingsResult read = ReadTerminalSettings(lookup, entry, LocaleCodeset(lookup));
  if (!read.error.empty()) return fail(read.error);
  if (std::string cannot = TerminalCannotShowScreen(entry, term); !cannot.empty()) return fail(cannot);
  const EmsSetting ems = ReadEmsSetting(lookup("VIEWER_EMS"));
  if (!ems.error.empty()) return fail(ems.error);
  PrinterChoice printer = OpenPrinterFromSetting(std::getenv);
  if (!printer.error.empty()) return fail(printer.error);
  if (std::string problem = hooks.Read(lookup); !problem.empty()) return fail(problem);

  std::unique_ptr<HostDos> dos;  // lives until the process ends, as the PC does
  TerminalPcParts parts;
  parts.configure = [&hooks](PcConfig& config) { hooks.Configure(config); };
  parts.keyboard = [&hooks](KeyboardBios& terminal) -> KeyboardBios& { return hooks.Keyboard(terminal); };
  // HostDos needs the DosPrograms passed in here, so it is built in the callback but kept in the
  // outer variable, because the returned reference must outlive the call. A second call would
  // destroy the first HostDos while its services might still be in use.
  parts.dos = [&](DosPrograms& programs) -> Dos& {
    dos = std::make_unique<HostDos>(*printer.device, programs, ems.kilobytes);
    return hooks.Services(dos->services());
  };
  return RunTerminalPc(process, read.settings, parts, program);
}
