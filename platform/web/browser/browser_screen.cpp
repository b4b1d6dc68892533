/*
 * Copies the PC's screen to the page row by row, sending a row only when its cells, cursor or
 * general look differ from what was last sent. The shown fields record that last state, so they
 * must change together with the page. Bells and scrolls are drained first, even in a graphics
 * mode.
 */
#include "platform/web/browser/browser_screen.h"

#include <algorithm>

#include "platform/screen_geometry.h"
#include "platform/web/browser/page_bridge.h"
#include "platform/web/screen_html.h"

void BrowserScreen::Present() {
  if (screen_ == nullptr) return;
  for (std::uint32_t bells = screen_->TakeBells(); bells > 0; --bells) page::Bell();
  // The page compares whole rows itself: the scrolls and written rows a
  // terminal replays are only taken, so that they do not pile up.
  screen_->TakeScroll();
  screen_->TakeWrittenRows();
  const int rows = screen_->Rows();
  const std::span<const std::uint8_t> cells = screen_->Cells();
  const bool monochrome = screen_->Monochrome();
  const bool blink = screen_->BlinkEnabled();
  // A graphics mode left by a program shows nothing: the page keeps the text.
  if (!screen_->InTextMode()) return;
  const bool lookChanged = rows != shownRows_ || monochrome != shownMonochrome_ || blink != shownBlink_;
  // True on the first text frame, as shownRows_ starts at 0, so shown_ gets its size before any
  // row is compared with it.
  if (rows != shownRows_) {
    page::SetScreenRows(rows);
    shown_.assign(static_cast<std::size_t>(rows) * kRowBytes, 0);
  }
  std::optional<std::uint8_t> cursorRow;
  const std::uint8_t cursorColumn = screen_->CursorColumn();
  if (screen_->CursorVisible()) cursorRow = screen_->CursorRow();
  for (int row = 1; row <= rows; ++row) {
    const std::size_t at = static_cast<std::size_t>(row - 1) * kRowBytes;
    const std::span<const std::uint8_t> now = cells.subspan(at, kRowBytes);
    // A cursor going from row 3 to row 5 makes both rows count as changed though no cell did: one
    // to erase it, one to draw it.
    const bool hadCursor = shownCursorRow_ && *shownCursorRow_ == row;
    const bool hasCursor = cursorRow && *cursorRow == row;
    const bool cursorMoved = hadCursor != hasCursor || (hasCursor && cursorColumn != shownCursorColumn_);
    if (!lookChanged && !cursorMoved && std::equal(now.begin(), now.end(), shown_.begin() + static_cast<std::ptrdiff_t>(at))) {
      continue;
    }
    RowLook look{monochrome, blink, std::nullopt};
    if (hasCursor) look.cursorColumn = cursorColumn;
    page::SetRow(row, RowHtml(now, look));
    std::copy(now.begin(), now.end(), shown_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  shownRows_ = rows;
  shownMonochrome_ = monochrome;
  shownBlink_ = blink;
  shownCursorRow_ = cursorRow;
  shownCursorColumn_ = cursorColumn;
  page::FrameShown(cells);
}
