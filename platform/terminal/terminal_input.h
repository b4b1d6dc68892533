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

// A key read, with the other reading of its bytes where they have one.
struct BufferedKey {
  BiosKey key;           // as typed text reads it
  bool hasAlt = false;   // the bytes are also Alt with a key (xterm's 8-bit meta)
  BiosKey alt;           // that key, where no text is typed
  bool altOnly = false;  // no character the PC has: where text is typed, no key
};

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
  std::array<BufferedKey, kKeyBufferKeys + kPendingBytes> keys{};
  std::uint8_t keyCount = 0;                          // keys in use
};

// How the reader takes a key whose bytes are both a typed character and Alt
// with a key: as the character where text is typed (a line editor), else as
// the Alt key.
enum class KeyUse : std::uint8_t { TypedText, Keys };

// Takes bytes from the terminal and reads every key they complete.
void FeedInput(TerminalInput& input, std::span<const std::uint8_t> bytes);

// Bytes wait that may still become a longer sequence (an Esc, or part of a character).
bool InputPending(const TerminalInput& input);

// The waiting bytes are old: an Esc on its own is the Esc key, anything else
// unfinished is dropped.
void ExpirePending(TerminalInput& input);

bool HasKey(const TerminalInput& input, KeyUse use = KeyUse::TypedText);
// Bytes a reader may take from the terminal now: one byte gives at most one key.
std::size_t KeyRoom(const TerminalInput& input);
// Takes out the keys that are none for this use (meta characters without a
// character of the PC, where text is typed), so that they hold no room.
void DropKeysNotFor(TerminalInput& input, KeyUse use);

// The oldest key, taken out; empty when there is none.
std::optional<BiosKey> TakeKey(TerminalInput& input, KeyUse use = KeyUse::TypedText);
