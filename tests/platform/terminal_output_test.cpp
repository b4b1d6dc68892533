// The pure output side: the code page 437 glyphs, the colour and monochrome
// attribute tables, and the bytes the cell differ sends.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/terminal/cell_look.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/sgr_codes.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_presenter.h"
#include "platform/terminal/terminal_settings.h"
#include "tests/support/terminfo_entries.h"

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
    EXPECT_EQ(Cp437FromUnicode(glyph), std::optional<std::uint8_t>(b)) << b;
  }
  EXPECT_EQ(Cp437FromUnicode(U'€'), std::nullopt);
  EXPECT_EQ(Cp437FromUnicode(U'\u03B2'), std::optional<std::uint8_t>(0xE1));  // beta typed for sharp s
  EXPECT_EQ(Cp437FromUnicode(0x10FFFF), std::nullopt);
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
    CellLook look = LookOfCell('A', c.attr, AttrMeaning::kColour, Bit7MeaningOf(c.blinkEnabled));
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
    CellLook look = LookOfCell('X', c.attr, AttrMeaning::kMonochrome, Bit7Meaning::kBlink);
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
  EXPECT_EQ(out.rfind("\x1b[m\x1b[r\x1b[H\x1b[2J", 0), 0u);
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

TEST_F(FrameWriterTest, OnlyTheRowsWrittenSinceTheLastFrameAreCompared) {
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  // Cells changed in rows 5 and 12, but only row 12 marked written: row 5 is
  // not looked at (a writer that compared it would send it).
  SetCell(frame, 5, 10, 'X', 0x4F);
  SetCell(frame, 12, 40, 'Y', 0x4F);
  std::string out;
  WriteFrame(picture, frame, {}, options, out, RowSet{0});
  EXPECT_EQ(out, "") << "nothing written: nothing compared, nothing sent";
  WriteFrame(picture, frame, {}, options, out, RowOf(12));
  EXPECT_NE(out.find("\x1b[12;40H"), std::string::npos) << out;
  EXPECT_EQ(out.find('X'), std::string::npos) << out;
  // A switch of how the cells are read makes every row count.
  frame.blinkEnabled = !frame.blinkEnabled;
  out.clear();
  WriteFrame(picture, frame, {}, options, out, RowSet{0});
  EXPECT_NE(out.find('X'), std::string::npos) << out;
}

TEST_F(FrameWriterTest, TwoOrThreeRowsDownGoByLineFeeds) {
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  // Two rows down to column 1: LF LF CR (3 bytes) beats ESC [ 7 H (4).
  SetCell(frame, 5, 1, 'a', 0x1E);
  SetCell(frame, 7, 1, 'b', 0x1E);
  std::string out = Write(frame);
  EXPECT_NE(out.find("a\n\n\rb"), std::string::npos) << ::testing::PrintToString(out);
  // Three rows down in the cursor's column: three line feeds beat CUD (ESC [ 3 B) and CUP.
  SetCell(frame, 5, 1, 'c', 0x1E);
  SetCell(frame, 8, 2, 'd', 0x1E);
  out = Write(frame);
  EXPECT_NE(out.find("c\n\n\nd"), std::string::npos) << ::testing::PrintToString(out);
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
  options.linuxConsole = true;
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  SetCell(frame, 7, 1, 'b', 0x1F);  // white on blue
  SetCell(frame, 7, 2, 'd', 0x17);  // light grey on blue
  std::string out = Write(frame);
  EXPECT_NE(out.find("b\x1b[;37;44md"), std::string::npos) << out;  // the empty parameter is the reset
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
  frame.cursorRow = 12;  // far from the last cell written, where CUP is the shortest move
  frame.cursorColumn = 15;
  frame.cursorShape = CursorShape::Underline;
  std::string first = Write(frame);
  EXPECT_NE(first.find("\x1b[12;15H"), std::string::npos);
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
  EXPECT_EQ(out.find("\x1b[r"), std::string::npos) << "the region stays for the next scroll";
  std::size_t newRowBytes = std::string("The new line at the bottom of the text area").size();
  EXPECT_LT(out.size(), newRowBytes + 30) << out;
  EXPECT_EQ(Write(frame), "");
  // The next scroll of the same rows needs no region.
  ScrollUp(frame, 2, 24, "And the next one");
  out = Write(frame, {ScrollEvent{2, 24, 1}});
  EXPECT_EQ(out.find("r"), std::string::npos) << out;
  EXPECT_LT(out.size(), std::string("And the next one").size() + 20) << out;
}

TEST_F(FrameWriterTest, ScrollDownUsesReverseIndex) {
  options.linuxConsole = true;  // which has no SD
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
  std::string first = Write(frame);
  std::string out = Write(frame, {ScrollEvent{2, 60, 1}});
  EXPECT_EQ(out.rfind("\x1b[m\x1b[r\x1b[H\x1b[2J", 0), 0u);
  // The same repaint as the first frame, but for hiding the cursor, which is still hidden.
  first.erase(first.find("\x1b[?25l"), 6);
  EXPECT_EQ(out, first);
}

TEST_F(FrameWriterTest, RowCountChangeRepaintsAll) {
  InvalidatePicture(picture, 50);
  Write(TypicalFrame(25));
  std::string out = Write(TypicalFrame(50));
  EXPECT_EQ(out.rfind("\x1b[m\x1b[r\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(out.find("Line 49"), std::string::npos);
}

TEST_F(FrameWriterTest, NothingIsWrittenBelowTheTerminal) {
  InvalidatePicture(picture, 25);
  std::string out = Write(TypicalFrame(50));
  EXPECT_EQ(out.find("Line 26"), std::string::npos);
  EXPECT_NE(out.find("Line 25"), std::string::npos);
}

TEST_F(FrameWriterTest, AnyCellContentReachesTheTerminalWithoutControlBytes) {
  options.backgroundColourErase = false;  // every blank is sent as a character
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
  // No SGR parameter names a colour (30..49, 90..107).
  for (std::size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
    const std::size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || out[end] != 'm') continue;
    std::string parameters = out.substr(at + 2, end - at - 2) + ";";
    for (std::size_t from = 0, semicolon; (semicolon = parameters.find(';', from)) != std::string::npos;
         from = semicolon + 1) {
      const int code = semicolon == from ? 0 : std::stoi(parameters.substr(from, semicolon - from));
      EXPECT_FALSE((code >= 30 && code <= 49) || (code >= 90 && code <= 107)) << ::testing::PrintToString(out);
    }
  }
  EXPECT_NE(out.find("\x1b[;7m"), std::string::npos);  // 70h: reverse, from the reset
}

}  // namespace

namespace {

void WriteText(TerminalFrame& frame, int row, const std::string& text, std::uint8_t attr) {
  for (int c = 1; c <= kScreenColumns; ++c) {
    SetCell(frame, row, c, c <= static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[c - 1]) : ' ', attr);
  }
}

int LongestSpaceRun(const std::string& out) {
  int longest = 0;
  int run = 0;
  for (char ch : out) {
    run = ch == ' ' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

struct EraseCase {
  const char* what;
  bool bce;           // the terminal erases with the current background
  bool monochrome;    // MDA attributes
  std::uint8_t attr;  // of the whole row
  std::string before;
  std::string after;
  const char* wanted;     // must be in the bytes ("" for none)
  const char* forbidden;  // must not be in them ("" for none)
  int maxSpaceRun;        // longest run of sent spaces allowed
};

TEST_F(FrameWriterTest, BlankRunsAreErasedWhereTheTerminalFillsThemRight) {
  const std::string full(78, 'w');
  const EraseCase cases[] = {
      {"shorter row, bce", true, false, 0x1E, full, "short", "\x1b[K", "X", 0},
      {"shorter row, no bce", false, false, 0x1E, full, "short", "", "\x1b[K", 80},
      {"monochrome needs no bce", false, true, 0x07, full, "short", "\x1b[K", "", 0},
      {"reverse video is not erased", true, true, 0x70, full, "short", "", "\x1b[K", 80},
      {"long blank run inside the row", true, false, 0x1E, full, "abc" + std::string(30, ' ') + "xyz",
       "abc\x1b[30X\x1b[30Cxyz", "", 0},
      {"short blank run is printed", true, false, 0x1E, full, "abc   xyz", "c   x", "X", 3},
      {"bright background", true, false, 0x9F, full, "", "\x1b[K", "", 0},
  };
  for (const EraseCase& c : cases) {
    SCOPED_TRACE(c.what);
    InvalidatePicture(picture, 25);
    options.backgroundColourErase = c.bce;
    TerminalFrame frame = TypicalFrame();
    frame.monochrome = c.monochrome;
    WriteText(frame, 9, c.before, c.attr);
    Write(frame);
    WriteText(frame, 9, c.after, c.attr);
    std::string out = Write(frame);
    if (*c.wanted) {
      EXPECT_NE(out.find(c.wanted), std::string::npos) << ::testing::PrintToString(out);
    }
    if (*c.forbidden) {
      EXPECT_EQ(out.find(c.forbidden), std::string::npos) << ::testing::PrintToString(out);
    }
    EXPECT_LE(LongestSpaceRun(out), c.maxSpaceRun) << ::testing::PrintToString(out);
    EXPECT_EQ(Write(frame), "") << "the writer's picture matches what it sent";
  }
}

TEST_F(FrameWriterTest, BlankNewRowAfterAScrollCostsOnlyTheScroll) {
  TerminalFrame frame = TypicalFrame();
  Write(frame);  // ends in the status row's colours
  ScrollUp(frame, 2, 24, "");
  // The text colour first, so that the row the terminal brings in is already right.
  EXPECT_EQ(Write(frame, {ScrollEvent{2, 24, 1}}), "\x1b[93;44m\x1b[2;24r\x1b[S");
  EXPECT_EQ(Write(frame), "");

  InvalidatePicture(picture, 25);
  options.backgroundColourErase = false;
  Write(frame);
  ScrollUp(frame, 2, 24, "");
  std::string out = Write(frame, {ScrollEvent{2, 24, 1}});
  EXPECT_GE(Count(out, " "), kScreenColumns) << "without bce the new row is painted";
}

TEST_F(FrameWriterTest, NoLineFeedAtTheBottomMarginOfALeftRegion) {
  TerminalFrame frame = TypicalFrame();
  Write(frame);
  ScrollUp(frame, 2, 24, "new");
  Write(frame, {ScrollEvent{2, 24, 1}});
  // Row 24 is the region's bottom: a line feed there would scroll again.
  SetCell(frame, 24, 5, 'a', 0x1E);
  SetCell(frame, 25, 5, 'b', 0x70);
  std::string out = Write(frame);
  EXPECT_EQ(out.find('\n'), std::string::npos) << ::testing::PrintToString(out);
  EXPECT_NE(out.find('b'), std::string::npos);
}

struct SgrCase {
  bool monochrome;
  bool linuxConsole;
  std::uint8_t from;  // attribute of the first cell
  std::uint8_t to;    // of the next one
  const char* sgr;    // what goes between them
};

TEST_F(FrameWriterTest, SgrChangesAreTheShortest) {
  const SgrCase cases[] = {
      {false, false, 0x1F, 0x1E, "\x1b[93m"},         // foreground only
      {false, false, 0x1E, 0x4E, "\x1b[41m"},         // background only
      {false, false, 0x1F, 0x17, "\x1b[37m"},         // bright to dark foreground
      {false, true, 0x1F, 0x17, "\x1b[;37;44m"},      // the same on the Linux console, from the reset (empty: 0)
      {false, true, 0x17, 0x1F, "\x1b[97m"},          // dark to bright there
      {true, false, 0x0F, 0x07, "\x1b[m"},            // bold off: the reset (3 bytes) is shorter than 22 (5)
      {true, false, 0x09, 0x01, "\x1b[22m"},          // bold off, underline stays
      {true, false, 0x70, 0x78, "\x1b[1m"},           // reverse gains bold
      {true, false, 0x01, 0x70, "\x1b[;7m"},          // underline to reverse: reset and 7 (5) beat 24;7 (7)
  };
  for (const SgrCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.sgr)));
    InvalidatePicture(picture, 25);
    options.linuxConsole = c.linuxConsole;
    TerminalFrame frame = TypicalFrame();
    frame.monochrome = c.monochrome;
    Write(frame);
    SetCell(frame, 9, 1, 'p', c.from);
    SetCell(frame, 9, 2, 'q', c.to);
    std::string out = Write(frame);
    EXPECT_NE(out.find(std::string("p") + c.sgr + "q"), std::string::npos) << ::testing::PrintToString(out);
  }
}

// A page as the viewer shows it: title row, text rows of every length (some
// empty) on a bright background, status row with the line number.
constexpr std::uint8_t kPageText = 0x8F;
constexpr std::uint8_t kPageBar = 0x70;

std::string PageLine(int line) {
  if (line % 6 == 0) return "";
  std::string text = "Line " + std::to_string(line) + " of the document";
  for (int i = 0; i < line % 5; ++i) text += ", and some more words";
  return text.substr(0, 79);
}

void DrawStatus(TerminalFrame& frame, int topLine) {
  WriteText(frame, 25, " L: " + std::to_string(topLine) + "   PgUp/Dn, <F>ind, <Q>uit", kPageBar);
}

TerminalFrame ViewerPage(int topLine) {
  TerminalFrame frame;
  ClearFrame(frame, 25);
  frame.blinkEnabled = false;
  WriteText(frame, 1, " An index of articles              Section one", kPageBar);
  for (int r = 2; r <= 24; ++r) WriteText(frame, r, PageLine(topLine + r - 2), kPageText);
  DrawStatus(frame, topLine);
  return frame;
}

// What the viewer does on Down (lines 1) and Up (-1): scroll the text area,
// draw the new line, update the line number.
ScrollEvent MoveOneLine(TerminalFrame& frame, int& topLine, int lines) {
  ScrollEvent e{2, 24, lines};
  if (lines > 0) {
    for (int r = 2; r < 24; ++r) {
      std::copy_n(&frame.cells[static_cast<std::size_t>(r * kRowBytes)], kRowBytes,
                  &frame.cells[static_cast<std::size_t>((r - 1) * kRowBytes)]);
    }
    ++topLine;
    WriteText(frame, 24, PageLine(topLine + 22), kPageText);
  } else {
    for (int r = 24; r > 2; --r) {
      std::copy_n(&frame.cells[static_cast<std::size_t>((r - 2) * kRowBytes)], kRowBytes,
                  &frame.cells[static_cast<std::size_t>((r - 1) * kRowBytes)]);
    }
    --topLine;
    WriteText(frame, 2, PageLine(topLine), kPageText);
  }
  DrawStatus(frame, topLine);
  return e;
}

TEST_F(FrameWriterTest, DownAndUpCostTheNewLineAndAFewBytes) {
  int topLine = 100;
  TerminalFrame frame = ViewerPage(topLine);
  Write(frame);
  for (int key = 0; key < 24; ++key) {
    int lines = key < 12 ? 1 : -1;
    ScrollEvent e = MoveOneLine(frame, topLine, lines);
    std::size_t text = PageLine(lines > 0 ? topLine + 22 : topLine).size();
    std::string out = Write(frame, {e});
    // Region (the first time), SGR both ways, the scroll, two moves, the line number.
    std::size_t overhead = key == 0 || key == 12 ? 42 : 34;
    EXPECT_LE(out.size(), text + overhead) << "key " << key << ": " << ::testing::PrintToString(out);
    EXPECT_EQ(Write(frame), "");
  }
}

TEST_F(FrameWriterTest, PageDownCostsTheTextAndAFewBytesARow) {
  int topLine = 100;
  TerminalFrame frame = ViewerPage(topLine);
  Write(frame);
  for (int page = 1; page <= 3; ++page) {
    topLine += 23;
    frame = ViewerPage(topLine);
    std::size_t text = 0;
    for (int line = topLine; line < topLine + 23; ++line) text += PageLine(line).size();
    std::string out = Write(frame);
    EXPECT_LE(out.size(), text + 23 * 5 + 20) << ::testing::PrintToString(out);
    EXPECT_LE(LongestSpaceRun(out), 4);
    EXPECT_EQ(Write(frame), "");
  }
}

// Rows count..: of from, from row fromRow on, into to from row toRow on.
void CopyRows(TerminalFrame& to, int toRow, const TerminalFrame& from, int fromRow, int count) {
  std::copy_n(&from.cells[static_cast<std::size_t>((fromRow - 1) * kRowBytes)], count * kRowBytes,
              &to.cells[static_cast<std::size_t>((toRow - 1) * kRowBytes)]);
}

// The bytes that take a terminal showing from to showing to, with or without
// looking for moved rows; the writer's picture must match what it sent.
std::string Transition(const TerminalFrame& from, const TerminalFrame& to, WriterOptions options, bool find) {
  options.findScrolls = find;
  TerminalPicture picture;
  InvalidatePicture(picture, to.rows);
  std::string out;
  WriteFrame(picture, from, {}, options, out);
  out.clear();
  WriteFrame(picture, to, {}, options, out);
  std::string again;
  WriteFrame(picture, to, {}, options, again);
  EXPECT_EQ(again, "") << "the writer's picture matches what it sent";
  return out;
}

// A line of running text whose words and length do not repeat with the line
// number, so that pages moved by other counts do not look alike.
std::string StoryLine(int line) {
  static const char* const kWords[] = {"the",   "printer", "port",  "sends", "eight", "bits",   "at",   "once",
                                       "while", "serial",  "lines", "carry", "one",   "after",  "each", "other"};
  auto mix = [](unsigned n) { return (n * 2654435761u) >> 16; };
  int words = static_cast<int>(mix(static_cast<unsigned>(line)) % 12);
  std::string text;
  for (int i = 0; i < words; ++i) {
    if (i > 0) text += ' ';
    text += kWords[mix(static_cast<unsigned>(line * 37 + i)) % 16];
  }
  if (words > 0) text += " (" + std::to_string(line) + ")";
  return text.substr(0, 79);
}

TerminalFrame StoryPage(int topLine) {
  TerminalFrame frame = ViewerPage(topLine);
  for (int r = 2; r <= 24; ++r) WriteText(frame, r, StoryLine(topLine + r - 2), kPageText);
  return frame;
}

struct PageMoveCase {
  const char* what;
  int fromTop;         // first line shown before
  int toTop;           // and after
  const char* region;  // the scroll region sent
  const char* scroll;  // the scroll sent
};

TEST_F(FrameWriterTest, RedrawnPageMovesBecomeScrollsOfTheTextArea) {
  const PageMoveCase cases[] = {
      {"page down: the last row becomes the first", 100, 122, "\x1b[2;24r", "\x1b[22S"},
      {"page up: the first row becomes the last", 122, 100, "\x1b[2;24r", "\x1b[22T"},
      {"line down drawn as a whole page", 100, 101, "\x1b[2;24r", "\x1b[S"},
      {"line up drawn as a whole page", 101, 100, "\x1b[2;24r", "\x1b[T"},
      {"half a page down", 100, 111, "\x1b[2;24r", "\x1b[11S"},
  };
  for (const PageMoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalFrame from = StoryPage(c.fromTop);
    TerminalFrame to = StoryPage(c.toTop);
    std::string out = Transition(from, to, options, true);
    std::string before = Transition(from, to, options, false);
    EXPECT_NE(out.find(std::string(c.region) + c.scroll), std::string::npos) << ::testing::PrintToString(out);
    EXPECT_LT(out.size(), before.size()) << ::testing::PrintToString(out);
    // The lines on both pages are not sent again.
    for (int line = std::max(c.fromTop, c.toTop); line <= std::min(c.fromTop, c.toTop) + 22; ++line) {
      if (!StoryLine(line).empty()) {
        EXPECT_EQ(out.find(StoryLine(line)), std::string::npos) << line << ": " << ::testing::PrintToString(out);
      }
    }
  }
}

TEST_F(FrameWriterTest, AScreenShiftedWholeScrollsTheWholeScreen) {
  TerminalFrame from = TypicalFrame();
  TerminalFrame to = from;
  CopyRows(to, 1, from, 2, 24);
  WriteText(to, 25, "A new last row", 0x70);
  std::string out = Transition(from, to, options, true);
  EXPECT_NE(out.find("\x1b[1;25r\x1b[S"), std::string::npos) << ::testing::PrintToString(out);
  EXPECT_LT(out.size(), 40u) << ::testing::PrintToString(out);
}

TEST_F(FrameWriterTest, TheScrolledBandHoldsOnlyTheRowsThatMove) {
  TerminalFrame from = ViewerPage(100);
  // Rows 2..12 move up a row; rows 13..24 stay; the status row changes.
  TerminalFrame up = from;
  CopyRows(up, 2, from, 3, 10);
  WriteText(up, 12, "A fresh row", kPageText);
  DrawStatus(up, 101);
  std::string out = Transition(from, up, options, true);
  EXPECT_NE(out.find("\x1b[2;12r\x1b[S"), std::string::npos) << ::testing::PrintToString(out);

  // Rows 2..11 move up, row 12 keeps its text, rows 13..24 move down: one of
  // the bands is scrolled, never a region over row 12.
  TerminalFrame both = from;
  CopyRows(both, 2, from, 3, 9);
  WriteText(both, 11, "A fresh row", kPageText);
  CopyRows(both, 14, from, 13, 11);
  WriteText(both, 13, "Another fresh row", kPageText);
  out = Transition(from, both, options, true);
  bool upper = out.find("\x1b[2;11r\x1b[S") != std::string::npos;
  bool lower = out.find("\x1b[13;24r\x1b[T") != std::string::npos;
  EXPECT_TRUE(upper || lower) << ::testing::PrintToString(out);
  EXPECT_EQ(out.find(PageLine(110)), std::string::npos) << "row 12 is not touched";
}

struct NoScrollCase {
  const char* what;
  int row;     // gets the contents of
  int source;  // this row of the frame shown
  std::string text;  // of the source row
};

TEST_F(FrameWriterTest, NoScrollWhereItWouldNotPay) {
  // A row that becomes a copy of another row: scrolling it there would move
  // every row in between, which are all right already.
  const NoScrollCase cases[] = {
      {"long row copied up", 5, 10, "A row with a good deal of text on it, more than the scroll costs"},
      {"long row copied down", 10, 5, "A row with a good deal of text on it, more than the scroll costs"},
      {"short row copied to the next", 6, 7, "ab"},
      {"short row copied to the one before", 7, 6, "ab"},
  };
  for (const NoScrollCase& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalFrame from = ViewerPage(100);
    WriteText(from, c.source, c.text, kPageText);
    TerminalFrame to = from;
    CopyRows(to, c.row, from, c.source, 1);
    EXPECT_EQ(Transition(from, to, options, true), Transition(from, to, options, false));
  }
  // A page down whose one kept row is short: the scroll costs more than it saves
  // when no blank row helps (no bce, so that the new rows are painted anyway).
  options.backgroundColourErase = false;
  TerminalFrame from = ViewerPage(100);
  TerminalFrame to = ViewerPage(122);
  for (int r = 2; r <= 24; ++r) {
    WriteText(from, r, "First page, row " + std::to_string(r) + ", with its own words", kPageText);
    WriteText(to, r, "Second page: row " + std::to_string(r) + " says other things", kPageText);
  }
  WriteText(from, 24, "ab", kPageText);
  WriteText(to, 2, "ab", kPageText);
  std::string out = Transition(from, to, options, true);
  EXPECT_EQ(out, Transition(from, to, options, false));
  EXPECT_EQ(out.find("\x1b[2;24r"), std::string::npos) << ::testing::PrintToString(out);
}

TEST_F(FrameWriterTest, FoundScrollsNeverCostMoreThanTheyKeep) {
  struct Variant {
    const char* what;
    bool bce;
    bool linuxConsole;
  };
  const Variant variants[] = {{"bce", true, false}, {"no bce", false, false}, {"linux console", true, true}};
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    options.backgroundColourErase = v.bce;
    options.linuxConsole = v.linuxConsole;
    std::mt19937 random(5);
    int scrolled = 0;
    for (int round = 0; round < 40; ++round) {
      TerminalFrame from = ViewerPage(100 + round);
      TerminalFrame to = from;
      int top = 1 + static_cast<int>(random() % 24);
      int bottom = top + 1 + static_cast<int>(random() % (25 - top));
      int height = bottom - top + 1;
      int lines = 1 + static_cast<int>(random() % (height - 1));
      if (random() % 2) {
        CopyRows(to, top, from, top + lines, height - lines);
        for (int r = bottom - lines + 1; r <= bottom; ++r) WriteText(to, r, PageLine(500 + r), kPageText);
      } else {
        CopyRows(to, top + lines, from, top, height - lines);
        for (int r = top; r < top + lines; ++r) WriteText(to, r, PageLine(500 + r), kPageText);
      }
      std::string out = Transition(from, to, options, true);
      std::string before = Transition(from, to, options, false);
      EXPECT_LE(out.size(), before.size()) << "round " << round;
      scrolled += out.size() < before.size() ? 1 : 0;
    }
    EXPECT_GE(scrolled, 10) << "moved rows are found";
  }
}

}  // namespace

namespace {

struct BceCase {
  std::map<std::string, std::string> environment;
  bool bce;
};

TEST(TerminalErase, BackgroundColourEraseFollowsTheTerminalOrTheSetting) {
  const BceCase cases[] = {
      {{{"TERM", "xterm-256color"}}, true},
      {{{"TERM", "linux"}}, true},
      {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, true},  // tmux
      {{{"TERM", "screen"}, {"STY", "1234.pts-0.host"}}, false},          // GNU screen
      {{{"TERM", "screen-256color-bce"}, {"STY", "1234.pts-0.host"}}, true},
      {{{"TERM", "tmux-256color"}, {"STY", "1234.pts-0.host"}}, true},     // tmux inside screen
      {{{"TERM", "screen"}, {"STY", "1234.pts-0.host"}, {"VIEWER_TERMINAL_BCE", "1"}}, true},
      {{{"TERM", "xterm"}, {"VIEWER_TERMINAL_BCE", "0"}}, false},
      {{{"TERM", "xterm"}, {"VIEWER_TERMINAL_BCE", ""}}, true},
  };
  for (const BceCase& c : cases) {
    SettingsResult result = ReadSettingsFor(c.environment);
    std::string where;
    for (const auto& [name, value] : c.environment) where += name + "=" + value + " ";
    EXPECT_TRUE(result.error.empty()) << where;
    EXPECT_EQ(result.settings.backgroundColourErase, c.bce) << where;
    EXPECT_EQ(WriterOptionsOf(result.settings).backgroundColourErase, c.bce) << where;
  }
  SettingsResult wrong = ReadSettingsFor({{"VIEWER_TERMINAL_BCE", "yes"}});
  EXPECT_NE(wrong.error.find("VIEWER_TERMINAL_BCE=yes"), std::string::npos);
}

TEST(TerminalErase, WriterOptionsCarryTheLinuxConsole) {
  SettingsResult linux = ReadSettingsFor({{"TERM", "linux"}});
  WriterOptions options = WriterOptionsOf(linux.settings);
  EXPECT_TRUE(options.linuxConsole);
  EXPECT_FALSE(options.cursorShapes);
}

// The SGR codes for a cell's look, by ECMA-48 and xterm: 0 starts afresh, 1
// is bold (increased intensity), 22 normal intensity, 30..37 and 40..47 the
// eight colours (black, red, green, yellow, blue, magenta, cyan, white), 90..97
// and 100..107 their bright forms. Colours go before attributes, and a change
// is sent where it is shorter than a fresh start.
struct PenCase {
  const char* what;
  bool brightColours;                // the terminal's entry has 16 colours or more
  bool linuxConsole;                 // the Linux console
  std::optional<std::uint8_t> pen;   // attribute the terminal's pen was set for; empty: not known
  std::uint8_t attr;                 // the cell's (bit 7 a bright background)
  const char* sgr;                   // what the terminal is sent
};

TEST(SgrCodes, LooksGoInTheCodesTheTerminalKnows) {
  const PenCase cases[] = {
      {"16: white on blue afresh", true, false, std::nullopt, 0x1F, "\x1b[;97;44m"},
      {"16: to a bright background", true, false, 0x17, 0x9F, "\x1b[97;104m"},
      {"16, Linux console: bright to dark starts afresh", true, true, 0x1F, 0x17, "\x1b[;37;44m"},
      {"8: white is bold grey", false, false, std::nullopt, 0x1F, "\x1b[;37;44;1m"},
      {"8: yellow on light blue is bold brown on blue", false, false, std::nullopt, 0x9E, "\x1b[;33;44;1m"},
      {"8: grey to white is bold only", false, false, 0x17, 0x1F, "\x1b[1m"},
      {"8: white to grey turns bold off", false, false, 0x1F, 0x17, "\x1b[22m"},
      {"8: white to red turns bold off", false, false, 0x1F, 0x14, "\x1b[31;22m"},
      {"8: black to light red on grey", false, false, 0x70, 0x7C, "\x1b[31;1m"},
      {"8: a bright background shows as the dark one", false, false, 0x17, 0x97, ""},
      {"8, Linux console: bold off is enough", false, true, 0x1F, 0x17, "\x1b[22m"},
  };
  for (const PenCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriterOptions options;
    options.brightColours = c.brightColours;
    options.linuxConsole = c.linuxConsole;
    TerminalPicture picture;
    InvalidatePicture(picture, 25);
    if (c.pen) {
      picture.pen = LookOfCell('x', *c.pen, AttrMeaning::kColour, Bit7Meaning::kBrightBackground).style;
      picture.penKnown = true;
    }
    const CellStyle style = LookOfCell('x', c.attr, AttrMeaning::kColour, Bit7Meaning::kBrightBackground).style;
    std::string out;
    SetPen(picture, style, options, out);
    EXPECT_EQ(out, c.sgr) << ::testing::PrintToString(out);
    // The pen is what was asked for, and asking again sends nothing.
    EXPECT_TRUE(picture.penKnown);
    EXPECT_EQ(picture.pen, style);
    out.clear();
    SetPen(picture, style, options, out);
    EXPECT_EQ(out, "");
  }
}

struct BrightCase {
  std::map<std::string, std::string> environment;
  bool bright;  // SGR 90..97 and 100..107 are sent
};

TEST(SgrCodes, BrightCodesOnlyWhereTheEntryHasSixteenColours) {
  const BrightCase cases[] = {
      {{{"TERM", "xterm-256color"}}, true},
      {{{"TERM", "tmux-256color"}}, true},
      {{{"TERM", "rxvt-unicode"}}, true},   // colors#88
      {{{"TERM", "linux-16color"}}, true},  // colors#16
      {{{"TERM", "xterm"}}, false},         // colors#8
      {{{"TERM", "screen"}}, false},
      {{{"TERM", "linux"}}, false},
      {{{"TERM", "rxvt"}}, false},
      {{{"TERM", "vt100"}, {"VIEWER_ADAPTER", "vga"}}, false},  // colours asked for where the entry has none
      {{{"TERM", "xterm"}, {"COLORTERM", "truecolor"}}, true},   // a terminal of direct colours
      {{{"TERM", "no-such-terminal"}, {"COLORTERM", "24bit"}}, true},
  };
  for (const BrightCase& c : cases) {
    SettingsResult result = ReadSettingsFor(c.environment);
    std::string where;
    for (const auto& [name, value] : c.environment) where += name + "=" + value + " ";
    ASSERT_TRUE(result.error.empty()) << where;
    EXPECT_EQ(result.settings.brightColours, c.bright) << where;
    EXPECT_EQ(WriterOptionsOf(result.settings).brightColours, c.bright) << where;
  }
}

}  // namespace
