#pragma once
// The range a print or send-to-file command puts out, and the marked block:
// the B key, the block following the page, the range prompt.

#include "output/output_services.h"
#include "viewer/move_observer.h"

inline constexpr std::string_view kRangePrompt =
    " <W>hole manuscript, <S>ection, s<C>reen, or <M>arked text? (or Esc) ";
inline constexpr std::string_view kNoBlockMessage = "No text has been marked.  Press \"B\" to mark a block";

class RangeChoice : public MoveObserver {
 public:
  explicit RangeChoice(OutputServices& services) : services_(services) {}

  void ToggleMarking();      // the B key; the caller redraws the page
  void TrackBlock();         // the block after a move of topLine
  void AfterMove() override { TrackBlock(); }
  // Asks for the range and fills state.range; false when there is none to
  // put out (Esc, or the marked text asked for and none marked).
  bool ChooseOutputRange();

 private:
  OutputServices& services_;
};
