#pragma once
// Every movement of the view: lines, pages, top and end, sideways, sections,
// the bookmark; and the one-row scroll of the text area.

#include <cstdint>

#include "viewer/page_display.h"
#include "viewer/startup.h"
#include "viewer/viewer_context.h"

inline constexpr std::uint8_t kMaxStepOffset = 185;  // Right and the 8-column shift work up to here

// Which way ScrollText moves the text area's rows: down leaves a blank top
// row, up a blank bottom row.
enum class ScrollDirection { kDown, kUp };

class Navigation {
 public:
  Navigation(ViewerContext& context, PageDisplay& display, Startup& startup)
      : context_(context), display_(display), startup_(startup) {}

  std::uint16_t BottomLine() const;      // last document line the text area can show
  std::uint16_t CurrentSectionStart();   // start of the section holding topLine; sets currentSection
  std::uint16_t CurrentSectionEnd() const;
  void TrackBlock();                     // tells the move observer (the marked block) of a move
  void ScrollText(ScrollDirection direction);  // text area one row down or up, a blank row left
  void BlankStatusRow();

  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();
  void Top();
  void End();
  void ColumnLeft();
  void ColumnRight();
  void ShiftRight8();
  void ShiftLeft8();
  void NextSection();
  void SectionStartOrPrevious();
  void SetBookmark();
  void GoToBookmark();

 private:
  void SetTop(std::uint16_t line);  // topLine and linesAbove together
  ViewerContext& context_;
  PageDisplay& display_;
  Startup& startup_;
};
