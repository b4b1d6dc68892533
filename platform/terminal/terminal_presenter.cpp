/*
 * Keeps a picture of what the terminal is believed to show and sends only what turns the PC's
 * screen into it. Present takes the written rows, scrolls and bells out of the attached screen,
 * captures a frame and hands both to WriteTerminalFrame, which works from state_.picture. Whatever
 * makes that belief doubtful, such as a resize, a failed write or a lent terminal, invalidates the
 * picture. Around a program's run, ShowOnMainScreen comes before and TakeBackFromProgram after;
 * frames then go through PresentOverProgram until the viewer's own screen returns. Without an
 * attached screen nothing is drawn.
 */
#include "platform/terminal/terminal_presenter.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/utf8.h"

TerminalPresenter::TerminalPresenter(TerminalSession& session, const WriterOptions& options)
    : TerminalPresenter(session, TerminalOutput{options, {}, true}) {}

TerminalPresenter::TerminalPresenter(TerminalSession& session, const TerminalOutput& output)
    : session_(session), output_(output), plainGlyphs_(GlyphEncodingFor(output.glyphs.charset, LineDrawing{})) {
  InvalidatePicture(state_.picture, kMinimumRows);
}

void TerminalPresenter::HandleSignals() {
  TerminalRestore& restore = session_.restore();
  // Both flags are taken before either is tested: joining the calls with || would skip the second
  // after a resize and leave the resume pending for another full repaint.
  bool resized = TakeResized(restore);
  bool resumed = TakeResumed(restore);
  if (resized || resumed) {
    InvalidatePicture(state_.picture, state_.picture.terminalRows);
    state_.tooSmall = false;  // the notice, too, may be gone
  }
  // SIGWINCH goes to the foreground group only: while the viewer was stopped
  // the terminal may have changed without one.
  if (resized || resumed) MeasureAndFit();
}

void TerminalPresenter::MeasureAndFit() {
  state_.size = session_.MeasureSize();
  state_.sizeMeasured = true;
  const std::optional<TerminalSize>& size = state_.size;
  // The callback gets a row count only from a measured terminal of at least the minimum size;
  // otherwise the PC keeps the rows it has.
  if (fitRows_ && size && size->columns >= kMinimumColumns && size->rows >= kMinimumRows) fitRows_(size->rows);
}

const std::optional<TerminalSize>& TerminalPresenter::Size() {
  // A failed measurement is remembered too, as an empty size, so frames do not repeat the query
  // until MeasureAndFit runs again.
  if (!state_.sizeMeasured) {
    state_.size = session_.MeasureSize();
    state_.sizeMeasured = true;
  }
  return state_.size;
}

bool TerminalPresenter::TooSmall() {
  if (!session_.IsOpen()) return false;
  const std::optional<TerminalSize>& size = Size();
  // An unknown size does not count as too small.
  return size && (size->columns < kMinimumColumns || size->rows < kMinimumRows);
}

void TerminalPresenter::ForgetPicture() {
  InvalidatePicture(state_.picture, state_.picture.terminalRows);
  state_.tooSmall = false;
}

void TerminalPresenter::ShowOnMainScreen() {
  if (!screen_ || !session_.IsOpen() || !InForeground(session_.restore())) return;
  // What the PC's screen shows from here is the program's business.
  screen_->TakeWrittenRows();
  // The queued scrolls are dropped because the text written below already shows their result; left
  // in the queue, they would be replayed by a later frame.
  while (screen_->TakeScroll()) {
  }
  std::string bytes = "\x1b[H\x1b[2J" + LeftoverText();
  // In a graphics mode LeftoverText is empty, so the screen is just cleared and the cursor stays
  // at its top left.
  if (screen_->InTextMode()) {
    bytes += "\x1b[" + std::to_string(screen_->CursorRow()) + ";" + std::to_string(screen_->CursorColumn()) + "H";
  }
  session_.Write(bytes);
}

void TerminalPresenter::TakeBackFromProgram() {
  ForgetPicture();
  // Rows drawn after an earlier program must not count towards this one, or the viewer's own
  // screen would come back too early.
  state_.programScreenRows = 0;
  MeasureAndFit();
}

bool TerminalPresenter::PresentOverProgram(RowSet written) {
  const std::uint8_t pcRows = screen_->Rows();
  // With a bit for each row, one less than the bit of row 26 is the set of rows 1 to 25. At 64
  // rows there is no higher bit left to subtract from.
  const RowSet everyPcRow = pcRows >= 64 ? kEveryRow : RowOf(pcRows + 1) - 1;
  // The rows add up over several frames: rows 1 to 10 in one and 11 to 25 in the next complete a
  // 25-row screen, and the second call returns false without drawing.
  state_.programScreenRows |= written;
  if ((state_.programScreenRows & everyPcRow) == everyPcRow) return false;
  const std::optional<TerminalSize>& size = Size();
  const std::uint8_t terminalRows =
      static_cast<std::uint8_t>(std::min<unsigned>(size ? size->rows : pcRows, kMaxScreenRows));
  if (terminalRows < pcRows) return false;  // no room below the output: the viewer's screen again
  // The PC's rows at the bottom of the main screen, where the program's
  // output ends: a pause line on the PC's last row comes below it.
  const int offset = terminalRows - pcRows;
  CaptureFrame(*screen_, kMaxScreenRows, state_.frame);
  TerminalFrame& shifted = state_.shifted;
  ClearFrame(shifted, terminalRows);
  // On a 40-row terminal with 25 PC rows the offset is 15, so PC row 1 lands on row 16 and row 25
  // on row 40. The cursor row and the set of written rows must move by the same offset.
  std::copy_n(state_.frame.cells.begin(), static_cast<std::size_t>(pcRows) * kRowBytes,
              shifted.cells.begin() + static_cast<std::ptrdiff_t>(offset) * kRowBytes);
  shifted.monochrome = state_.frame.monochrome;
  shifted.blinkEnabled = state_.frame.blinkEnabled;
  shifted.cursorVisible = state_.frame.cursorVisible;
  shifted.cursorRow = static_cast<std::uint8_t>(state_.frame.cursorRow + offset);
  shifted.cursorColumn = state_.frame.cursorColumn;
  shifted.cursorShape = state_.frame.cursorShape;
  // Nothing of what the terminal shows is known, and nothing is to be
  // cleared: only the rows written are written, whole.
  TerminalPicture& picture = state_.picture;
  InvalidatePicture(picture, terminalRows);
  picture.valid = true;
  picture.rows = terminalRows;
  picture.looks.fill(kUnknownLook);
  picture.rowStale.fill(false);
  picture.looksMonochrome = shifted.monochrome;
  picture.looksBlink = shifted.blinkEnabled;
  // The setting is changed in a copy, so frames on the viewer's own screen still go out with
  // output_ as configured.
  TerminalOutput output = output_;
  output.writer.findScrolls = false;
  state_.out.clear();
  WriteTerminalFrame(picture, shifted, {}, output, state_.recoding, state_.out, written << offset, &state_.wants);
  if (!state_.out.empty()) session_.Write(state_.out);
  // The picture was made up for this one frame, so it is dropped again; that also covers a failed
  // write, whose result is not looked at.
  InvalidatePicture(picture, terminalRows);
  return true;
}

void TerminalPresenter::Present() {
  if (!screen_ || !session_.IsOpen() || session_.GivenBack()) return;
  // Set before anything is sent, so a frame that fails or only shows the notice also counts for
  // PresentIfDue. The early return above leaves rows, scrolls and bells queued in the screen.
  state_.lastFrame = std::chrono::steady_clock::now();
  const std::optional<TerminalSize> size = Size();
  std::size_t scrollCount = 0;
  const RowSet written = screen_->TakeWrittenRows();
  while (std::optional<ScrollEvent> event = screen_->TakeScroll()) {
    // Scrolls past the array's end are still taken from the queue, so that they do not turn up in
    // the next frame.
    if (scrollCount < state_.scrolls.size()) {
      state_.scrolls[scrollCount++] = *event;
    } else {
      state_.picture.valid = false;  // more than can be replayed: repaint
    }
  }
  state_.out.clear();
  // The speaker's beeps as the terminal's bell, one for each, before the frame.
  const std::uint32_t bells = std::min<std::uint32_t>(screen_->TakeBells(), kMaxBellsPerFrame);
  if (bells > 0) {
    state_.out.assign(bells, '\a');
    session_.Write(state_.out);
    state_.out.clear();
  }
  if (session_.OnMainScreen()) {
    while (screen_->TakeScroll()) {
    }
    // A scroll may have moved any row, so all rows count as written; PresentOverProgram then
    // returns false at once and the viewer's own screen comes back.
    if (PresentOverProgram(scrollCount > 0 ? kEveryRow : written)) return;
    session_.EnterOwnScreen();
    InvalidatePicture(state_.picture, state_.picture.terminalRows);
    // The collected scrolls belong to a picture this screen never showed; the repaint starts from
    // the captured frame alone.
    scrollCount = 0;
  }
  std::uint8_t pcRows = screen_->Rows();
  // The PC's rows follow the terminal's (25, 43 or 50, the most that fit);
  // only a terminal below 80x25 cannot show them.
  if (size && (size->columns < kMinimumColumns || size->rows < std::min<unsigned>(pcRows, kMinimumRows))) {
    if (!state_.tooSmall) {
      state_.out = "\x1b[0m\x1b[H\x1b[2JMake the terminal at least " + std::to_string(kMinimumColumns) + " columns wide and " +
                   std::to_string(kMinimumRows) + " rows high.";
      // The flag is set only when the whole notice went out, so a failed write is tried again at
      // the next frame, while a shown notice is not sent twice.
      state_.tooSmall = session_.Write(state_.out);
    }
    InvalidatePicture(state_.picture, state_.picture.terminalRows);
    return;
  }
  state_.tooSmall = false;
  std::uint8_t terminalRows =
      static_cast<std::uint8_t>(std::min<unsigned>(size ? size->rows : kMinimumRows, kMaxScreenRows));
  // Must come before the writer runs, which would otherwise compare the frame with a picture of
  // another height.
  if (terminalRows != state_.picture.terminalRows) InvalidatePicture(state_.picture, terminalRows);
  CaptureFrame(*screen_, terminalRows, state_.frame);
  WriteTerminalFrame(state_.picture, state_.frame, std::span(state_.scrolls.data(), scrollCount), output_,
                     state_.recoding, state_.out, written, &state_.wants);
  // Part of the frame may have reached the terminal: the next one paints all.
  if (!state_.out.empty() && !session_.Write(state_.out)) InvalidatePicture(state_.picture, terminalRows);
}

void TerminalPresenter::PresentIfDue() {
  // A frame that is not due loses nothing, since the changes stay queued in the screen, but the
  // caller has to call again for them to appear.
  if (std::chrono::steady_clock::now() - state_.lastFrame >= kFrameInterval) Present();
}

// Works in two passes, first finding the last row with something visible, then writing the rows up
// to it. It overwrites state_.frame, which Present captures anew.
std::string TerminalPresenter::LeftoverText() {
  if (!screen_ || !screen_->InTextMode()) return "";
  CaptureFrame(*screen_, kMaxScreenRows, state_.frame);
  const TerminalFrame& frame = state_.frame;
  std::string text;
  int lastRow = 0;
  for (int r = 1; r <= frame.rows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      std::uint8_t ch = LookOfCell(frame.Char(r, c), frame.Attr(r, c), AttrMeaningOf(frame.monochrome),
                                   Bit7Meaning::kBrightBackground)
                            .glyph;
      // Codes 0 and 0xFF look blank in code page 437, so a row holding only these and spaces does
      // not extend the text.
      if (ch != ' ' && ch != 0 && ch != 0xFF) lastRow = r;
    }
  }
  for (int r = 1; r <= lastRow; ++r) {
    std::string line;
    for (int c = 1; c <= kScreenColumns; ++c) {
      std::uint8_t ch = LookOfCell(frame.Char(r, c), frame.Attr(r, c), AttrMeaningOf(frame.monochrome),
                                   Bit7Meaning::kBrightBackground)
                            .glyph;
      AppendUtf8(line, Cp437ToUnicode(ch));
    }
    // On a row of spaces find_last_not_of gives npos, and adding 1 wraps to 0, so the whole line
    // is erased and only its newline remains.
    line.erase(line.find_last_not_of(' ') + 1);
    RecodeForTerminal(line, plainGlyphs_, text);
    text += '\n';
  }
  return text;
}
