/*
 * Runs a one-line edit: Press types a printable character or looks any other key up in one of two
 * tables and calls its method. The index pos_ and the hardware cursor stand for the same place in
 * the text, so the editing keys move them in step. Console output moves the cursor as well, which
 * is why methods note the column or correct it around a write.
 */
#include "screen/line_editor.h"

#include <string>

namespace {

constexpr std::uint8_t kBackspace = 8, kEnter = 13, kEsc = 27;

// A key and what it does; keys not listed are read and ignored.
struct KeyAction {
  std::uint8_t code;               // the character, or the scan code of an extended key
  void (LineEditor::*action)();    // its method
};
// Enter is not listed: it leaves the text alone and only makes Press return true.
constexpr KeyAction kPlainKeys[] = {{kBackspace, &LineEditor::Backspace}, {kEsc, &LineEditor::Restore}};
constexpr KeyAction kExtendedKeys[] = {
    {scan::Del, &LineEditor::Delete}, {scan::Ins, &LineEditor::ToggleInsert}, {scan::Left, &LineEditor::Left},
    {scan::Right, &LineEditor::Right}, {scan::Home, &LineEditor::Home},       {scan::End, &LineEditor::End},
};

template <std::size_t N>
void Act(LineEditor& editor, const KeyAction (&table)[N], std::uint8_t key) {
  for (const KeyAction& entry : table) {
    if (entry.code == key) return (editor.*(entry.action))();
  }
}

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

}  // namespace

// pos_ is computed from text_, so text_ must stay declared before it in the class. A text of 3
// characters gives pos_ 4.
LineEditor::LineEditor(ConsoleRuntime& console, WindowStack& windows, KeyboardState& keys, std::uint8_t col,
                       std::uint8_t row, std::uint16_t maxLen, std::string_view initial)
    : console_(console),
      windows_(windows),
      keys_(keys),
      col_(col),
      row_(row),
      maxLen_(maxLen),
      initial_(initial),
      text_(initial),
      pos_(text_.size() + 1) {
  WriteFromStart(text_.view());
}

bool LineEditor::Press(std::uint8_t key, bool extended) {
  const bool printable = !extended && InPrintableSet(key);
  // Must come before firstKey_ is cleared and before Type, which works at the pos_ reset here. If
  // Left was the first key, a character edits the offered text instead of replacing it.
  if (firstKey_ && printable) ClearField();
  firstKey_ = false;
  if (printable) {
    Type(key);
  } else if (extended) {
    Act(*this, kExtendedKeys, key);
  } else {
    Act(*this, kPlainKeys, key);
  }
  return extended ? key == scan::Up || key == scan::Down : key == kEnter || key == kEsc;
}

void LineEditor::DrawText() {
  WriteFromStart(text_.view());
  if (text_.size() < maxLen_) console_.Write(Blanks(maxLen_ - text_.size()));
}

void LineEditor::ClearField() {
  text_ = String255();
  pos_ = 1;
  windows_.MoveCursor(col_, row_);
  console_.Write(Blanks(maxLen_));
  windows_.MoveCursor(col_, row_);
}

void LineEditor::Type(std::uint8_t ch) {
  // pos_ is maxLen_ + 1 when the offered text fills the field; characters are then ignored until a
  // key such as Left or Home moves back.
  if (pos_ > maxLen_) return;
  if (keys_.InsertMode) {
    Insert(ch);
  } else {
    Overwrite(ch);
  }
}

void LineEditor::Insert(std::uint8_t ch) {
  if (text_.size() >= maxLen_ || text_.Full()) return;
  const std::uint8_t x = windows_.CursorColumn();
  std::string text = text_.str();
  text.insert(pos_ - 1, 1, static_cast<char>(ch));
  text_.Assign(text);
  WriteFromStart(text_.view());
  // In the last cell the cursor stays: in a field of 5, e typed after abcd gives abcde with pos_
  // still 5.
  if (pos_ == maxLen_) {
    CursorTo(x);
  } else {
    ++pos_;
    CursorTo(x + 1);
  }
}

void LineEditor::Overwrite(std::uint8_t ch) {
  if (pos_ > text_.size() && text_.Full()) return;
  if (pos_ == text_.size() + 1) text_.Append(static_cast<char>(ch));
  else text_.at1(pos_) = static_cast<char>(ch);
  console_.Write(std::string(1, static_cast<char>(ch)));
  // The write moved the cursor one cell on; in the last cell it is taken back, elsewhere pos_
  // follows it.
  if (pos_ == maxLen_) CursorTo(windows_.CursorColumn() - 1);
  else ++pos_;
}

void LineEditor::Backspace() {
  if (pos_ <= 1) return;
  --pos_;
  Delete();
  // Delete put the cursor back on the old column, one right of pos_. With abc and pos_ 4, c goes,
  // pos_ becomes 3 and the cursor ends at col_ + 2.
  CursorTo(windows_.CursorColumn() - 1);
}

void LineEditor::Restore() {
  text_.Assign(initial_);
  DrawText();
}

// The character at pos goes; the rest is shown with one blank behind it.
void LineEditor::Delete() {
  const std::uint8_t x = windows_.CursorColumn();
  if (pos_ <= text_.size()) {
    std::string rest = text_.str();
    rest.erase(pos_ - 1, 1);
    text_.Assign(rest);
  }
  WriteFromStart(text_.str() + ' ');
  CursorTo(x);
}

void LineEditor::ToggleInsert() { keys_.InsertMode = !keys_.InsertMode; }

void LineEditor::Left() {
  if (pos_ <= 1) return;  // End in a field of width 0 leaves pos at 0
  CursorTo(windows_.CursorColumn() - 1);
  --pos_;
}

void LineEditor::Right() {
  if (pos_ >= maxLen_ || pos_ >= text_.size() + 1) return;
  CursorTo(windows_.CursorColumn() + 1);
  ++pos_;
}

void LineEditor::Home() {
  CursorTo(col_);
  pos_ = 1;
}

void LineEditor::End() {
  if (text_.size() < maxLen_) {
    CursorTo(col_ + static_cast<int>(text_.size()));
    pos_ = text_.size() + 1;
  } else {
    // A full field has no free cell behind the text, so the cursor goes on the last character.
    CursorTo(col_ + static_cast<int>(text_.size()) - 1);
    pos_ = text_.size();
  }
}

void LineEditor::CursorTo(int column) {
  windows_.MoveCursor(static_cast<std::uint8_t>(column), windows_.CursorRow());
}

void LineEditor::WriteFromStart(std::string_view text) {
  windows_.MoveCursor(col_, row_);
  console_.Write(text);
}
