/*
 * Builds the modelled PC on top of the page's services and runs the program on it. The address's
 * settings are read first, because the keyboard, the process and the PC's configuration take their
 * values from them. Two callbacks tie the parts together later: one offers finished files before a
 * wait for a key, the other fits the rows again when the keyboard wakes.
 */
#include "platform/web/browser/run_in_browser.h"

#include <memory>

#include "platform/device_printer_bios.h"
#include "platform/model/model_dos_disks.h"
#include "platform/model/model_dos_files.h"
#include "platform/model/model_dos_memory.h"
#include "platform/model/model_ems.h"
#include "platform/model/model_file_system.h"
#include "platform/pc/pc_machine.h"
#include "platform/web/browser/browser_keyboard.h"
#include "platform/web/browser/browser_process.h"
#include "platform/web/browser/browser_screen.h"
#include "platform/web/browser/page_bridge.h"
#include "platform/web/browser/page_files.h"
#include "platform/web/page_file_system.h"
#include "platform/web/browser/page_help_file.h"
#include "platform/web/browser/page_printer.h"
#include "platform/web/browser/page_programs.h"
#include "platform/web/page_settings.h"

namespace {

// Everything below the PC, in the order each needs the one before.
struct PageServices {
  // The constructor of programs adds files to disks, so disks must stay declared above it: members
  // are built in the order declared.
  explicit PageServices(std::vector<std::string> pages) : programs(std::move(pages), disks) {}
  ModelFileSystem disks;
  PagePrinter printer;
  ModelEms ems;
  ModelDosFiles modelFiles{disks, printer, [] { return true; }};
  DownloadingFiles files{modelFiles, disks};
  ModelDosDisks drives{disks};
  DevicePrinterBios printerBios{printer};
  ModelDosMemory memory;
  PagePrograms programs;
  Dos dos{files, drives, programs, printerBios, &ems, memory};
};

}  // namespace

std::vector<std::uint8_t> PageDocumentImage() { return page::DocumentImage(); }

void ShowPageProblem(const std::string& message) { page::ShowEnded(1, message); }

int RunInBrowser(const std::function<void(Machine&)>& program) {
  const PageSettingsResult read = ReadPageSettings(page::Query());
  // Wrong settings end here, before any part of the PC is built.
  if (!read.error.empty()) {
    ShowPageProblem(read.error);
    return 1;
  }
  const PageSettings& settings = read.settings;
  BrowserScreen screen;
  BrowserKeyboard keyboard(screen, settings.wheelLines);
  BrowserSleeper sleeper(screen);
  BrowserProcess process(settings.arguments, screen);
  PageFileSystem files{std::string(PageHelpFile())};
  auto services = std::make_unique<PageServices>(page::PagesBeside());
  // This callback and the one for waking capture locals by reference, so they are valid only while
  // this function is on the stack.
  keyboard.BeforeWait([&services] { services->files.OfferWrittenFiles(); });

  PcConfig config;
  config.adapter = settings.adapter;
  config.initialMode = settings.initialMode;
  config.rows = PageScreenRows(settings.adapter, page::RowsThatFit());
  auto pc = std::make_unique<PcMachine>(config, keyboard, process, files, services->dos, sleeper);
  // The screen exists before the PC, whose keyboard, process and sleeper are built on it, so it
  // can be given the machine only now, and must be before the program runs.
  screen.Attach(*pc);
  // A window that changed size gets the rows that fit, chosen as at the start.
  keyboard.OnWake([&pc, &config] { pc->FitTextRows(PageScreenRows(config.adapter, page::RowsThatFit())); });
  program(pc->machine());
  // A program that simply returns ends with code 0.
  process.Exit(0);
}
