#pragma once
// Find (F) and repeat (R, Enter, Ctrl-L): asks for the text and the range,
// tests the lines one after another with a progress display, puts a hit on
// row 12 and highlights it, or tells of the miss.

#include <cstdint>
#include <optional>

#include "search/line_match.h"
#include "search/search_state.h"
#include "viewer/navigation.h"
#include "viewer/page_display.h"
#include "viewer/viewer_context.h"

inline constexpr std::uint8_t kHitRow = 12;               // the row a hit is shown on, after the first ten lines
inline constexpr std::uint16_t kProgressEvery = 80;       // lines between looks at the keyboard and the progress
inline constexpr unsigned kMissMessageMilliseconds = 1500;  // how long a miss is told

// A find asks for its text and range; a repeat goes on from the last hit.
enum class FindKind { kNew, kRepeat };

class TextSearch {
 public:
  TextSearch(ViewerContext& context, PageDisplay& display, Navigation& navigation, SearchState& state)
      : context_(context), display_(display), nav_(navigation), search_(state) {}

  // A new find, or a repeat of the last one while the view's repeatingSearch is set.
  void Find();

 private:
  bool AskText();                 // false after Esc: nothing changes
  bool AskRange();                // the G/L question, then the range; false after Esc
  std::uint16_t Search(FindKind kind);  // the hit line, 0 for none, kStopped after Esc
  void ShowProgress();
  void ShowHit(std::uint16_t line, std::size_t pos);
  void ShowMiss(FindKind kind);

  ViewerContext& context_;
  PageDisplay& display_;
  Navigation& nav_;
  SearchState& search_;
  // The look at lines' bytes for the key last searched for, with what it was
  // built for: each repeat would build the same tables again.
  std::optional<KeyBytes> keyBytes_;
  String80 keyBytesKey_;
  bool keyBytesPhrased_ = false;
};
