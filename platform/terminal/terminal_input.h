#pragma once
// The keys a terminal has sent, as the keyboard BIOS buffers them: bytes not
// yet read as keys (an unfinished sequence) and the keys read from them, the
// mouse events among them in the order they came.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/keyboard_bios.h"
#include "platform/mouse_event.h"
#include "platform/terminal/key_parser.h"

// Keys the buffer holds before the reader stops taking bytes from the terminal.
inline constexpr std::size_t kKeyBufferKeys = 32;
inline constexpr std::size_t kPendingBytes = 64;

struct TerminalInput {
  TerminalFamily family = TerminalFamily::Xterm;      // how to read the disputed codes
  TerminalCharset charset = TerminalCharset::Utf8;    // what typed characters arrive in
  KeySequences sequences;                             // the terminal's own key sequences (terminfo)
  std::uint8_t wheelLines = kDefaultWheelLines;       // lines a wheel step moves the page
  std::array<std::uint8_t, kPendingBytes> bytes{};    // received, not yet a key (an unfinished sequence)
  std::uint8_t byteCount = 0;                         // bytes in use
  // Keys read, oldest first. Past kKeyBufferKeys there is room for every key
  // the waiting bytes can still give, so a reader that stops at KeyRoom() never
  // loses one; keys past the end are dropped, as the BIOS does.
  std::array<BiosKey, kKeyBufferKeys + kPendingBytes> keys{};
  std::uint8_t keyCount = 0;                          // keys in use
};

// Takes bytes from the terminal and reads every key they complete.
void FeedInput(TerminalInput& input, std::span<const std::uint8_t> bytes);

// Bytes wait that may still become a longer sequence (an Esc, or part of a character).
bool InputPending(const TerminalInput& input);

// The waiting bytes are old: an Esc on its own is the Esc key, anything else
// unfinished is dropped.
void ExpirePending(TerminalInput& input);

bool HasKey(const TerminalInput& input);
// Bytes a reader may take from the terminal now: one byte gives at most one key.
std::size_t KeyRoom(const TerminalInput& input);
// The oldest key, taken out; empty when there is none.
std::optional<BiosKey> TakeKey(TerminalInput& input);
