#pragma once
// The entry point of a program that runs on the modelled PC in a Unix
// terminal: checks and takes the terminal, builds the PC with the terminal as
// its screen and keyboard, runs the program, and gives the terminal back on
// every way out. Once the terminal is taken it does not return: the process
// ends through Process::Exit (0 when the program returns, 1 with the reason
// after an internal error), without unwinding. It returns 1, after a message,
// only when there is no usable terminal or a setting is wrong.
//
// Settings from the environment: VIEWER_ADAPTER, VIEWER_ESC_TIMEOUT_MS,
// VIEWER_EMS, the test settings (test_settings.h), and TERM, COLORTERM,
// NO_COLOR for the default adapter.

#include <functional>

#include "platform/machine.h"

int RunInTerminal(int argc, char** argv, const std::function<void(Machine&)>& program);
