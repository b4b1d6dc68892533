/*
 * Reads the modelled screen as 80 cells of two bytes per row, character first and attribute
 * second. Column 3 of row 2 is therefore at 160 + 4 = 164, with its attribute at 165.
 */
#include "tests/support/test_pc.h"

TestPc::TestPc(const PcConfig& config) : pc(config, keys, process, files, model.services, sleeper) {}

std::string TestPc::RowText(std::uint8_t row) {
  const auto cells = pc.Cells();
  std::string text;
  if (row < 1 || row > pc.Rows()) return text;
  for (std::size_t col = 0; col < 80; ++col) text.push_back(static_cast<char>(cells[(row - 1u) * 160u + col * 2]));
  return text;
}

std::string TestPc::RowTrimmed(std::uint8_t row) {
  std::string text = RowText(row);
  // For an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::uint8_t TestPc::CharAt(std::uint8_t column, std::uint8_t row) {
  return pc.Cells()[(row - 1u) * 160u + (column - 1u) * 2];
}

std::uint8_t TestPc::AttrAt(std::uint8_t column, std::uint8_t row) {
  return pc.Cells()[(row - 1u) * 160u + (column - 1u) * 2 + 1];
}

std::vector<std::uint8_t> TestPc::RowAttrs(std::uint8_t row, std::uint8_t first, std::uint8_t last) {
  std::vector<std::uint8_t> attrs;
  // An int counter still ends when last is 255.
  for (int column = first; column <= last; ++column) attrs.push_back(AttrAt(static_cast<std::uint8_t>(column), row));
  return attrs;
}
