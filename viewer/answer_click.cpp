/*
 * Turns a click on a question's drawn text into the answer letter under it, or 0, by testing in
 * turn the row, the column, the letter and its neighbours.
 */
#include "viewer/answer_click.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::uint8_t AnswerClicked(const AnswerPlace& place, const MouseEvent& event, std::string_view answers) {
  if (event.action != MouseAction::kClick || place.row == 0 || event.row != place.row) return 0;
  if (event.column < place.column || event.column >= place.column + place.text.size()) return 0;
  const std::size_t at = event.column - place.column;
  const char c = place.text[at];
  if (!IsLetter(c) || answers.find(Upper(c)) == std::string_view::npos) return 0;
  // In "Quit (Y/N)" drawn from column 1, column 7 is index 6, the Y between "(" and "/".
  if (at > 0 && IsLetter(place.text[at - 1])) return 0;
  if (at + 1 < place.text.size() && IsLetter(place.text[at + 1])) return 0;
  return static_cast<std::uint8_t>(Upper(c));
}
