#pragma once
// The colour codes (SGR) the terminal is sent: from scratch, or the shortest
// change from the pen it has to the style a cell wants.

#include <string>

#include "platform/terminal/cell_look.h"
#include "platform/terminal/terminal_picture.h"

// The SGR sequence that sets style from scratch, in the colours the terminal
// knows: the reset as an empty first parameter ("\x1b[;...m"; "\x1b[m" for
// the terminal's own style).
void AppendFullSgr(const CellStyle& style, const WriterOptions& options, std::string& out);

// Sets the terminal's pen to style, with the shorter of a change and a fresh
// start (on the Linux console, a fresh start when an SGR 90..97 foreground
// goes). On a terminal of eight colours the colours go as EightColourStyle
// chooses them.
void SetPen(TerminalPicture& picture, const CellStyle& style, const WriterOptions& options, std::string& out);
