/*
 * Reads keys for the viewer and runs a one-line editor on top of that. NextKey waits for a key and
 * meanwhile has the open layers redrawn when the number of screen rows changes. EditLineOn passes
 * its keys to a LineEditor and keeps a layer open so that the field survives such a redraw;
 * PromptLine adds a label and colours. InitKeyboardUnit belongs before the first NextKey, which
 * would otherwise take the unset rowsSeen for a resize.
 */
#include "screen/keyboard.h"

#include <string>

#include "screen/line_editor.h"

namespace {
constexpr std::uint8_t kFieldColour = 0x1F;      // white on blue
constexpr std::uint8_t kMonoFieldColour = 0x70;  // black on light grey

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// While the editor runs the keyboard reads typed text: a key that is also
// Alt with a letter (a terminal's meta character) is the character here.
class TypingText {
 public:
  explicit TypingText(KeyboardBios& keyboard) : keyboard_(keyboard) { keyboard_.SetTypingText(true); }
  // Runs however the editor is left, by an exception too, so Alt keys work as commands again.
  ~TypingText() { keyboard_.SetTypingText(false); }
  TypingText(const TypingText&) = delete;
  TypingText& operator=(const TypingText&) = delete;

 private:
  KeyboardBios& keyboard_;
};
}  // namespace

bool InPrintableSet(std::uint8_t ch) { return ch >= 32 && ch <= 125; }

Keyboard::Keyboard(Machine& machine, ScreenOutput& output, WindowStack& windows, KeyboardState& state)
    : machine_(machine), output_(output), windows_(windows), state_(state) {}

void Keyboard::InitKeyboardUnit() {
  state_.MonoMode = output_.CurrentVideoMode() == 7;
  // Console writes wait for the retrace only where the screen snows: on a
  // colour adapter that none of the EGA/MCGA/VGA probes answers.
  machine_.console.SetCheckSnow(!output_.HasEgaOrVga());
  state_.rowsSeen = machine_.video.TextRows();
}

// The result has a meaning only together with KeyIsExtended: F1 and ";" both return 3Bh, the first
// with the flag true, the second with it false.
std::uint8_t Keyboard::NextKey() {
  do {
    machine_.keyboard.Idle();
    if (const std::uint8_t rows = machine_.video.TextRows(); rows != state_.rowsSeen) {
      // Noted before drawing, so that one change starts one redraw even if a layer should read a
      // key meanwhile.
      state_.rowsSeen = rows;
      const std::uint8_t attr = machine_.console.TextAttr();
      layers_.RedrawAll(rowsChanged_);
      machine_.console.SetTextAttr(attr);
    }
  } while (!machine_.keyboard.KeyWaiting());
  const BiosKey key = machine_.keyboard.ReadKey();
  // An ordinary key clears the event, so Mouse() speaks of the last key only.
  state_.mouse = IsMouseKey(key) ? key.mouse : MouseEvent{};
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
  // Scan lines of the character cell: the monochrome cell is taller, so its bottom lines have
  // higher numbers.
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
  LineEditor editor(console, windows_, state_, col, row, maxLen, initial);
  ShowNormalCursor();

  // The rows the screen was drawn with, not any change not yet seen.
  const bool onLastRow = row == state_.rowsSeen;
  const std::uint8_t fieldAttr = console.TextAttr();
  const OpenLayer layer(
      layers_,
      [&] {
        // The row is a reference shared with the label's drawing, so it must change before
        // drawLabel runs: from 25 to 50 rows, label and field both move from row 25 to 50.
        if (onLastRow) {
          row = machine_.video.TextRows();
          editor.MoveToRow(row);
        }
        // The label comes first because PromptLine's version blanks the field and changes the
        // colour; the text then goes on top.
        if (drawLabel) drawLabel();
        console.SetTextAttr(fieldAttr);
        editor.DrawText();
      },
      [&] { windows_.MoveCursor(windows_.CursorColumn(), row); });

  for (;;) {
    const std::uint8_t key = NextKey();
    // The mouse does nothing in a field; it is not the first key either.
    if (Mouse() != nullptr) continue;
    if (editor.Press(key, state_.KeyIsExtended)) {
      exitKey = key;
      return editor.text();
    }
  }
}

void Keyboard::PromptLine(std::uint8_t col, std::uint8_t row, std::uint8_t maxLen, std::string_view prompt,
                          String255& text, std::uint8_t& exitKey) {
  ConsoleRuntime& console = machine_.console;
  const std::uint8_t saved = console.TextAttr();
  const auto drawPromptAndField = [&] {
    windows_.MoveCursor(col, row);
    // Keeps the background and makes the text bright white: 17h becomes 1Fh.
    console.SetTextAttr(static_cast<std::uint8_t>((saved & 0x70) | 0x0F));
    console.Write(prompt);
    console.SetTextAttr(state_.MonoMode ? kMonoFieldColour : kFieldColour);
    console.Write(Blanks(maxLen));
  };
  drawPromptAndField();
  // The field starts right after the prompt: column 1 and a prompt of 6 characters give column 7.
  text = EditLineOn(static_cast<std::uint8_t>(col + prompt.size()), row, maxLen, text, exitKey, drawPromptAndField);
  console.SetTextAttr(saved);
  // Writes the line again in the caller's colour, at the row the field may have moved to; blanks
  // then wipe the rest of the field, 15 of them for 5 characters in a field of 20.
  WriteAtCursor(col, row, std::string(prompt) + text.str());
  if (text.size() < maxLen) console.Write(Blanks(maxLen - text.size()));
}
