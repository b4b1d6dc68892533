#pragma once
// The entry point of the PC shown in a Unix terminal: checks and takes the
// terminal, builds the modelled PC with the terminal as its screen and
// keyboard and with programs run in the terminal, runs a program on it, and
// gives the terminal back on every way out (README.md beside this file
// follows the screen's road to the terminal). Once the terminal is taken it
// does not return: the process ends through Process::Exit (0 when the
// program returns, 1 with the reason after an internal error), without
// unwinding. It returns 1, after a message, only when there is no usable
// terminal.
//
// The PC's DOS is the caller's to make, over the program execution in this
// terminal, and so is anything it changes on the PC.

#include <functional>

#include "platform/dos.h"
#include "platform/keyboard_bios.h"
#include "platform/machine.h"
#include "platform/pc/pc_machine.h"
#include "platform/terminal/host_process.h"
#include "platform/terminal/terminal_settings.h"

struct TerminalPcParts {
  // The configuration the PC is built with, after the terminal's settings
  // and size gave the adapter, the mode and the rows.
  std::function<void(PcConfig&)> configure;
  // The keyboard the PC reads, over the terminal's; the same one when empty.
  std::function<KeyboardBios&(KeyboardBios& terminal)> keyboard;
  // The DOS the PC holds, over the programs run in the terminal; it lives
  // as long as the process.
  std::function<Dos&(DosPrograms& programs)> dos;
};

int RunTerminalPc(HostProcess& process, const TerminalSettings& settings, const TerminalPcParts& parts,
                  const std::function<void(Machine&)>& program);
