// The pure output side: the code page 437 glyphs, the colour and monochrome
// attribute tables, and the bytes the cell differ sends.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/terminal/cell_look.h"
#include "platform/terminal/cp437_glyphs.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/terminal_frame.h"

namespace {

std::string Utf8(char32_t c) {
  std::string s;
  AppendUtf8(s, c);
  return s;
}

TEST(Cp437Glyphs, NoByteShowsAsAControlCharacter) {
  for (int b = 0; b < 256; ++b) {
    std::string bytes = Utf8(Cp437ToUnicode(static_cast<std::uint8_t>(b)));
    for (unsigned char c : bytes) {
      EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "byte " << b;
    }
  }
}

TEST(Cp437Glyphs, ScreenSymbolsAndLettersAreThePcs) {
  struct Glyph {
    std::uint8_t byte;
    char32_t glyph;
  };
  const Glyph glyphs[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x07, U'•'}, {0x0A, U'◙'},
      {0x0D, U'♪'}, {0x10, U'►'}, {0x18, U'↑'}, {0x1B, U'←'}, {0x1F, U'▼'}, {0x20, U' '},
      {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x82, U'é'}, {0x9E, U'₧'},
      {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'},
      {0xE1, U'ß'}, {0xE6, U'µ'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const Glyph& g : glyphs) EXPECT_EQ(Cp437ToUnicode(g.byte), g.glyph) << int(g.byte);
}

TEST(Cp437Glyphs, EveryGlyphMapsBackToItsByte) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph of byte " << b << " used twice";
    EXPECT_EQ(UnicodeToCp437(glyph), std::optional<std::uint8_t>(b)) << b;
  }
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), std::optional<std::uint8_t>(0xE1));  // beta typed for sharp s
  EXPECT_EQ(UnicodeToCp437(0x10FFFF), std::nullopt);
}

struct ColourCase {
  std::uint8_t attr;
  bool blinkEnabled;
  std::uint8_t foreground;  // ANSI index
  std::uint8_t background;  // ANSI index
  bool blink;
};

TEST(CellLooks, ColourAttributesUseAnsiOrderAndBit7AsBlinkOrBrightBackground) {
  const ColourCase cases[] = {
      {0x07, false, 7, 0, false},    // light grey on black
      {0x1F, false, 15, 4, false},   // white on blue
      {0x01, false, 4, 0, false},    // blue: ANSI 4
      {0x04, false, 1, 0, false},    // red: ANSI 1
      {0x03, false, 6, 0, false},    // cyan: ANSI 6
      {0x06, false, 3, 0, false},    // brown: ANSI 3
      {0x0E, false, 11, 0, false},   // yellow: ANSI 11
      {0x09, false, 12, 0, false},   // light blue
      {0x0C, false, 9, 0, false},    // light red
      {0x9F, false, 15, 12, false},  // white on bright blue while bright backgrounds are on
      {0x9F, true, 15, 4, true},     // white on blue, blinking, while blinking is on
      {0xCE, false, 11, 9, false},   // yellow on bright red
      {0xCE, true, 11, 1, true},
      {0x70, false, 0, 7, false},
      {0xF0, false, 0, 15, false},
  };
  for (const ColourCase& c : cases) {
    CellLook look = LookOfCell('A', c.attr, false, c.blinkEnabled);
    EXPECT_TRUE(look.style.colour);
    EXPECT_EQ(look.style.foreground, c.foreground) << std::hex << int(c.attr);
    EXPECT_EQ(look.style.background, c.background) << std::hex << int(c.attr);
    EXPECT_EQ(look.style.blink, c.blink) << std::hex << int(c.attr);
    EXPECT_EQ(look.glyph, 'A');
  }
}

struct MonoCase {
  std::uint8_t attr;
  bool visible;
  bool bold;
  bool underline;
  bool reverse;
  bool blink;
};

TEST(CellLooks, MonochromeAttributesFollowTheMda) {
  const MonoCase cases[] = {
      {0x07, true, false, false, false, false},  // normal
      {0x0F, true, true, false, false, false},   // bright
      {0x70, true, false, false, true, false},   // reverse
      {0x78, true, true, false, true, false},
      {0x01, true, false, true, false, false},   // underline
      {0x09, true, true, true, false, false},    // bright underline
      {0x00, false, false, false, false, false}, // invisible
      {0x08, false, false, false, false, false},
      {0x80, false, false, false, false, false},
      {0x88, false, false, false, false, false},
      {0x87, true, false, false, false, true},   // blinking
      {0xF0, true, false, false, true, true},    // blinking reverse
      {0x17, true, false, false, false, false},  // other backgrounds show as black
  };
  for (const MonoCase& c : cases) {
    CellLook look = LookOfCell('X', c.attr, true, true);
    EXPECT_FALSE(look.style.colour);
    EXPECT_EQ(look.glyph, c.visible ? 'X' : ' ') << std::hex << int(c.attr);
    EXPECT_EQ(look.style.bold, c.bold) << std::hex << int(c.attr);
    EXPECT_EQ(look.style.underline, c.underline) << std::hex << int(c.attr);
    EXPECT_EQ(look.style.reverse, c.reverse) << std::hex << int(c.attr);
    EXPECT_EQ(look.style.blink, c.blink) << std::hex << int(c.attr);
  }
}

TEST(CursorShapes, ThinCursorIsUnderlineTallIsBlock) {
  EXPECT_EQ(ShapeOfCursor(6, 7, 8), CursorShape::Underline);     // colour normal cursor
  EXPECT_EQ(ShapeOfCursor(12, 13, 14), CursorShape::Underline);  // monochrome normal cursor
  EXPECT_EQ(ShapeOfCursor(0, 7, 8), CursorShape::Block);
  EXPECT_EQ(ShapeOfCursor(4, 7, 8), CursorShape::Block);         // half a cell
  EXPECT_EQ(ShapeOfCursor(7, 1, 8), CursorShape::Block);         // split cursor
}

// A frame with a typical page: title row, text, status row.
TerminalFrame TypicalFrame(std::uint8_t rows = 25) {
  TerminalFrame frame;
  ClearFrame(frame, rows);
  for (int r = 1; r <= rows; ++r) {
    std::string text = r == 1 ? " Index of articles                         Section 3"
                              : "Line " + std::to_string(r) + " of the document, with some words on it.";
    std::uint8_t attr = (r == 1 || r == rows) ? 0x70 : 0x1E;
    for (int c = 1; c <= kScreenColumns; ++c) {
      std::size_t i = static_cast<std::size_t>((r - 1) * kRowBytes + (c - 1) * 2);
      frame.cells[i] = c <= static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[c - 1]) : ' ';
      frame.cells[i + 1] = attr;
    }
  }
  frame.blinkEnabled = false;
  return frame;
}

void SetCell(TerminalFrame& frame, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  std::size_t i = static_cast<std::size_t>((row - 1) * kRowBytes + (column - 1) * 2);
  frame.cells[i] = ch;
  frame.cells[i + 1] = attr;
}

class FrameWriterTest : public ::testing::Test {
 protected:
  std::string Write(const TerminalFrame& frame, std::vector<ScrollEvent> scrolls = {}) {
    std::string out;
    WriteFrame(picture, frame, scrolls, options, out);
    return out;
  }
  static int Count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
  }

  // SGR sequences: ESC [ digits and semicolons, then m.
  static int CountSgr(const std::string& out) {
    int n = 0;
    for (std::size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
      std::size_t end = out.find_first_not_of("0123456789;", at + 2);
      if (end != std::string::npos && out[end] == 'm') ++n;
    }
    return n;
  }

  TerminalPicture picture;
  WriterOptions options;
  void SetUp() override { InvalidatePicture(picture, 25); }
};

TEST_F(FrameWriterTest, FirstFrameClearsAndPaintsEveryCell) {
  TerminalFrame frame = TypicalFrame();
  std::string out = Write(frame);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[r\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(out.find("Line 24 of the document"), std::string::npos);
  // Three attribute runs (title, text, status): the SGR changes only between them.
  EXPECT_EQ(CountSgr(out), 1 + 3) << out;
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);  // cursor hidden
}

TEST_F(FrameWriterTest, UnchangedFrameSendsNothing) {
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  EXPECT_EQ(Write(frame), "");
}

TEST_F(FrameWriterTest, OneCellChangeIsSmall) {
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  SetCell(frame, 12, 40, 0xDB, 0x4F);
  std::string out = Write(frame);
  EXPECT_LE(out.size(), 24u) << out;
  EXPECT_NE(out.find("\x1b[12;40H"), std::string::npos);
  EXPECT_NE(out.find("\xe2\x96\x88"), std::string::npos);  // the full block
  EXPECT_EQ(CountSgr(out), 1);
  EXPECT_EQ(Write(frame), "");
}

TEST_F(FrameWriterTest, NearbyChangesOnOneRowDoNotRepeatTheCursorAddress) {
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  SetCell(frame, 5, 10, 'x', 0x1E);
  SetCell(frame, 5, 12, 'y', 0x1E);
  SetCell(frame, 5, 30, 'z', 0x1E);
  std::string out = Write(frame);
  EXPECT_EQ(Count(out, "H"), 1) << out;  // one absolute move, then relative ones
  EXPECT_NE(out.find("x"), std::string::npos);
  EXPECT_LE(out.size(), 24u) << out;
}

TEST_F(FrameWriterTest, BrightToDarkForegroundStartsTheSgrAfresh) {
  // The Linux console keeps a bright foreground as bold until SGR 0.
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  SetCell(frame, 7, 1, 'b', 0x1F);  // white on blue
  SetCell(frame, 7, 2, 'd', 0x17);  // light grey on blue
  std::string out = Write(frame);
  EXPECT_NE(out.find("b\x1b[0;37;44md"), std::string::npos) << out;
}

TEST_F(FrameWriterTest, BlinkSwitchRewritesOnlyCellsWithBit7) {
  TerminalFrame frame = TypicalFrame();
  SetCell(frame, 3, 3, 'B', 0x9F);
  Write(frame);
  frame.blinkEnabled = true;
  std::string out = Write(frame);
  EXPECT_NE(out.find("5"), std::string::npos);
  EXPECT_NE(out.find("B"), std::string::npos);
  EXPECT_LE(out.size(), 24u) << out;
}

TEST_F(FrameWriterTest, CursorIsPlacedShownShapedAndHidden) {
  TerminalFrame frame = TypicalFrame();
  frame.cursorVisible = true;
  frame.cursorRow = 25;
  frame.cursorColumn = 15;
  frame.cursorShape = CursorShape::Underline;
  std::string first = Write(frame);
  EXPECT_NE(first.find("\x1b[25;15H"), std::string::npos);
  EXPECT_NE(first.find("\x1b[3 q"), std::string::npos);
  EXPECT_NE(first.find("\x1b[?25h"), std::string::npos);
  EXPECT_EQ(Write(frame), "");
  frame.cursorShape = CursorShape::Block;
  EXPECT_EQ(Write(frame), "\x1b[1 q");
  frame.cursorVisible = false;
  EXPECT_EQ(Write(frame), "\x1b[?25l");
  EXPECT_EQ(Write(frame), "");
}

TEST_F(FrameWriterTest, CursorShapeIsLeftAloneWhereTheTerminalHasNone) {
  options.cursorShapes = false;
  TerminalFrame frame = TypicalFrame();
  frame.cursorVisible = true;
  EXPECT_EQ(Write(frame).find(" q"), std::string::npos);
}

// Scrolls rows top..bottom of frame up by one and fills the new last row.
void ScrollUp(TerminalFrame& frame, int top, int bottom, const std::string& newRow) {
  for (int r = top; r < bottom; ++r) {
    std::copy_n(&frame.cells[static_cast<std::size_t>(r * kRowBytes)], kRowBytes,
                &frame.cells[static_cast<std::size_t>((r - 1) * kRowBytes)]);
  }
  for (int c = 1; c <= kScreenColumns; ++c) {
    SetCell(frame, bottom, c, c <= static_cast<int>(newRow.size()) ? newRow[c - 1] : ' ', 0x1E);
  }
}

TEST_F(FrameWriterTest, OneLineScrollCostsLittleBeyondTheNewRow) {
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  ScrollUp(frame, 2, 24, "The new line at the bottom of the text area");
  std::string out = Write(frame, {ScrollEvent{2, 24, 1}});
  EXPECT_NE(out.find("\x1b[2;24r"), std::string::npos);
  EXPECT_NE(out.find("\x1b[r"), std::string::npos);
  std::size_t newRowBytes = kScreenColumns;
  EXPECT_LT(out.size(), newRowBytes + 40) << out;
  EXPECT_EQ(Write(frame), "");
}

TEST_F(FrameWriterTest, ScrollDownUsesReverseIndex) {
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  for (int r = 24; r > 2; --r) {
    std::copy_n(&frame.cells[static_cast<std::size_t>((r - 2) * kRowBytes)], kRowBytes,
                &frame.cells[static_cast<std::size_t>((r - 1) * kRowBytes)]);
  }
  for (int c = 1; c <= kScreenColumns; ++c) SetCell(frame, 2, c, 'n', 0x1E);
  std::string out = Write(frame, {ScrollEvent{2, 24, -1}});
  EXPECT_NE(out.find("\x1bM"), std::string::npos);
  EXPECT_LT(out.size(), kScreenColumns + 40u) << out;
}

TEST_F(FrameWriterTest, ScrollOutsideTheScreenRepaintsAll) {
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  std::string out = Write(frame, {ScrollEvent{2, 60, 1}});
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[r\x1b[H\x1b[2J", 0), 0u);
  EXPECT_GT(out.size(), 2000u);
}

TEST_F(FrameWriterTest, RowCountChangeRepaintsAll) {
  InvalidatePicture(picture, 50);
  Write(TypicalFrame(25));
  std::string out = Write(TypicalFrame(50));
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[r\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(out.find("Line 49"), std::string::npos);
}

TEST_F(FrameWriterTest, NothingIsWrittenBelowTheTerminal) {
  InvalidatePicture(picture, 25);
  std::string out = Write(TypicalFrame(50));
  EXPECT_EQ(out.find("Line 26"), std::string::npos);
  EXPECT_NE(out.find("Line 25"), std::string::npos);
}

TEST_F(FrameWriterTest, AnyCellContentReachesTheTerminalWithoutControlBytes) {
  TerminalFrame frame;
  ClearFrame(frame, 25);
  for (int i = 0; i < 256; ++i) SetCell(frame, 1 + i / 80, 1 + i % 80, static_cast<std::uint8_t>(i), 0x07);
  std::string out = Write(frame);
  // Take out the escape sequences and the cursor motion bytes; what is left is text.
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1B) {
      ASSERT_LT(i + 1, out.size());
      if (out[i + 1] == '[') {
        i += 2;
        while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      } else {
        ++i;
      }
      continue;
    }
    if (c == '\r' || c == '\n' || c == '\b') continue;
    text.push_back(static_cast<char>(c));
  }
  for (unsigned char c : text) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c);
  std::string expected;
  for (int i = 0; i < 25 * 80; ++i) {
    AppendUtf8(expected, Cp437ToUnicode(i < 256 ? static_cast<std::uint8_t>(i) : ' '));
  }
  EXPECT_EQ(text, expected);
}

TEST_F(FrameWriterTest, MonochromeSendsNoColours) {
  TerminalFrame frame = TypicalFrame();
  frame.monochrome = true;
  frame.blinkEnabled = true;
  std::string out = Write(frame);
  EXPECT_EQ(out.find("\x1b[0;3"), std::string::npos);
  EXPECT_EQ(out.find(";4"), std::string::npos);
  EXPECT_NE(out.find("\x1b[0;7m"), std::string::npos);  // 70h: reverse
}

}  // namespace
