/*
 * Shows a question and waits for its one-key answer; callers switch the cursor on and off and give
 * Enter its meaning.
 */
#include "output/bottom_question.h"

#include <string>

#include "screen/last_row_layer.h"

void WriteQuestion(OutputServices& s, std::string_view text, char defaultLetter) {
  std::string line(text);
  line.push_back(defaultLetter);
  line.push_back(' ');
  s.display.PutAtCursor(line);
  WindowStack& windows = s.c.windows;
  windows.MoveCursor(static_cast<std::uint8_t>(windows.CursorColumn() - 2), windows.CursorRow());
}

std::uint8_t ReadAnswerKey(OutputServices& s, std::string_view allowed) {
  const LastRowLayer question(s.c.keyboard, s.c.windows, s.c.run.screenRows);
  for (;;) {
    const std::uint8_t key = UpperCasedCode(s.c.keyboard.NextKey());
    // Skipped first, since an extended key's code could equal an allowed letter.
    if (s.c.keyboard.KeyIsExtended()) continue;
    if (allowed.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}
