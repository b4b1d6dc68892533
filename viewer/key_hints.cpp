/*
 * Finds the hint under a column by scanning the row from the left, working out each hint's extent
 * and testing the column against it.
 */
#include "viewer/key_hints.h"

namespace {

constexpr std::uint8_t kF1Scan = 0x3B;

// The letters whose hints the rows show, as their keys.
constexpr std::string_view kHintLetters = "HIMFRPTQ";

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// One past the last cell of the hint whose "<" is at index start.
std::size_t HintEnd(std::string_view text, std::size_t start) {
  // For "<T>o file," the walk starts at 3, passes "o", takes the blank together with "f" and stops
  // at the comma, so the end is 9.
  std::size_t end = start + 3;
  while (end < text.size()) {
    if (IsLower(text[end])) {
      ++end;
    } else if (text[end] == ' ' && end + 1 < text.size() && IsLower(text[end + 1])) {
      end += 2;
    } else {
      break;
    }
  }
  return end;
}

}  // namespace

std::optional<HintKey> KeyHintAt(std::string_view rowText, std::uint8_t column, std::uint8_t firstColumn) {
  if (column < 1 || column < firstColumn || column > rowText.size()) return std::nullopt;
  const std::size_t at = column - 1u;
  const std::size_t from = firstColumn - 1u;
  for (std::size_t i = from; i + 2 < rowText.size(); ++i) {
    if (rowText[i] == '<' && rowText[i + 2] == '>' && kHintLetters.find(rowText[i + 1]) != std::string_view::npos) {
      const std::size_t end = HintEnd(rowText, i);
      if (at >= i && at < end) return HintKey{static_cast<std::uint8_t>(rowText[i + 1]), false};
      // The loop's own step then lands on end, so a hint that follows directly is still seen.
      i = end - 1;
    } else if (rowText[i] == 'F' && rowText[i + 1] == '1' && rowText[i + 2] == ',' && (i == 0 || rowText[i - 1] == ' ')) {
      // The comma marks the hint but takes no click itself.
      if (at == i || at == i + 1) return HintKey{kF1Scan, true};
    }
  }
  return std::nullopt;
}
