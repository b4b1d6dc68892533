#pragma once
// The terminal's cursor as the PC shows it: hidden, or at its cell with its
// shape (a blinking underline or block, DECSCUSR) and shown.

#include <string>

#include "platform/terminal/terminal_picture.h"

void WriteCursor(TerminalPicture& picture, const TerminalFrame& next, int rows, const WriterOptions& options,
                 std::string& out);
