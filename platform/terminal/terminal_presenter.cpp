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
  bool resized = TakeResized(restore);
  bool resumed = TakeResumed(restore);
  if (resized || resumed) {
    InvalidatePicture(state_.picture, state_.picture.terminalRows);
    state_.tooSmall = false;  // the notice, too, may be gone
  }
  if (resized && fitRows_) {
    std::optional<TerminalSize> size = session_.MeasureSize();
    if (size && size->columns >= kMinimumColumns && size->rows >= kMinimumRows) fitRows_(size->rows);
  }
}

bool TerminalPresenter::TooSmall() const {
  if (!session_.IsOpen()) return false;
  std::optional<TerminalSize> size = session_.MeasureSize();
  return size && (size->columns < kMinimumColumns || size->rows < kMinimumRows);
}

void TerminalPresenter::ForgetPicture() {
  InvalidatePicture(state_.picture, state_.picture.terminalRows);
  state_.tooSmall = false;
}

void TerminalPresenter::Present() {
  if (!screen_ || !session_.IsOpen() || session_.GivenBack()) return;
  state_.lastFrame = std::chrono::steady_clock::now();
  std::optional<TerminalSize> size = session_.MeasureSize();
  std::size_t scrollCount = 0;
  const RowSet written = screen_->TakeWrittenRows();
  while (std::optional<ScrollEvent> event = screen_->TakeScroll()) {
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
  std::uint8_t pcRows = screen_->Rows();
  // The PC's rows follow the terminal's (25, 43 or 50, the most that fit);
  // only a terminal below 80x25 cannot show them.
  if (size && (size->columns < kMinimumColumns || size->rows < std::min<unsigned>(pcRows, kMinimumRows))) {
    if (!state_.tooSmall) {
      state_.out = "\x1b[0m\x1b[H\x1b[2JMake the terminal at least " + std::to_string(kMinimumColumns) + " columns wide and " +
                   std::to_string(kMinimumRows) + " rows high.";
      state_.tooSmall = session_.Write(state_.out);
    }
    InvalidatePicture(state_.picture, state_.picture.terminalRows);
    return;
  }
  state_.tooSmall = false;
  std::uint8_t terminalRows =
      static_cast<std::uint8_t>(std::min<unsigned>(size ? size->rows : kMinimumRows, kMaxScreenRows));
  if (terminalRows != state_.picture.terminalRows) InvalidatePicture(state_.picture, terminalRows);
  CaptureFrame(*screen_, terminalRows, state_.frame);
  WriteTerminalFrame(state_.picture, state_.frame, std::span(state_.scrolls.data(), scrollCount), output_,
                     state_.recoding, state_.out, written, &state_.wants);
  // Part of the frame may have reached the terminal: the next one paints all.
  if (!state_.out.empty() && !session_.Write(state_.out)) InvalidatePicture(state_.picture, terminalRows);
}

void TerminalPresenter::PresentIfDue() {
  if (std::chrono::steady_clock::now() - state_.lastFrame >= kFrameInterval) Present();
}

std::string TerminalPresenter::LeftoverText() {
  if (!screen_ || !screen_->InTextMode()) return "";
  CaptureFrame(*screen_, kMaxScreenRows, state_.frame);
  const TerminalFrame& frame = state_.frame;
  std::string text;
  int lastRow = 0;
  for (int r = 1; r <= frame.rows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      std::uint8_t ch = LookOfCell(frame.Char(r, c), frame.Attr(r, c), frame.monochrome, false).glyph;
      if (ch != ' ' && ch != 0 && ch != 0xFF) lastRow = r;
    }
  }
  for (int r = 1; r <= lastRow; ++r) {
    std::string line;
    for (int c = 1; c <= kScreenColumns; ++c) {
      std::uint8_t ch = LookOfCell(frame.Char(r, c), frame.Attr(r, c), frame.monochrome, false).glyph;
      AppendUtf8(line, Cp437ToUnicode(ch));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    RecodeForTerminal(line, plainGlyphs_, text);
    text += '\n';
  }
  return text;
}
