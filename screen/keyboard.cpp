#include "screen/keyboard.h"

#include <string>

namespace {
constexpr std::uint8_t kBackspace = 8, kEnter = 13, kEsc = 27;
constexpr std::uint8_t kFieldColour = 0x1F;      // white on blue
constexpr std::uint8_t kMonoFieldColour = 0x70;  // black on light grey

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// While the editor runs the keyboard reads typed text: a key that is also
// Alt with a letter (a terminal's meta character) is the character here.
class TypingText {
 public:
  explicit TypingText(KeyboardBios& keyboard) : keyboard_(keyboard) { keyboard_.SetTypingText(true); }
  ~TypingText() { keyboard_.SetTypingText(false); }
  TypingText(const TypingText&) = delete;
  TypingText& operator=(const TypingText&) = delete;

 private:
  KeyboardBios& keyboard_;
};
}  // namespace

bool InPrintableSet(std::uint8_t ch) { return ch >= 32 && ch <= 125; }

std::uint8_t UpperCasedCode(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

String255 UpperCased(std::string_view text) {
  String255 upper(text);
  for (std::size_t i = 0; i < upper.size(); ++i)
    upper[i] = static_cast<char>(UpperCasedCode(static_cast<std::uint8_t>(upper[i])));
  return upper;
}

Keyboard::Keyboard(Machine& machine, ScreenOutput& output, WindowStack& windows, KeyboardState& state)
    : machine_(machine), output_(output), windows_(windows), state_(state) {}

void Keyboard::InitKeyboardUnit() {
  state_.MonoMode = output_.CurrentVideoMode() == 7;
  // Console writes wait for the retrace only where the screen snows: on a
  // colour adapter that none of the EGA/MCGA/VGA probes answers.
  machine_.console.SetCheckSnow(!output_.HasEgaOrVga());
  state_.rowsSeen = machine_.video.TextRows();
}

std::uint8_t Keyboard::NextKey() {
  do {
    machine_.keyboard.Idle();
    if (const std::uint8_t rows = machine_.video.TextRows(); rows != state_.rowsSeen) {
      state_.rowsSeen = rows;
      const std::uint8_t attr = machine_.console.TextAttr();
      layers_.RedrawAll(rowsChanged_);
      machine_.console.SetTextAttr(attr);
    }
  } while (!machine_.keyboard.KeyWaiting());
  const BiosKey key = machine_.keyboard.ReadKey();
  if (key.character != 0) {
    state_.KeyIsExtended = false;
    return key.character;
  }
  state_.KeyIsExtended = true;
  return key.scanCode;
}

std::uint8_t Keyboard::ScreenRows() { return machine_.video.TextRows(); }

bool Keyboard::KeyWaiting() { return machine_.keyboard.KeyWaiting(); }

void Keyboard::WriteAtCursor(std::uint8_t col, std::uint8_t row, std::string_view text) {
  windows_.MoveCursor(col, row);
  machine_.console.Write(text);
}

void Keyboard::ShowNormalCursor() {
  if (state_.MonoMode) machine_.video.SetCursorShape(12, 13);
  else machine_.video.SetCursorShape(6, 7);
}

String255 Keyboard::EditLine(std::uint8_t col, std::uint8_t row, std::uint16_t maxLen, std::string_view initial,
                             std::uint8_t& exitKey) {
  return EditLineOn(col, row, maxLen, initial, exitKey, {});
}

String255 Keyboard::EditLineOn(std::uint8_t col, std::uint8_t& row, std::uint16_t maxLen, std::string_view initial,
                               std::uint8_t& exitKey, const std::function<void()>& drawLabel) {
  ConsoleRuntime& console = machine_.console;
  const TypingText typing(machine_.keyboard);
  auto cursorTo = [&](int column) { windows_.MoveCursor(static_cast<std::uint8_t>(column), windows_.CursorRow()); };
  String255 s(initial);
  windows_.MoveCursor(col, row);
  WriteAtCursor(col, row, s);
  ShowNormalCursor();
  std::size_t pos = s.size() + 1;
  bool firstKey = true;

  // The rows the screen was drawn with, not any change not yet seen.
  const bool onLastRow = row == state_.rowsSeen;
  const std::uint8_t fieldAttr = console.TextAttr();
  const OpenLayer layer(
      layers_,
      [&] {
        if (onLastRow) row = machine_.video.TextRows();
        if (drawLabel) drawLabel();
        console.SetTextAttr(fieldAttr);
        WriteAtCursor(col, row, s);
        if (s.size() < maxLen) console.Write(Blanks(maxLen - s.size()));
      },
      [&] { windows_.MoveCursor(windows_.CursorColumn(), row); });

  // Del: take out the character at pos, show the rest and one blank behind it.
  auto deleteAtPos = [&] {
    const std::uint8_t x = windows_.CursorColumn();
    if (pos <= s.size()) {
      std::string rest = s.str();
      rest.erase(pos - 1, 1);
      s.Assign(rest);
    }
    WriteAtCursor(col, row, s.str() + ' ');
    cursorTo(x);
  };

  for (;;) {
    const std::uint8_t key = NextKey();
    const bool plain = !state_.KeyIsExtended;
    const bool printable = plain && InPrintableSet(key);

    if (firstKey && printable) {
      // Typing straight away replaces the offered text.
      s = String255();
      pos = 1;
      windows_.MoveCursor(col, row);
      console.Write(Blanks(maxLen));
      windows_.MoveCursor(col, row);
    }
    firstKey = false;

    if (printable && pos <= maxLen) {
      if (state_.InsertMode) {
        if (s.size() < maxLen && !s.Full()) {
          const std::uint8_t x = windows_.CursorColumn();
          std::string text = s.str();
          text.insert(pos - 1, 1, static_cast<char>(key));
          s.Assign(text);
          WriteAtCursor(col, row, s);
          if (pos == maxLen) {
            cursorTo(x);
          } else {
            ++pos;
            cursorTo(x + 1);
          }
        }
      } else if (pos <= s.size() || !s.Full()) {
        if (pos == s.size() + 1) s.Append(static_cast<char>(key));
        else s.at1(pos) = static_cast<char>(key);
        console.Write(std::string(1, static_cast<char>(key)));
        if (pos == maxLen) cursorTo(windows_.CursorColumn() - 1);
        else ++pos;
      }
    } else if (plain && key == kBackspace) {
      if (pos > 1) {
        --pos;
        deleteAtPos();
        cursorTo(windows_.CursorColumn() - 1);
      }
    } else if (plain && key == kEsc) {
      s.Assign(initial);
      WriteAtCursor(col, row, s);
      if (s.size() < maxLen) console.Write(Blanks(maxLen - s.size()));
    } else if (!plain) {
      switch (key) {
        case scan::Del:
          deleteAtPos();
          break;
        case scan::Ins:
          state_.InsertMode = !state_.InsertMode;
          break;
        case scan::Left:
          if (pos > 1) {  // End in a field of width 0 leaves pos at 0
            cursorTo(windows_.CursorColumn() - 1);
            --pos;
          }
          break;
        case scan::Right:
          if (pos < maxLen && pos < s.size() + 1) {
            cursorTo(windows_.CursorColumn() + 1);
            ++pos;
          }
          break;
        case scan::Home:
          cursorTo(col);
          pos = 1;
          break;
        case scan::End:
          if (s.size() < maxLen) {
            cursorTo(col + static_cast<int>(s.size()));
            pos = s.size() + 1;
          } else {
            cursorTo(col + static_cast<int>(s.size()) - 1);
            pos = s.size();
          }
          break;
        default:
          break;
      }
    }

    if ((plain && (key == kEnter || key == kEsc)) || (!plain && (key == scan::Up || key == scan::Down))) {
      exitKey = key;
      return s;
    }
  }
}

void Keyboard::PromptLine(std::uint8_t col, std::uint8_t row, std::uint8_t maxLen, std::string_view prompt,
                          String255& text, std::uint8_t& exitKey) {
  ConsoleRuntime& console = machine_.console;
  const std::uint8_t saved = console.TextAttr();
  const auto drawPromptAndField = [&] {
    windows_.MoveCursor(col, row);
    console.SetTextAttr(static_cast<std::uint8_t>((saved & 0x70) | 0x0F));
    console.Write(prompt);
    console.SetTextAttr(state_.MonoMode ? kMonoFieldColour : kFieldColour);
    console.Write(Blanks(maxLen));
  };
  drawPromptAndField();
  text = EditLineOn(static_cast<std::uint8_t>(col + prompt.size()), row, maxLen, text, exitKey, drawPromptAndField);
  console.SetTextAttr(saved);
  WriteAtCursor(col, row, std::string(prompt) + text.str());
  if (text.size() < maxLen) console.Write(Blanks(maxLen - text.size()));
}
