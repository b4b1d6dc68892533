#pragma once
// Reads keys out of the bytes a terminal sends: xterm and its kin (CSI and SS3
// with modifier parameters), the Linux console, rxvt, screen and tmux, plain
// characters, control bytes, UTF-8, Esc as an Alt prefix, the 8-bit meta
// characters of xterm as Alt, and the mouse reports of xterm's SGR form and
// its older byte form. Pure: bytes in,
// one result out. The terminal's own key sequences (from its terminfo entry)
// are read where the built-in forms find no key, and typed characters are
// read in the terminal's character set.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/keyboard_bios.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminfo_keys.h"

// The few codes on which terminals disagree: ESC [23~ and ESC [24~ are F11
// and F12 in xterm's family but Shift-F1 and Shift-F2 on the Linux console and rxvt.
enum class TerminalFamily : std::uint8_t { Xterm, Linux, Rxvt };

enum class ParseOutcome : std::uint8_t {
  Key,       // the first `consumed` bytes are one key
  NeedMore,  // the bytes so far begin a longer sequence; nothing consumed
  Rejected,  // the first `consumed` bytes are no key and are dropped
  Mouse,     // the first `consumed` bytes are one mouse report
};

// A mouse report as the terminal sent it, in either form.
struct MouseReport {
  std::uint16_t button = 0;  // xterm's button code: 0..2 buttons, +4 Shift, +8 Meta, +16 Ctrl, +32 motion, +64 wheel
  std::uint16_t column = 0;  // 1-based terminal cell
  std::uint16_t row = 0;
  bool released = false;     // a button went up (the SGR form's 'm'; the old form's button 3)
};

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::NeedMore;  // what the bytes were
  BiosKey key;                                    // the key, for ParseOutcome::Key
  std::size_t consumed = 0;                       // bytes taken from the front
  // The same bytes read as Alt with a key, where they are also a typed
  // character: xterm without meta-sends-escape sends Alt-c as the character
  // 0x80 + 'c' (in a UTF-8 locale as U+00E3). Where no text is typed, that
  // reading is the key; key then is the character typed. altOnly: the PC
  // has no such character, and where text is typed the bytes are no key.
  bool hasAlt = false;
  BiosKey alt;
  bool altOnly = false;
  MouseReport mouse;                              // the report, for ParseOutcome::Mouse
};

// Longest escape sequence taken; a longer one is dropped.
inline constexpr std::size_t kMaxSequenceBytes = 32;

// How to read a terminal's bytes.
struct KeyReading {
  TerminalFamily family = TerminalFamily::Xterm;    // how to read the disputed codes
  TerminalCharset charset = TerminalCharset::Utf8;  // what typed characters arrive in
  const KeySequences* sequences = nullptr;          // the terminal's own; none when null
};

ParseResult ParseTerminalKey(std::span<const std::uint8_t> bytes, const KeyReading& reading);

// UTF-8 characters, no sequences of the terminal's own.
ParseResult ParseTerminalKey(std::span<const std::uint8_t> bytes, TerminalFamily family);
