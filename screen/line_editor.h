#pragma once
// One edit in the one-line editor: the text, the place of the cursor in it,
// and what each key does to both and to the field on the screen. Writes go
// through the cursor text output in the text attribute the caller set.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/console_runtime.h"
#include "platform/pstring.h"
#include "screen/keyboard.h"
#include "screen/window_stack.h"

class LineEditor {
 public:
  // An edit of initial in the field of maxLen cells from (col, row); initial
  // must outlive it. Writes the text into the field, the cursor just after it.
  LineEditor(ConsoleRuntime& console, WindowStack& windows, KeyboardState& keys, std::uint8_t col, std::uint8_t row,
             std::uint16_t maxLen, std::string_view initial);

  // Does what the key does; true when it ends the edit (a plain Enter or
  // Esc, an extended Up or Down).
  bool Press(std::uint8_t key, bool extended);

  // The text and blanks to the field's end, from the field's start.
  void DrawText();
  // The field now stands on another row (the screen's rows changed).
  void MoveToRow(std::uint8_t row) { row_ = row; }
  const String255& text() const { return text_; }

  // One method per key, as Press calls them.
  void Type(std::uint8_t ch);  // a character of the printable set
  void Backspace();
  void Restore();  // Esc: the initial text again
  void Delete();
  void ToggleInsert();
  void Left();
  void Right();
  void Home();
  void End();

 private:
  void ClearField();  // typing straight away replaces the offered text
  void Insert(std::uint8_t ch);
  void Overwrite(std::uint8_t ch);
  void CursorTo(int column);
  void WriteFromStart(std::string_view text);

  ConsoleRuntime& console_;   // the cursor text output
  WindowStack& windows_;      // the cursor
  KeyboardState& keys_;       // InsertMode, which carries over from one edit to the next
  std::uint8_t col_, row_;    // where the field starts
  std::uint16_t maxLen_;      // cells of the field
  std::string_view initial_;  // the offered text, which Esc brings back
  String255 text_;               // the text being edited
  std::size_t pos_;           // 1-based index of the character under the cursor
  bool firstKey_ = true;      // no key has been pressed yet
};
