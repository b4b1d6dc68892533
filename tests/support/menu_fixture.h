#pragma once
// Documents with a menu for the menus' tests, and small readers of what the
// modelled screen shows.
//
//   TestDocument doc = MenuDocument(21);       // 21 sections of 5 lines, entries "Part 01"..
//   ViewerRig rig(doc);
//   rig.Press().Extended(scan::Down);
//   EXPECT_THROW(rig.Start(), ScriptExhausted);  // the menu waits for the next key
//   EXPECT_EQ(Cells(rig, 37, 11, 7), "Part 01");

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/viewer_rig.h"

// Entry n of a test menu: "Part nn", filled with dots to width characters.
inline std::string EntryName(int n, std::size_t width = 7) {
  std::string name = std::string("Part ") + (n < 10 ? "0" : "") + std::to_string(n);
  if (name.size() < width) name.append(width - name.size(), '.');
  return name;
}

// A document of entries sections, section n starting at line 5n - 3 (the
// first at line 2), each named by EntryName(n, width); 300 lines in all.
inline TestDocument MenuDocument(int entries, std::size_t width = 7) {
  TestDocument doc(NumberedLines(300));
  std::vector<TestDocument::MenuSection> sections;
  for (int n = 1; n <= entries; ++n) sections.push_back({static_cast<std::uint16_t>(5 * n - 3), EntryName(n, width)});
  doc.SetMenuSections(sections);
  doc.header().menuBoxColour = 0x1F;  // as the shipped documents: white on blue
  doc.header().menuBarColour = 0x30;  // black on cyan
  return doc;
}

// The text of every cell with the attribute, in reading order.
inline std::string TextInAttr(ViewerRig& rig, std::uint8_t attr) {
  std::string text;
  for (std::uint8_t row = 1; row <= rig.run().screenRows; ++row) {
    for (std::uint8_t column = 1; column <= 80; ++column) {
      if (rig.pc.AttrAt(column, row) == attr) text += static_cast<char>(rig.pc.CharAt(column, row));
    }
  }
  return text;
}

// count screen characters from (column, row), running on into the next rows.
inline std::string Cells(ViewerRig& rig, std::uint8_t column, std::uint8_t row, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t cell = (row - 1u) * 80u + (column - 1u) + i;
    text += static_cast<char>(rig.pc.CharAt(static_cast<std::uint8_t>(cell % 80 + 1),
                                            static_cast<std::uint8_t>(cell / 80 + 1)));
  }
  return text;
}

// Whether the count cells from (column, row) all have the attribute.
inline bool AllAttrs(ViewerRig& rig, std::uint8_t column, std::uint8_t row, std::size_t count, std::uint8_t attr) {
  for (std::size_t i = 0; i < count; ++i) {
    if (rig.pc.AttrAt(static_cast<std::uint8_t>(column + i), row) != attr) return false;
  }
  return true;
}

// Every cell (character and attribute) of the screen and the cursor.
struct ScreenShot {
  std::vector<std::string> rows;                 // RowText of every row
  std::vector<std::vector<std::uint8_t>> attrs;  // attributes of every row
  bool cursorVisible = false;
  std::uint8_t cursorColumn = 0, cursorRow = 0;
  bool operator==(const ScreenShot&) const = default;
};

inline ScreenShot Shot(ViewerRig& rig) {
  ScreenShot shot;
  for (std::uint8_t row = 1; row <= rig.run().screenRows; ++row) {
    shot.rows.push_back(rig.pc.RowText(row));
    shot.attrs.push_back(rig.pc.RowAttrs(row, 1, 80));
  }
  shot.cursorVisible = rig.pc.CursorVisible();
  shot.cursorColumn = rig.pc.CursorColumn();
  shot.cursorRow = rig.pc.CursorRow();
  return shot;
}
