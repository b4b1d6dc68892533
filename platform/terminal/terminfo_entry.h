#pragma once
// A terminal's compiled terminfo entry (the binary form tic writes, both the
// 16-bit and the 32-bit number formats, with the extended capabilities), read
// into the few capabilities the viewer looks at. Pure: bytes in, record out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/pstring.h"

// The string capabilities the viewer looks at, by their terminfo names.
enum class TerminfoString : std::uint8_t {
  Csr,    // change the scroll region
  Ind,    // scroll up one line at the bottom
  Ri,     // scroll down one line at the top
  Indn,   // scroll up n lines
  Rin,    // scroll down n lines
  Dch,    // delete n characters
  Dch1,   // delete one character
  Ich,    // insert n blanks
  Ich1,   // insert one blank
  Smcup,  // enter the alternate screen
  Rmcup,  // leave it
  Smacs,  // enter the alternate character set (line drawing)
  Rmacs,  // leave it
  Enacs,  // enable the alternate character set
  Acsc,   // pairs: line-drawing character, what the terminal shows it with
  Ss,     // set the cursor shape (extended)
  Se,     // reset the cursor shape (extended)
  Cup,    // move the cursor to a row and column
  Smm,    // meta mode on: xterm's own form tells an xterm-like terminal
  Kmous,  // what a mouse report begins with: the terminal reports the mouse
};
inline constexpr std::size_t kTerminfoStrings = 20;

// The key capabilities: the cursor and editing keys, then kf1..kf60.
enum class TerminfoKey : std::uint8_t {
  Up, Down, Left, Right, Home, End, Insert, Delete, PageDown, PageUp, BackTab, KeypadEnter,
  ShiftLeft, ShiftRight, ShiftHome, ShiftEnd, ShiftDelete, ShiftInsert, ShiftPageDown, ShiftPageUp,
  F1,  // kf1; kf2..kf60 follow in order
};
inline constexpr std::size_t kTerminfoFunctionKeys = 60;
inline constexpr std::size_t kTerminfoKeys = static_cast<std::size_t>(TerminfoKey::F1) + kTerminfoFunctionKeys;

// One key's sequence; longer sequences than this are not kept.
using TerminfoKeyBytes = PString<15>;

struct TerminfoEntry {
  bool backgroundColourErase = false;                   // bce
  std::int32_t colours = -1;                            // colors; -1 when the entry has none
  std::array<PString<127>, kTerminfoStrings> strings{};  // by TerminfoString; empty when absent
  std::array<TerminfoKeyBytes, kTerminfoKeys> keys{};    // by TerminfoKey; empty when absent
};

// The largest compiled entry taken (ncurses' own limit for the 32-bit format).
inline constexpr std::size_t kMaxTerminfoBytes = 32768;

// The entry in these bytes; empty when they are not a well-formed compiled entry.
std::optional<TerminfoEntry> ParseTerminfo(std::span<const std::uint8_t> bytes);

inline const PString<127>& StringOf(const TerminfoEntry& entry, TerminfoString cap) {
  return entry.strings[static_cast<std::size_t>(cap)];
}
inline bool Has(const TerminfoEntry& entry, TerminfoString cap) { return !StringOf(entry, cap).empty(); }
inline const TerminfoKeyBytes& KeyOf(const TerminfoEntry& entry, std::size_t key) { return entry.keys[key]; }
