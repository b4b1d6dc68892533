// The one-line editor of the find prompt (and of every other prompt), fed
// random keys.
//
// Input: the field's width (1 to 40 cells), its column, whether the editor
// starts in insert mode, the initial text's length, the initial text (mapped
// to the characters that can be typed), then the keys: a byte 00 followed by
// a scan code is an extended key, any other byte that character. An Enter
// follows the last key.
// Properties, against the editor's rules played out here key by key:
// - the same text, the same key ending the edit, the same insert mode after;
// - the text never grows past the field and holds only typeable characters;
// - the field shows the text and blanks after it; unless Esc ended the edit,
//   the cursor stands on the cell of the editing position;
// - nothing but the field's cells changes on the screen, or outside it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_pc.h"
#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/window_stack.h"

namespace {

constexpr std::uint8_t kRow = 25;  // the bottom row, where the prompts stand
constexpr std::size_t kWidest = 40;
constexpr std::uint8_t kEnter = 13, kEsc = 27, kBackspace = 8;

struct Key {
  bool extended;
  std::uint8_t code;  // character, or scan code when extended
};

struct Outcome {
  std::string text;
  std::uint8_t exitKey = 0;
  bool exitExtended = false;
  bool insertMode = true;
  std::size_t pos = 1;  // editing position at the end, 1-based
};

// The editor's rules, one key at a time.
Outcome Edit(const std::string& initial, std::size_t maxLen, bool insertMode, const std::vector<Key>& keys) {
  Outcome o;
  std::string& s = o.text;
  s = initial;
  std::size_t& pos = o.pos;
  pos = s.size() + 1;
  bool first = true;
  for (const Key& k : keys) {
    const bool plain = !k.extended;
    const bool typeable = plain && InPrintableSet(k.code);
    if (first && typeable) {
      s.clear();
      pos = 1;
    }
    first = false;
    if (typeable && pos <= maxLen) {
      if (insertMode) {
        if (s.size() < maxLen) {
          s.insert(s.begin() + static_cast<long>(pos - 1), static_cast<char>(k.code));
          if (pos != maxLen) ++pos;
        }
      } else {
        if (pos == s.size() + 1) s.push_back(static_cast<char>(k.code));
        else s[pos - 1] = static_cast<char>(k.code);
        if (pos != maxLen) ++pos;
      }
    }
    if (plain && k.code == kBackspace && pos > 1) {
      --pos;
      if (pos <= s.size()) s.erase(pos - 1, 1);
    }
    if (plain && k.code == kEsc) s = initial;
    if (k.extended) {
      if (k.code == scan::Del && pos <= s.size()) s.erase(pos - 1, 1);
      if (k.code == scan::Ins) insertMode = !insertMode;
      if (k.code == scan::Left && pos != 1) --pos;
      if (k.code == scan::Right && pos < maxLen && pos < s.size() + 1) ++pos;
      if (k.code == scan::Home) pos = 1;
      if (k.code == scan::End) pos = s.size() < maxLen ? s.size() + 1 : s.size();
    }
    if ((plain && (k.code == kEnter || k.code == kEsc)) || (k.extended && (k.code == scan::Up || k.code == scan::Down))) {
      o.exitKey = k.code;
      o.exitExtended = k.extended;
      break;
    }
  }
  o.insertMode = insertMode;
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > 4096) return -1;
  const std::size_t maxLen = 1 + data[0] % kWidest;
  // The field, the cell after it (Del rewrites the text and one blank) and
  // the cursor's place behind that stay inside the row, as in every prompt:
  // the console's text output scrolls the screen once a write passes the
  // last cell of the bottom row, as DOS's does.
  const auto col = static_cast<std::uint8_t>(1 + data[1] % (79 - maxLen));
  const bool insertMode = (data[2] & 1) != 0;
  std::size_t at = 4;
  std::string initial;
  for (std::size_t n = data[3] % (maxLen + 1); n > 0 && at < size; --n, ++at)
    initial.push_back(static_cast<char>(32 + data[at] % 94));  // blank to "}"
  std::vector<Key> keys;
  while (at < size) {
    if (data[at] == 0 && at + 1 < size) {
      keys.push_back({true, data[at + 1]});
      at += 2;
    } else {
      keys.push_back({false, data[at] == 0 ? std::uint8_t{' '} : data[at]});
      ++at;
    }
  }
  keys.push_back({false, kEnter});

  FuzzPc pc;
  ScreenOutputState outputState;
  ScreenOutput output(pc.machine(), outputState);
  WindowStackState windowState;
  WindowStack windows(pc.machine(), output, windowState);
  KeyboardState keyState;
  Keyboard keyboard(pc.machine(), output, windows, keyState);
  output.InitScreenOutput();
  windows.InitWindows();
  keyboard.InitKeyboardUnit();
  keyState.InsertMode = insertMode;
  // A blank field, as the prompts draw it.
  output.PutCells(col, kRow, 0x1F, std::string(maxLen, ' '));
  for (const Key& k : keys) {
    if (k.extended) pc.keys.Extended(k.code);
    else pc.keys.Key(k.code, 0);
  }

  const TextMemory before = CopyTextMemory(pc.pc);
  std::uint8_t exitKey = 0;
  const std::string text = keyboard.EditLine(col, kRow, static_cast<std::uint16_t>(maxLen), initial, exitKey).str();
  const Outcome want = Edit(initial, maxLen, insertMode, keys);

  FUZZ_CHECK(text == want.text, "text \"%s\", the rules give \"%s\"", text.c_str(), want.text.c_str());
  FUZZ_CHECK(exitKey == want.exitKey && keyState.KeyIsExtended == want.exitExtended,
             "ended by %02X (extended %d), the rules give %02X (extended %d)", exitKey, keyState.KeyIsExtended,
             want.exitKey, want.exitExtended);
  FUZZ_CHECK(keyState.InsertMode == want.insertMode, "insert mode %d after, the rules give %d", keyState.InsertMode,
             want.insertMode);
  FUZZ_CHECK(text.size() <= maxLen, "%zu characters in a field of %zu", text.size(), maxLen);
  for (char c : text) FUZZ_CHECK(InPrintableSet(static_cast<std::uint8_t>(c)), "%02X in the text", c & 0xFF);

  const std::size_t fieldFrom = (kRow - 1u) * 160u + (col - 1u) * 2u;
  const std::span<const std::uint8_t> cells = pc.pc.Cells();
  for (std::size_t k = 0; k < maxLen; ++k) {
    const std::uint8_t shown = cells[fieldFrom + 2 * k];
    const std::uint8_t wantShown = k < text.size() ? static_cast<std::uint8_t>(text[k]) : ' ';
    FUZZ_CHECK(shown == wantShown, "field cell %zu shows %02X, not %02X", k + 1, shown, wantShown);
  }
  const auto change = ChangeOutside(pc.pc, before, CopyTextMemory(pc.pc), fieldFrom, fieldFrom + 2 * maxLen);
  FUZZ_CHECK(!change, "the editor wrote byte %zu, outside its field", change->offset);
  // Esc writes the initial text and blanks to the end of the field, where
  // the cursor is left; every other ending leaves it on the editing position.
  if (want.exitKey == kEsc && !want.exitExtended) return 0;
  FUZZ_CHECK(pc.pc.CursorRow() == kRow && pc.pc.CursorColumn() == col + want.pos - 1,
             "cursor at %u,%u, the editing position is column %zu", pc.pc.CursorColumn(), pc.pc.CursorRow(),
             col + want.pos - 1);
  return 0;
}
