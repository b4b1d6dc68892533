#pragma once
// Which of the terminal's mouse reports the viewer takes, and as what: the
// first button going down is a click, the wheel's buttons are its steps; a
// button going up, the pointer moving, the other buttons and cells past the
// last one a screen row holds are nothing to it. Pure.

#include <cstdint>
#include <optional>

#include "platform/mouse_event.h"
#include "platform/terminal/key_parser.h"

std::optional<MouseEvent> MouseEventOf(const MouseReport& report, std::uint8_t wheelLines);
