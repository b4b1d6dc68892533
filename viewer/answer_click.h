#pragma once
// Clicks on a one-letter question: where its text stands, and which answer a
// click on it gives. An answer's letter is clickable where it stands on its
// own ("(Y/N)", "<A>ppend", the default letter), not inside a word ("Quit").
// Pure.

#include <cstdint>
#include <string_view>

#include "platform/mouse_event.h"

struct AnswerPlace {
  std::uint8_t row = 0;          // the question's row; 0: the question takes no clicks
  std::uint8_t column = 0;       // the column of its first character
  std::string_view text;         // what is written from there
  bool lastRow = false;          // it stands on the screen's last row, whatever row that is now
};

// The answer (upper case, one of answers) a click gives; 0 for none.
std::uint8_t AnswerClicked(const AnswerPlace& place, const MouseEvent& event, std::string_view answers);
