// The writer's bytes fed into a real terminal emulator (libvterm), read back
// cell by cell: the emulator must show exactly the PC's video memory.

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/cell_look.h"
#include "platform/terminal/eight_colours.h"
#include "platform/cp437.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_frame.h"
#include "screen/screen_output.h"
#include "screen/window_stack.h"
#include "tests/support/terminfo_entries.h"
#include "tests/support/test_pc.h"

namespace {

void SetCell(TerminalFrame& frame, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  std::size_t i = static_cast<std::size_t>((row - 1) * kRowBytes + (column - 1) * 2);
  frame.cells[i] = ch;
  frame.cells[i + 1] = attr;
}

// Whether bytes hold an SGR sequence (CSI ... m) with a bright colour code: 90..97 or 100..107.
bool HasBrightColourCode(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    std::size_t from = at + 2;
    while (from <= end) {
      std::size_t stop = std::min(bytes.find(';', from), end);
      int code = stop > from ? std::stoi(bytes.substr(from, stop - from)) : 0;
      if ((code >= 90 && code <= 97) || (code >= 100 && code <= 107)) return true;
      from = stop + 1;
    }
  }
  return false;
}

// The writer's ways to a terminal: with bce, without (no colour erased), the
// Linux console, and as the entries of eight colours of screen and the Linux
// console say.
std::vector<std::pair<const char*, WriterOptions>> WriterVariants() {
  WriterOptions bce;
  WriterOptions noBce;
  noBce.backgroundColourErase = false;
  WriterOptions linuxConsole;
  linuxConsole.linuxConsole = true;  // cursor shapes stay: the emulator checks them
  WriterOptions screenEntry = WriterOptionsOf(ReadSettingsFor({{"TERM", "screen"}}).settings);
  WriterOptions linuxEntry = WriterOptionsOf(ReadSettingsFor({{"TERM", "linux"}}).settings);
  return {{"bce", bce},
          {"no bce", noBce},
          {"linux console", linuxConsole},
          {"screen's entry, 8 colours", screenEntry},
          {"linux's entry, 8 colours", linuxEntry}};
}

class VtermScreen : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Open(static_cast<std::uint8_t>(GetParam())); }
  void TearDown() override { vterm_free(vt_); }

  // A fresh emulator and writer with other options.
  void Reopen(const WriterOptions& options) {
    vterm_free(vt_);
    options_ = options;
    Open(rows_);
  }

  void Open(std::uint8_t rows) {
    rows_ = rows;
    vt_ = vterm_new(rows, kScreenColumns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_ = VTermScreenCallbacks{};
    callbacks_.settermprop = &VtermScreen::OnTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
    InvalidatePicture(picture_, rows);
  }

  static int OnTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = value->number;
    return 1;
  }

  // A fresh emulator for the terminal the settings describe, taken as the
  // viewer takes it; frames go out as the presenter sends them.
  void UseTerminal(const TerminalSettings& settings) {
    vterm_free(vt_);
    options_ = WriterOptionsOf(settings);
    output_ = TerminalOutputOf(settings);
    Open(rows_);
    vterm_set_utf8(vt_, settings.charset == TerminalCharset::Utf8 ? 1 : 0);
    std::string enter = TerminalEnterBytes(settings);
    vterm_input_write(vt_, enter.data(), enter.size());
  }

  void Show(const TerminalFrame& frame, std::vector<ScrollEvent> scrolls = {}, RowSet written = kEveryRow) {
    std::string out;
    if (output_) {
      std::string recoding;
      WriteTerminalFrame(picture_, frame, scrolls, *output_, recoding, out, written);
    } else {
      WriteFrame(picture_, frame, scrolls, options_, out, written);
    }
    bytesSent_ = out.size();
    sent_ = out;
    if (!options_.brightColours) {
      EXPECT_FALSE(HasBrightColourCode(out)) << "SGR 90..97 or 100..107 sent to a terminal of eight colours";
    }
    vterm_input_write(vt_, out.data(), out.size());
  }

  // Every cell of the emulator against the frame, and the cursor.
  void ExpectShows(const TerminalFrame& frame, const std::string& when) {
    int mismatches = 0;
    for (int r = 1; r <= frame.rows && mismatches < 5; ++r) {
      for (int c = 1; c <= kScreenColumns && mismatches < 5; ++c) {
        CellLook want = LookOfCell(frame.Char(r, c), frame.Attr(r, c), AttrMeaningOf(frame.monochrome),
                                    Bit7MeaningOf(frame.blinkEnabled));
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
        char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
        bool ok = shown == Cp437ToUnicode(want.glyph) && cell.attrs.blink == want.style.blink;
        if (want.style.colour) {
          // With eight colours, the colours the eight-colour choice gives (a
          // bright foreground as bold); bold shows on a character only
          // (erased blanks keep none of it).
          const bool eight = !options_.brightColours;
          const CellStyle sent = eight ? EightColourStyle(want.style) : want.style;
          const int foreground = sent.foreground;
          const int background = sent.background;
          const bool bold = eight && sent.bold;
          ok = ok && VTERM_COLOR_IS_INDEXED(&cell.fg) && VTERM_COLOR_IS_INDEXED(&cell.bg) &&
               cell.fg.indexed.idx == foreground && cell.bg.indexed.idx == background && !cell.attrs.reverse &&
               (shown == U' ' || (cell.attrs.bold != 0) == bold);
        } else {
          ok = ok && VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) &&
               cell.attrs.reverse == want.style.reverse && (cell.attrs.underline != 0) == want.style.underline &&
               cell.attrs.bold == want.style.bold;
        }
        if (!ok) {
          ++mismatches;
          ADD_FAILURE() << when << ": cell " << r << "," << c << " shows U+" << std::hex << int(shown) << " fg "
                        << int(cell.fg.indexed.idx) << " bg " << int(cell.bg.indexed.idx) << ", memory has "
                        << int(frame.Char(r, c)) << "/" << int(frame.Attr(r, c));
        }
      }
    }
    EXPECT_EQ(cursorVisible_, frame.cursorVisible) << when;
    if (frame.cursorVisible) {
      VTermPos pos;
      vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
      EXPECT_EQ(pos.row + 1, frame.cursorRow) << when;
      EXPECT_EQ(pos.col + 1, frame.cursorColumn) << when;
      // A terminal without cursor shapes gets none.
      if (options_.cursorShapes) {
        EXPECT_EQ(cursorShape_, frame.cursorShape == CursorShape::Block ? VTERM_PROP_CURSORSHAPE_BLOCK
                                                                        : VTERM_PROP_CURSORSHAPE_UNDERLINE)
            << when;
      }
    }
  }

  // A screen full of every character in many colours.
  TerminalFrame VariedFrame() {
    TerminalFrame frame;
    ClearFrame(frame, rows_);
    frame.blinkEnabled = false;
    for (int r = 1; r <= rows_; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        int i = (r - 1) * kScreenColumns + (c - 1);
        SetCell(frame, r, c, static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>((i / 5) * 13));
      }
    }
    return frame;
  }

  // Sends what the modelled PC shows now, with its scrolls and the rows it
  // wrote, as the terminal presenter does.
  TerminalFrame ShowPc(PcMachine& pc) {
    TerminalFrame frame;
    const RowSet written = pc.TakeWrittenRows();
    CaptureFrame(pc, rows_, frame);
    std::vector<ScrollEvent> scrolls;
    while (std::optional<ScrollEvent> e = pc.TakeScroll()) scrolls.push_back(*e);
    Show(frame, scrolls, written);
    return frame;
  }

  std::uint8_t rows_ = 25;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  TerminalPicture picture_;
  WriterOptions options_;
  std::optional<TerminalOutput> output_;  // set: frames go out for a terminal's settings
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  std::size_t bytesSent_ = 0;
  std::string sent_;  // the bytes of the last frame
};

TEST_P(VtermScreen, FullPaintShowsEveryCellAndColour) {
  for (const auto& [name, options] : WriterVariants()) {
    Reopen(options);
    TerminalFrame frame = VariedFrame();
    Show(frame);
    ExpectShows(frame, std::string(name) + ", bright backgrounds");
    frame.blinkEnabled = true;
    Show(frame);
    ExpectShows(frame, std::string(name) + ", blinking");
  }
}

TEST_P(VtermScreen, MonochromeShowsIntensityUnderlineReverseAndInvisible) {
  TerminalFrame frame = VariedFrame();
  frame.monochrome = true;
  frame.blinkEnabled = true;
  const std::uint8_t attrs[] = {0x07, 0x0F, 0x70, 0x01, 0x09, 0x00, 0x08, 0x80, 0x88, 0x87, 0xF0};
  for (int c = 1; c <= kScreenColumns; ++c) SetCell(frame, 2, c, 'M', attrs[c % std::size(attrs)]);
  Show(frame);
  ExpectShows(frame, "monochrome");
}

TEST_P(VtermScreen, ChangesAndCursorFollowTheMemory) {
  for (const auto& [name, options] : WriterVariants()) {
    Reopen(options);
    std::mt19937 random(99);
    TerminalFrame frame = VariedFrame();
    Show(frame);
    for (int round = 0; round < 60; ++round) {
      int changes = static_cast<int>(random() % 40);
      for (int i = 0; i < changes; ++i) {
        int r = 1 + static_cast<int>(random() % rows_);
        int c = 1 + static_cast<int>(random() % kScreenColumns);
        // Runs of neighbouring changes as well as lone cells.
        int run = random() % 4 == 0 ? static_cast<int>(random() % 12) : 1;
        std::uint8_t attr = static_cast<std::uint8_t>(random());
        for (int k = 0; k < run && c + k <= kScreenColumns; ++k) {
          SetCell(frame, r, c + k, static_cast<std::uint8_t>(random()), random() % 2 ? attr : frame.Attr(r, c + k));
        }
      }
      frame.cursorVisible = random() % 3 != 0;
      frame.cursorRow = static_cast<std::uint8_t>(1 + random() % rows_);
      frame.cursorColumn = static_cast<std::uint8_t>(1 + random() % kScreenColumns);
      frame.cursorShape = random() % 2 ? CursorShape::Block : CursorShape::Underline;
      if (round % 10 == 9) frame.blinkEnabled = !frame.blinkEnabled;
      Show(frame);
      ExpectShows(frame, std::string(name) + " round " + std::to_string(round));
      if (HasFailure()) return;
    }
  }
}

// The PC scrolls rows top..bottom by lines (positive up), leaving blank rows in attr.
void ScrollFrame(TerminalFrame& frame, const ScrollEvent& e, std::uint8_t attr) {
  int height = e.bottom - e.top + 1;
  int n = std::min(std::abs(e.lines), height);
  std::vector<std::uint8_t> rows(frame.cells.begin() + (e.top - 1) * kRowBytes,
                                 frame.cells.begin() + e.bottom * kRowBytes);
  for (int r = e.top; r <= e.bottom; ++r) {
    int from = e.lines > 0 ? r + n : r - n;
    for (int c = 1; c <= kScreenColumns; ++c) {
      if (from >= e.top && from <= e.bottom) {
        std::size_t i = static_cast<std::size_t>((from - e.top) * kRowBytes + (c - 1) * 2);
        SetCell(frame, r, c, rows[i], rows[i + 1]);
      } else {
        SetCell(frame, r, c, ' ', attr);
      }
    }
  }
}

TEST_P(VtermScreen, ScrollsOfTheTextAreaShowTheShiftedScreen) {
  std::mt19937 random(7);
  TerminalFrame frame = VariedFrame();
  Show(frame);
  const std::uint8_t last = static_cast<std::uint8_t>(rows_ - 1);
  for (int round = 0; round < 40; ++round) {
    std::vector<ScrollEvent> scrolls;
    int count = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < count; ++i) {
      ScrollEvent e{2, last, random() % 2 ? 1 : -1};
      if (round % 8 == 7) e = ScrollEvent{1, rows_, 3};  // the whole screen, several lines
      ScrollFrame(frame, e, 0x1E);
      scrolls.push_back(e);
    }
    // The new line is drawn after the scroll.
    int newRow = scrolls.back().lines > 0 ? scrolls.back().bottom : scrolls.back().top;
    for (int c = 1; c <= 40; ++c) SetCell(frame, newRow, c, static_cast<std::uint8_t>('A' + round % 26), 0x1E);
    Show(frame, scrolls);
    ExpectShows(frame, "scroll round " + std::to_string(round));
    if (HasFailure()) return;
  }
}

TEST_P(VtermScreen, OneLineScrollIsCheap) {
  TerminalFrame frame = VariedFrame();
  Show(frame);
  ScrollEvent e{2, static_cast<std::uint8_t>(rows_ - 1), 1};
  ScrollFrame(frame, e, 0x1E);
  for (int c = 1; c <= kScreenColumns; ++c) SetCell(frame, e.bottom, c, 'n', 0x1E);
  Show(frame, {e});
  ExpectShows(frame, "after one line");
  EXPECT_LT(bytesSent_, static_cast<std::size_t>(kScreenColumns + 40));
}

TEST_P(VtermScreen, ThePcsOwnDrawingScrollsAndCursorShowExactly) {
  TestPc t({.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = rows_});
  Machine& m = t.machine();
  ASSERT_EQ(t.pc.Rows(), rows_);
  m.video.SetBlinking(false);
  m.console.SetTextAttr(0x1E);
  m.console.ClrScr();
  for (int r = 1; r <= rows_; ++r) {
    m.console.SetTextAttr(r == 1 || r == rows_ ? 0x70 : static_cast<std::uint8_t>(0x1E + (r % 3)));
    m.console.GotoXY(1, static_cast<std::uint8_t>(r));
    m.console.Write("Row " + std::to_string(r) + " \xB3 text \xDB\xB0 \x01\x02 with a \x9F bright background");
  }
  ExpectShows(ShowPc(t.pc), "first page");

  // Line down as the viewer does it: delete the first text row in a window
  // over the text area, then draw the new last row.
  const std::uint8_t last = static_cast<std::uint8_t>(rows_ - 1);
  m.console.SetTextAttr(0x1E);
  m.console.Window(1, 2, 80, last);
  m.console.GotoXY(1, 1);
  m.console.DelLine();
  m.console.Window(1, 1, 80, rows_);
  m.console.GotoXY(1, last);
  m.console.Write("The new last line");
  ExpectShows(ShowPc(t.pc), "after line down");
  EXPECT_LT(bytesSent_, static_cast<std::size_t>(kScreenColumns + 40)) << "a scroll, not a repaint";

  // Line up: insert a row at the top of the text area.
  m.console.Window(1, 2, 80, last);
  m.console.GotoXY(1, 1);
  m.console.InsLine();
  m.console.Window(1, 1, 80, rows_);
  m.console.GotoXY(1, 2);
  m.console.Write("The new first line");
  ExpectShows(ShowPc(t.pc), "after line up");
  EXPECT_LT(bytesSent_, static_cast<std::size_t>(kScreenColumns + 40)) << "a scroll, not a repaint";

  // Two BIOS scrolls between frames, and a partial-width one that cannot be a terminal scroll.
  m.video.ScrollWindow(1, 0, static_cast<std::uint8_t>(rows_ - 2), 79, 2, 0x4F);
  m.video.ScrollWindow(1, 0, static_cast<std::uint8_t>(rows_ - 2), 79, -1, 0x2F);
  m.video.ScrollWindow(3, 10, 8, 50, 1, 0x5F);
  ExpectShows(ShowPc(t.pc), "after BIOS scrolls");

  // The cursor of a prompt, thin and tall, and hidden again.
  m.video.SetCursorPosition(0, static_cast<std::uint8_t>(rows_ - 1), 14);
  m.video.SetCursorShape(6, 7);
  ExpectShows(ShowPc(t.pc), "thin cursor");
  m.video.SetCursorShape(0, 15);
  ExpectShows(ShowPc(t.pc), "tall cursor");
  m.video.SetCursorShape(0x20, 0);
  ExpectShows(ShowPc(t.pc), "hidden cursor");

  // Blinking on: bit 7 blinks instead of brightening the background.
  m.video.SetBlinking(true);
  ExpectShows(ShowPc(t.pc), "blinking");
}

TEST_P(VtermScreen, MonochromeAdapterShowsMdaAttributes) {
  TestPc t({.adapter = AdapterModel::Mda, .initialMode = 7, .rows = 25});
  Machine& m = t.machine();
  const std::uint8_t attrs[] = {0x07, 0x0F, 0x70, 0x01, 0x09, 0x00, 0x87};
  for (int i = 0; i < static_cast<int>(std::size(attrs)); ++i) {
    m.console.SetTextAttr(attrs[i]);
    m.console.GotoXY(1, static_cast<std::uint8_t>(i + 1));
    m.console.Write("Monochrome text in attribute " + std::to_string(attrs[i]));
  }
  ExpectShows(ShowPc(t.pc), "monochrome page");
}


// Fills row with text of length, then blanks, in attr, with an inner run of blanks.
void DrawRow(TerminalFrame& frame, int row, int length, int gapAt, int gapLength, std::uint8_t attr, char letter) {
  for (int c = 1; c <= kScreenColumns; ++c) {
    bool text = c <= length && (c < gapAt || c >= gapAt + gapLength);
    SetCell(frame, row, c, text ? static_cast<std::uint8_t>(letter + c % 20) : ' ', attr);
  }
}

// A row of random length with a random gap of blanks; each draw taken in turn
// so that the frames are the same whatever the compiler's argument order.
void DrawRandomRow(TerminalFrame& frame, int row, std::mt19937& random, std::uint8_t attr, char letter) {
  int length = static_cast<int>(random() % 81);
  int gapAt = static_cast<int>(random() % 80);
  int gapLength = static_cast<int>(random() % 40);
  DrawRow(frame, row, length, gapAt, gapLength, attr, letter);
}

// The rows a scroll brought in, drawn in its fill colour; some left blank.
void DrawBroughtInRows(TerminalFrame& frame, const ScrollEvent& e, std::uint8_t fill, std::mt19937& random,
                       char letter) {
  int height = e.bottom - e.top + 1;
  int count = std::min(std::abs(e.lines), height);
  int first = e.lines > 0 ? e.bottom - count + 1 : e.top;
  for (int r = first; r < first + count; ++r) {
    if (random() % 3 != 0) DrawRandomRow(frame, r, random, fill, letter);
  }
}

// Rows anywhere that change length, background and inner blanks, and the cursor put anywhere.
template <std::size_t N>
void ChangeRowsAndCursor(TerminalFrame& frame, int rows, int rowChanges, std::mt19937& random,
                         const std::uint8_t (&backgrounds)[N], char letter) {
  for (int i = 0; i < rowChanges; ++i) {
    int r = 1 + static_cast<int>(random() % rows);
    DrawRandomRow(frame, r, random, backgrounds[random() % N], letter);
  }
  frame.cursorVisible = random() % 2 != 0;
  frame.cursorRow = static_cast<std::uint8_t>(1 + random() % rows);
  frame.cursorColumn = static_cast<std::uint8_t>(1 + random() % kScreenColumns);
}

TEST_P(VtermScreen, ErasedBlanksAndScrolledRowsInColoursShowTheMemory) {
  const std::uint8_t backgrounds[] = {0x1E, 0x8F, 0x70, 0x4F, 0x07, 0xF0, 0x2A, 0x9E};
  for (const auto& [name, options] : WriterVariants()) {
    Reopen(options);
    std::mt19937 random(11);
    TerminalFrame frame = VariedFrame();
    Show(frame);
    for (int round = 0; round < 60; ++round) {
      std::string when = std::string(name) + " round " + std::to_string(round);
      std::vector<ScrollEvent> scrolls;
      if (random() % 3 != 0) {
        // The text area, the whole screen, or a band; up or down; one line or a few.
        const ScrollEvent regions[] = {{2, static_cast<std::uint8_t>(rows_ - 1), 1},
                                       {1, rows_, 1},
                                       {3, 10, 1}};
        ScrollEvent e = regions[random() % 3];
        e.lines = static_cast<int>(1 + random() % 3) * (random() % 2 ? 1 : -1);
        std::uint8_t fill = backgrounds[random() % std::size(backgrounds)];
        ScrollFrame(frame, e, fill);
        scrolls.push_back(e);
        DrawBroughtInRows(frame, e, fill, random, static_cast<char>('A' + round % 26));
      }
      ChangeRowsAndCursor(frame, rows_, static_cast<int>(random() % 4), random, backgrounds,
                          static_cast<char>('a' + round % 26));
      if (round % 15 == 14) frame.blinkEnabled = !frame.blinkEnabled;
      Show(frame, scrolls);
      ExpectShows(frame, when);
      if (HasFailure()) return;
    }
  }
}

// Whether bytes hold a scroll up or down (CSI n S / CSI n T).
bool HasScroll(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = bytes.find_first_not_of("0123456789", at + 2);
    if (end != std::string::npos && (bytes[end] == 'S' || bytes[end] == 'T')) return true;
  }
  return false;
}

// Whether bytes set a scroll region with margins (CSI t ; b r).
bool HasRegion(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && end > at + 2 && bytes[end] == 'r') return true;
  }
  return false;
}

struct DatabaseTerminal {
  const char* term;                    // TERM, its entry from the system's database
  std::optional<std::string> codeset;  // the locale's; empty: none set
};

// The glyphs a terminal in an 8-bit set shows exactly as libvterm reads them:
// ASCII and the single lines it draws through the alternate character set.
constexpr std::uint8_t kLineGlyphs[] = {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5};

void KeepToEightBitGlyphs(TerminalFrame& frame) {
  for (int r = 1; r <= frame.rows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      std::uint8_t ch = frame.Char(r, c);
      if (ch < 0x20 || ch >= 0x7F) SetCell(frame, r, c, kLineGlyphs[ch % std::size(kLineGlyphs)], frame.Attr(r, c));
    }
  }
}

TEST_P(VtermScreen, EveryDatabaseTerminalShowsTheMemory) {
  const DatabaseTerminal terminals[] = {
      {"xterm-256color", "UTF-8"}, {"screen", "UTF-8"}, {"tmux-256color", "UTF-8"}, {"linux", "UTF-8"},
      {"rxvt-unicode", "UTF-8"},   {"vt100", "UTF-8"},  {"dumb", "UTF-8"},          {"no-such-terminal", std::nullopt},
      {"xterm-256color", "ISO-8859-1"}, {"linux", "ISO-8859-1"}, {"vt100", "ANSI_X3.4-1968"},
      {"screen", "ISO-8859-15"}, {"xterm", "UTF-8"}, {"rxvt", "ISO-8859-1"},
  };
  const std::uint8_t backgrounds[] = {0x1E, 0x8F, 0x70, 0x4F, 0x07, 0xF0, 0x2A, 0x9E};
  for (const DatabaseTerminal& terminal : terminals) {
    SettingsResult read = ReadSettingsFor({{"TERM", terminal.term}}, terminal.codeset);
    ASSERT_TRUE(read.error.empty());
    UseTerminal(read.settings);
    const bool eightBit = read.settings.charset != TerminalCharset::Utf8;
    std::mt19937 random(31);
    TerminalFrame frame = VariedFrame();
    frame.monochrome = IsMonochromeMode(read.settings.initialMode);
    if (eightBit) KeepToEightBitGlyphs(frame);
    Show(frame);
    std::string name = std::string(terminal.term) + " in " + terminal.codeset.value_or("no locale");
    ExpectShows(frame, name + " first frame");
    for (int round = 0; round < 40; ++round) {
      std::string when = name + " round " + std::to_string(round);
      std::vector<ScrollEvent> scrolls;
      if (random() % 3 != 0) {
        const ScrollEvent regions[] = {{2, static_cast<std::uint8_t>(rows_ - 1), 1}, {1, rows_, 1}, {3, 10, 1}};
        ScrollEvent e = regions[random() % 3];
        e.lines = static_cast<int>(1 + random() % 3) * (random() % 2 ? 1 : -1);
        std::uint8_t fill = backgrounds[random() % std::size(backgrounds)];
        ScrollFrame(frame, e, fill);
        scrolls.push_back(e);
        DrawBroughtInRows(frame, e, fill, random, static_cast<char>('A' + round % 26));
      }
      ChangeRowsAndCursor(frame, rows_, static_cast<int>(random() % 4), random, backgrounds,
                          static_cast<char>('a' + round % 26));
      // Line drawing in the changed rows too.
      int r = 1 + static_cast<int>(random() % rows_);
      for (int c = 1; c <= kScreenColumns; c += 3) SetCell(frame, r, c, kLineGlyphs[c % std::size(kLineGlyphs)], 0x1E);
      if (eightBit) KeepToEightBitGlyphs(frame);
      Show(frame, scrolls);
      ExpectShows(frame, when);
      if (HasFailure()) return;
      if (!read.settings.scrollRegion) {
        EXPECT_FALSE(HasRegion(sent_)) << when << ": no scroll region";
      }
      if (!read.settings.scrollCounts) {
        EXPECT_FALSE(HasScroll(sent_)) << when << ": no SU or SD";
      }
    }
  }
}


TEST_P(VtermScreen, RedrawnFramesWithMovedRowsShowTheMemory) {
  const std::uint8_t backgrounds[] = {0x1E, 0x8F, 0x70, 0x4F, 0x07, 0xF0, 0x2A, 0x9E};
  for (const auto& [name, options] : WriterVariants()) {
    Reopen(options);
    std::mt19937 random(23);
    TerminalFrame frame = VariedFrame();
    Show(frame);
    int scrolled = 0;
    for (int round = 0; round < 60; ++round) {
      std::string when = std::string(name) + " round " + std::to_string(round);
      // Any band, moved up or down by any count, drawn again without a scroll
      // event; now and then the whole screen, or the text area by a page.
      int top = 1 + static_cast<int>(random() % (rows_ - 1));
      int bottom = top + 1 + static_cast<int>(random() % (rows_ - top));
      if (round % 10 == 3) {
        top = 1;
        bottom = rows_;
      } else if (round % 10 == 6) {
        top = 2;
        bottom = rows_ - 1;
      }
      int height = bottom - top + 1;
      int count = round % 10 == 6 ? height - 1 : 1 + static_cast<int>(random() % (height - 1));
      ScrollEvent e{static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(bottom), random() % 2 ? count : -count};
      std::uint8_t fill = backgrounds[random() % std::size(backgrounds)];
      ScrollFrame(frame, e, fill);
      DrawBroughtInRows(frame, e, fill, random, static_cast<char>('A' + round % 26));
      // Other rows that change too, inside the band or outside.
      ChangeRowsAndCursor(frame, rows_, static_cast<int>(random() % 3), random, backgrounds,
                          static_cast<char>('a' + round % 26));
      Show(frame);
      ExpectShows(frame, when);
      if (HasFailure()) return;
      // The Linux console scrolls with line feeds, which look like moves, and reverse index.
      bool reverseIndex = options.linuxConsole && sent_.find("\x1bM") != std::string::npos;
      scrolled += HasScroll(sent_) || reverseIndex ? 1 : 0;
    }
    EXPECT_GE(scrolled, options.linuxConsole ? 5 : 20) << name << ": moved rows are scrolled";
  }
}

// The viewer's page: title, text on a bright background, status row with the line number.
std::string PageLine(int line) {
  if (line % 6 == 0) return "";
  std::string text = "Line " + std::to_string(line) + " of the document";
  for (int i = 0; i < line % 5; ++i) text += ", and more";
  return text;
}

void DrawText(TerminalFrame& frame, int row, const std::string& text, std::uint8_t attr) {
  for (int c = 1; c <= kScreenColumns; ++c) {
    SetCell(frame, row, c, c <= static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[c - 1]) : ' ', attr);
  }
}

TEST_P(VtermScreen, DownUpAndPageDownShowTheMemory) {
  for (const auto& [name, options] : WriterVariants()) {
    Reopen(options);
    const std::uint8_t last = static_cast<std::uint8_t>(rows_ - 1);
    int topLine = 1;
    TerminalFrame frame;
    ClearFrame(frame, rows_);
    frame.blinkEnabled = false;
    auto drawPage = [&] {
      DrawText(frame, 1, " Title of the document", 0x70);
      for (int r = 2; r <= last; ++r) DrawText(frame, r, PageLine(topLine + r - 2), 0x8F);
    };
    auto drawStatus = [&] { DrawText(frame, rows_, " L: " + std::to_string(topLine) + "  PgUp/Dn", 0x70); };
    drawPage();
    drawStatus();
    Show(frame);
    ExpectShows(frame, std::string(name) + " first page");
    for (int key = 0; key < 30; ++key) {
      std::string when = std::string(name) + " key " + std::to_string(key);
      if (key % 10 == 9) {
        topLine += last - 1;  // PgDn: every row drawn again
        drawPage();
        drawStatus();
        Show(frame);
      } else {
        int lines = key % 10 < 6 ? 1 : -1;
        ScrollEvent e{2, last, lines};
        ScrollFrame(frame, e, 0x8F);
        topLine += lines;
        if (lines > 0) {
          DrawText(frame, last, PageLine(topLine + last - 2), 0x8F);
        } else {
          DrawText(frame, 2, PageLine(topLine), 0x8F);
        }
        drawStatus();
        Show(frame, {e});
        if (options.backgroundColourErase) {
          EXPECT_LT(bytesSent_, PageLine(lines > 0 ? topLine + last - 2 : topLine).size() + 45) << when;
        }
      }
      ExpectShows(frame, when);
      if (HasFailure()) return;
    }
  }
}

// A line of a document shaped like real text: paragraphs of uneven lines with
// a blank line between them, a rule under each heading and now and then
// between paragraphs (the same row each time), and a heading every 40 lines.
std::string RealTextLine(int line) {
  static const char* const kWords[] = {"the", "printer", "sends", "a", "page", "of", "text", "to", "disk",
                                       "while", "memory", "is", "free", "and", "the", "screen"};
  if (line % 40 == 0) return "HEADING " + std::to_string(line / 40);
  if (line % 40 == 1 || line % 17 == 0) return std::string(78, '-');
  const unsigned mix = (static_cast<unsigned>(line) * 2654435761u) >> 13;
  if (mix % 5 == 0) return "";
  std::string text;
  const std::size_t width = mix % 23 == 0 ? 120 : 12 + mix % 50;
  for (unsigned i = 0; text.size() < width; ++i) {
    if (!text.empty()) text += ' ';
    text += kWords[(mix / 7 + i * 5) % 16];
  }
  return text;
}

TEST_P(VtermScreen, PagesOfRealTextShowTheMemoryAndFoundScrollsNeverCostMore) {
  const int last = rows_ - 1;
  const int page = rows_ - 3;
  struct Move {
    const char* what;
    int top;          // first line shown
    int column = 0;   // sideways offset
    int found = 0;    // line shown highlighted, as a find shows it
    bool box = false; // a box open over the page
  };
  const Move moves[] = {
      {"PgDn", 1 + page},           {"PgDn", 1 + 2 * page},        {"PgDn", 1 + 3 * page},
      {"PgUp", 1 + 2 * page},       {"End", 2000},                 {"Home", 1},
      {"find", 290, 0, 300},        {"find again", 402, 0, 412},   {"find again", 405, 0, 415},
      {"+", 440},                   {"-", 400},                    {"box", 400, 0, 0, true},
      {"box closed", 400},          {"Right", 400, 1},             {"Right by 8", 400, 9},
      {"Left", 400, 8},             {"Home again", 1},             {"line down drawn whole", 2},
  };
  for (const auto& [name, options] : WriterVariants()) {
    Reopen(options);
    TerminalFrame frame;
    ClearFrame(frame, rows_);
    frame.blinkEnabled = false;
    auto draw = [&](const Move& move) {
      DrawText(frame, 1, " Real text   -Part " + std::to_string(move.top / 40 + 1), 0x70);
      for (int r = 2; r <= last; ++r) {
        const int line = move.top + r - 2;
        std::string text = RealTextLine(line);
        const bool heading = text.rfind("HEADING", 0) == 0;
        text = static_cast<int>(text.size()) > move.column ? text.substr(static_cast<std::size_t>(move.column)) : "";
        if (move.column > 0) text = "\xae" + (text.empty() ? "" : text.substr(1));
        if (text.size() > 80) text = text.substr(0, 79) + "\xaf";
        DrawText(frame, r, text, heading ? 0x1F : 0x1E);
        if (line == move.found) {
          for (int c = 1; c <= 4; ++c) SetCell(frame, r, c, frame.Char(r, c), 0x70);
        }
      }
      if (move.box) {
        for (int r = 6; r <= last - 4; ++r) {
          for (int c = 10; c <= 70; ++c) {
            const bool edge = r == 6 || r == last - 4 || c == 10 || c == 70;
            SetCell(frame, r, c, edge ? 0xC4 : ' ', 0x4F);
          }
        }
      }
      DrawText(frame, rows_, " L: " + std::to_string(move.top + page) + "  PgUp/Dn,Hm,End  <Q>uit", 0x70);
    };
    draw(Move{"first page", 1});
    Show(frame);
    for (const Move& move : moves) {
      const std::string when = std::string(name) + ", " + move.what;
      draw(move);
      TerminalPicture unsearched = picture_;
      WriterOptions noSearch = options_;
      noSearch.findScrolls = false;
      std::string without;
      WriteFrame(unsearched, frame, {}, noSearch, without);
      Show(frame);
      ExpectShows(frame, when);
      EXPECT_LE(bytesSent_, without.size()) << when << ": " << ::testing::PrintToString(sent_);
      if (HasFailure()) return;
    }
  }
}

// A document line of the sideways tests: letters in runs of plain text and emphasis.
struct SidewaysLine {
  std::vector<std::uint8_t> chars;  // the line's characters
  std::vector<std::uint8_t> attrs;  // the attribute of each
};

// Text and three emphasis colours; on a monochrome adapter plain, bright,
// reverse and underlined.
constexpr std::uint8_t kSidewaysColours[] = {0x1F, 0x1E, 0x1B, 0x4F};
constexpr std::uint8_t kSidewaysMonochrome[] = {0x07, 0x0F, 0x70, 0x01};

SidewaysLine RandomSidewaysLine(std::mt19937& random, bool monochrome = false) {
  const std::uint8_t* attrs = monochrome ? kSidewaysMonochrome : kSidewaysColours;
  SidewaysLine line;
  int length = static_cast<int>(random() % 4 == 0 ? random() % 20 : random() % 200);
  std::uint8_t attr = attrs[0];
  for (int i = 0; i < length; ++i) {
    if (random() % 9 == 0) attr = attrs[random() % std::size(kSidewaysColours)];
    line.chars.push_back(random() % 6 == 0 ? ' ' : static_cast<std::uint8_t>('a' + random() % 26));
    line.attrs.push_back(attr);
  }
  return line;
}

// The rows from row 2 on, one for each line, as the viewer lays lines out at
// a sideways offset: column c shows character offset + c, « in column 1 with
// an offset, » in column 80 for a line that goes on past it.
void DrawSideways(TerminalFrame& frame, const std::vector<SidewaysLine>& lines, int offset) {
  for (int r = 2; r < 2 + static_cast<int>(lines.size()); ++r) {
    const SidewaysLine& line = lines[static_cast<std::size_t>(r - 2)];
    for (int c = 1; c <= kScreenColumns; ++c) {
      std::size_t at = static_cast<std::size_t>(offset + c - 1);
      bool text = at < line.chars.size();
      SetCell(frame, r, c, text ? line.chars[at] : ' ', text ? line.attrs[at] : 0x1F);
    }
    if (offset > 0) SetCell(frame, r, 1, 0xAE, 0x1E);
    if (line.chars.size() > static_cast<std::size_t>(offset + kScreenColumns)) SetCell(frame, r, kScreenColumns, 0xAF, 0x1E);
  }
}

// Whether bytes hold a control sequence CSI n final.
bool HasSequence(const std::string& bytes, char final) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = bytes.find_first_not_of("0123456789", at + 2);
    if (end != std::string::npos && bytes[end] == final) return true;
  }
  return false;
}

TEST_P(VtermScreen, SidewaysMovesShiftRowsInPlaceAndShowTheMemory) {
  WriterOptions noShifts;
  noShifts.deleteCharacters = false;
  noShifts.insertCharacters = false;
  WriterOptions deleteOnly;
  deleteOnly.insertCharacters = false;
  auto variants = WriterVariants();
  variants.push_back({"without DCH and ICH", noShifts});
  variants.push_back({"DCH only", deleteOnly});
  for (bool monochrome : {false, true}) {
    for (const auto& [variant, options] : variants) {
      const std::string name = std::string(variant) + (monochrome ? ", monochrome" : "");
      Reopen(options);
      std::mt19937 random(31);
      // The text rows and, moving alike, the bottom row, which the text area's scrolls leave out.
      std::vector<SidewaysLine> lines;
      for (int r = 2; r <= rows_; ++r) lines.push_back(RandomSidewaysLine(random, monochrome));
      TerminalFrame frame;
      ClearFrame(frame, rows_);
      frame.blinkEnabled = false;
      frame.monochrome = monochrome;
      DrawText(frame, 1, " Title", 0x70);
      int offset = 0;
      DrawSideways(frame, lines, offset);
      Show(frame);
      int deletes = 0;
      int inserts = 0;
      for (int key = 0; key < 60; ++key) {
        // Right and Left by one, Tab and Shift-Tab by eight, now and then any count.
        const int moves[] = {1, -1, 8, -8, 1, 1, -1, 3};
        int move = key % 10 == 9 ? 1 + static_cast<int>(random() % 16) : moves[random() % std::size(moves)];
        offset = std::max(0, offset + move);
        if (key % 20 == 13) lines[random() % lines.size()] = RandomSidewaysLine(random, monochrome);  // a row changes too
        std::vector<ScrollEvent> scrolls;
        if (key % 7 == 3) {
          // A Down between: the text area scrolls and sets the terminal's scroll region.
          ScrollEvent e{2, static_cast<std::uint8_t>(rows_ - 1), 1};
          ScrollFrame(frame, e, 0x1F);
          lines.erase(lines.begin());
          lines.insert(lines.end() - 1, RandomSidewaysLine(random, monochrome));
          scrolls.push_back(e);
        }
        DrawSideways(frame, lines, offset);
        frame.cursorVisible = key % 3 == 0;
        Show(frame, scrolls);
        ExpectShows(frame, name + " key " + std::to_string(key) + " offset " + std::to_string(offset));
        if (HasFailure()) return;
        deletes += HasSequence(sent_, 'P') ? 1 : 0;
        inserts += HasSequence(sent_, '@') ? 1 : 0;
      }
      if (!options.deleteCharacters) {
        EXPECT_EQ(deletes, 0) << name;
      } else {
        EXPECT_GE(deletes, 15) << name << ": rows moved left are shifted";
      }
      if (!options.insertCharacters) {
        EXPECT_EQ(inserts, 0) << name;
      } else {
        EXPECT_GE(inserts, 10) << name << ": rows moved right are shifted";
      }
    }
  }
}

TEST_P(VtermScreen, OneColumnRightOfLongLinesSendsTheEdgeCellsOnly) {
  // Every text row a long line in two colours: a Right shifts each row and
  // writes the cell that comes in at column 79 and the cut mark again, with
  // their colours (under 32 bytes a row); repainting the rows sends over 80 a row.
  std::vector<SidewaysLine> lines;
  for (int r = 2; r < rows_; ++r) {
    SidewaysLine line;
    for (int i = 0; i < 150; ++i) {
      line.chars.push_back(static_cast<std::uint8_t>('a' + (i * 7 + r) % 26));
      line.attrs.push_back(i % 10 < 7 ? 0x1F : 0x1E);
    }
    lines.push_back(line);
  }
  WriterOptions noShifts;
  noShifts.deleteCharacters = false;
  noShifts.insertCharacters = false;
  for (const WriterOptions& options : {WriterOptions{}, noShifts}) {
    Reopen(options);
    TerminalFrame frame;
    ClearFrame(frame, rows_);
    frame.blinkEnabled = false;
    DrawSideways(frame, lines, 1);
    Show(frame);
    const std::size_t textRows = static_cast<std::size_t>(rows_ - 2);
    for (int offset = 2; offset < 6; ++offset) {
      DrawSideways(frame, lines, offset);
      Show(frame);
      ExpectShows(frame, "offset " + std::to_string(offset));
      if (options.deleteCharacters) {
        EXPECT_LT(bytesSent_, textRows * 32) << "offset " << offset;
      } else {
        EXPECT_GT(bytesSent_, textRows * 80) << "offset " << offset;
      }
    }
  }
}

TEST_P(VtermScreen, FramesOfThePcCompareOnlyTheRowsItWrote) {
  TestPc t({.adapter = AdapterModel::VgaColour, .initialMode = 3, .rows = rows_});
  Machine& m = t.machine();
  ScreenOutputState outputState;
  ScreenOutput screen(m, outputState);
  screen.InitScreenOutput();
  WindowStackState windowState;
  WindowStack windows(m, screen, windowState);
  windows.InitWindows();
  for (int r = 1; r <= rows_; ++r) screen.PutCells(1, static_cast<std::uint8_t>(r), 0x1E, "Row " + std::to_string(r));
  ExpectShows(ShowPc(t.pc), "first page");
  ShowPc(t.pc);
  EXPECT_EQ(bytesSent_, 0u) << "nothing written: nothing sent";

  // Random drawing between frames: cells, console text, scrolls of the text
  // area and of part of it, windows opened and closed; the frame after each
  // shows the memory exactly.
  std::mt19937 random(41);
  const std::uint8_t attrs[] = {0x1E, 0x70, 0x4F, 0x8F, 0x07};
  for (int round = 0; round < 80; ++round) {
    const std::string when = "round " + std::to_string(round);
    for (int step = static_cast<int>(random() % 4); step >= 0; --step) {
      const auto row = static_cast<std::uint8_t>(1 + random() % rows_);
      const auto column = static_cast<std::uint8_t>(1 + random() % 80);
      const std::uint8_t attr = attrs[random() % std::size(attrs)];
      switch (random() % 6) {
        case 0:
          screen.PutCells(column, row, attr, std::string(1 + random() % 100, static_cast<char>('a' + round % 26)));
          break;
        case 1:
          m.console.SetTextAttr(attr);
          m.console.GotoXY(column, row);
          m.console.Write("console " + std::to_string(round));
          break;
        case 2:
          m.video.ScrollWindow(1, 0, static_cast<std::uint8_t>(rows_ - 2), 79, random() % 2 ? 1 : -1, attr);
          break;
        case 3:
          m.video.ScrollWindow(3, 10, 9, 60, 1, attr);
          break;
        case 4:
          if (windows.depth() < 3) windows.OpenWindow(10, 5, 50, 12, 15, 1, 1);
          break;
        case 5:
          if (windows.depth() > 0) windows.CloseWindow();
          break;
      }
    }
    ExpectShows(ShowPc(t.pc), when);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, VtermScreen, ::testing::Values(25, 50));

// Small frames whose bytes are worked out by hand from what each sequence
// does, each showing one way the writer saves bytes. The emulator is first
// brought, by bytes of the test's own, to what the writer is told the
// terminal shows; then one frame goes out, is compared with the bytes worked
// out, and the emulator must show the frame cell for cell.
//   0x1F: white on blue, SGR 97;44.  0x1E: yellow on blue, 93;44.
//   0x70: black on light grey, 30;47.
constexpr CellStyle kWhiteOnBlue{true, 15, 4, false, false, false, false};
constexpr CellStyle kBlackOnGrey{true, 0, 7, false, false, false, false};

struct HandWorkedFrame {
  const char* name;
  const char* shown;         // bytes that make the emulator show what the writer is told below
  std::uint8_t statusFirst;  // the status row's first cell in the frame before: 0 for a text-area blank row
  const char* rowLetters;    // letters at column 1 of rows 2.. before (the old page); empty: none
  int cursorRow;             // where shown leaves the cursor, with the pen 30;47 if statusFirst else 97;44
  int cursorColumn;
  ScrollEvent scroll;        // the PC's scroll before the frame; lines 0: none
  void (*draw)(TerminalFrame&);  // the frame, over blank white-on-blue rows and a grey status row
  RowSet written;            // the rows the PC wrote
  const char* expected;      // the frame's bytes on a terminal that erases in colour
};

void BlankPage(TerminalFrame& frame, bool statusRow) {
  ClearFrame(frame, 25);
  frame.blinkEnabled = false;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) SetCell(frame, r, c, ' ', statusRow && r == 25 ? 0x70 : 0x1F);
  }
}

const HandWorkedFrame kHandWorkedFrames[] = {
    // A yellow X, an unchanged blank, a white y: the pen set to white first
    // makes the blank printable again (1 byte) instead of CUF (3):
    // CUP 5;10 (7) + SGR 93 (5) + X + SGR 97 (5) + blank + y = 20; 22 the other way.
    {"pen set before the move over a blank", "\x1b[97;44m\x1b[2J\x1b[H\x1b[?25l", 0, "", 1, 1, {0, 0, 0},
     [](TerminalFrame& frame) {
       BlankPage(frame, false);
       SetCell(frame, 5, 10, 'X', 0x1E);
       SetCell(frame, 5, 12, 'y', 0x1F);
     },
     kEveryRow, "\x1b[5;10H\x1b[93mX\x1b[97m y"},
    // A line down: the pen is the status row's, so its digit goes first (1),
    // then SGR 97;44 for the blank row the scroll brings in (8), SU (3), CUU
    // and CR to row 24 (4), the new line (3) = 19; 35 with the status row last
    // (that needs CUP 25;10 (8) and SGR 30;47 (8) more).
    {"status row before the PC's scroll",
     "\x1b[97;44m\x1b[2J\x1b[25H\x1b[30;47m\x1b[K\x1b[2;24r\x1b[25;10H\x1b[?25l", 1, "", 25, 10, {2, 24, 1},
     [](TerminalFrame& frame) {
       BlankPage(frame, true);
       SetCell(frame, 24, 1, 'n', 0x1F);
       SetCell(frame, 24, 2, 'e', 0x1F);
       SetCell(frame, 24, 3, 'w', 0x1F);
       SetCell(frame, 25, 10, '7', 0x70);
     },
     RowOf(24) | RowOf(25), "7\x1b[97;44m\x1b[S\x1b[A\rnew"},
    // A page down to the last page, redrawn whole: row 24's W moves to row 2,
    // the rest of the text area is blank. BS and the new digit in the status
    // row's pen (2), SGR 97;44 (8), SU 22 (5) = 15; 23 with the status row
    // after the scroll (SGR 30;47 (8) more).
    {"status row before a found scroll",
     "\x1b[97;44m\x1b[2J"
     "\x1b[2HA\x1b[3HB\x1b[4HC\x1b[5HD\x1b[6HE\x1b[7HF\x1b[8HG\x1b[9HH\x1b[10HI\x1b[11HJ\x1b[12HK\x1b[13HL"
     "\x1b[14HM\x1b[15HN\x1b[16HO\x1b[17HP\x1b[18HQ\x1b[19HR\x1b[20HS\x1b[21HT\x1b[22HU\x1b[23HV\x1b[24HW"
     "\x1b[25H\x1b[30;47m\x1b[K\x1b[10G1\x1b[2;24r\x1b[25;11H\x1b[?25l",
     1, "ABCDEFGHIJKLMNOPQRSTUVW", 25, 11, {0, 0, 0},
     [](TerminalFrame& frame) {
       BlankPage(frame, true);
       SetCell(frame, 2, 1, 'W', 0x1F);
       SetCell(frame, 25, 10, '2', 0x70);
     },
     kEveryRow, "\b2\x1b[97;44m\x1b[22S"},
};

class HandWorkedFrames : public VtermScreen {
 protected:
  // What the test's own bytes made the emulator show, as the writer is to know it.
  void KnowShown(const HandWorkedFrame& c) {
    std::string shown = c.shown;
    vterm_input_write(vt_, shown.data(), shown.size());
    picture_.valid = true;
    picture_.rows = 25;
    picture_.rowStale.fill(false);
    picture_.looks.fill(CellLook{' ', kWhiteOnBlue});
    for (int i = 0; c.rowLetters[i] != 0; ++i) {
      LookAt(picture_, 2 + i, 1) = CellLook{static_cast<std::uint8_t>(c.rowLetters[i]), kWhiteOnBlue};
    }
    if (c.statusFirst) {
      for (int col = 1; col <= kScreenColumns; ++col) LookAt(picture_, 25, col) = CellLook{' ', kBlackOnGrey};
      if (c.rowLetters[0] != 0) LookAt(picture_, 25, 10) = CellLook{'1', kBlackOnGrey};
    }
    picture_.penKnown = true;
    picture_.pen = c.statusFirst ? kBlackOnGrey : kWhiteOnBlue;
    picture_.cursorKnown = true;
    picture_.cursorRow = static_cast<std::uint8_t>(c.cursorRow);
    picture_.cursorColumn = static_cast<std::uint8_t>(c.cursorColumn);
    picture_.regionKnown = true;
    picture_.regionTop = c.statusFirst ? 2 : 1;
    picture_.regionBottom = c.statusFirst ? 24 : 0;
    picture_.cursorShownKnown = true;
    picture_.cursorShown = false;
    picture_.looksMonochrome = false;
    picture_.looksBlink = false;
  }

  // The frame before, as the emulator shows it, to check the setup against.
  static TerminalFrame FrameBefore(const HandWorkedFrame& c) {
    TerminalFrame frame;
    BlankPage(frame, c.statusFirst != 0);
    for (int i = 0; c.rowLetters[i] != 0; ++i) SetCell(frame, 2 + i, 1, static_cast<std::uint8_t>(c.rowLetters[i]), 0x1F);
    if (c.rowLetters[0] != 0) SetCell(frame, 25, 10, '1', 0x70);
    return frame;
  }
};

TEST_P(HandWorkedFrames, SendTheBytesWorkedOutAndShowTheFrame) {
  for (const HandWorkedFrame& c : kHandWorkedFrames) {
    for (const auto& [variant, options] : WriterVariants()) {
      // The bytes that set the screen up are worked out in sixteen colours.
      if (!options.brightColours) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + variant);
      Reopen(options);
      KnowShown(c);
      ExpectShows(FrameBefore(c), "before");
      TerminalFrame frame;
      c.draw(frame);
      std::vector<ScrollEvent> scrolls;
      if (c.scroll.lines != 0) scrolls.push_back(c.scroll);
      Show(frame, scrolls, c.written);
      ExpectShows(frame, "after");
      if (std::string(variant) == "bce") {
        EXPECT_EQ(sent_, c.expected);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HandWorkedFrames, ::testing::Values(25));

}  // namespace
