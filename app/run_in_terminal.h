#pragma once
// The whole program on the PC in a Unix terminal: reads the settings of the
// PC (VIEWER_ADAPTER, VIEWER_ESC_TIMEOUT_MS, VIEWER_CHARSET,
// VIEWER_TERMINAL_BCE, VIEWER_EMS, VIEWER_PRINTER, and TERM, COLORTERM,
// NO_COLOR for the default adapter) and those of the hooks it is linked
// with, builds the host's DOS with its printer and expanded memory, and runs
// the program on the PC in the terminal (platform/terminal/terminal_pc.h).
// Once the terminal is taken it does not return; it returns 1, after a
// message, only when there is no usable terminal or a setting is wrong.

#include <functional>

#include "app/machine_hooks.h"
#include "platform/machine.h"

int RunInTerminal(int argc, char** argv, MachineHooks& hooks, const std::function<void(Machine&)>& program);
