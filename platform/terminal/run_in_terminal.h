#pragma once
// The entry point of a program that runs on the modelled PC in a Unix
// terminal: checks and takes the terminal, builds the PC with the terminal as
// its screen and keyboard, runs the program, gives the terminal back on every
// way out and gives the exit code: 0 at a normal return, the code given to
// Process::Exit, 1 with a message when there is no usable terminal.
//
// Settings from the environment: VIEWER_ADAPTER, VIEWER_ESC_TIMEOUT_MS, and
// TERM, COLORTERM, NO_COLOR for the default adapter.

#include <functional>

#include "platform/machine.h"

int RunInTerminal(int argc, char** argv, const std::function<void(Machine&)>& program);
