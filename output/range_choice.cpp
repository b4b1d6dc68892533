/*
 * Keeps the marked block in step with the page and turns the answer to the range question into
 * line numbers in the output state. A cancelled choice is reported through promptExitKey alone, so
 * a caller must test that before it uses the range.
 */
#include "output/range_choice.h"

#include <algorithm>
#include <string>

#include "output/block_rules.h"
#include "output/bottom_question.h"

namespace {

constexpr std::uint8_t kEnter = 13;

}  // namespace

void RangeChoice::ToggleMarking() { ToggleMarkingRule(s_.c.run.view, s_.navigation.BottomLine()); }

void RangeChoice::TrackBlock() {
  const ViewerState& run = s_.c.run;
  TrackBlockRule(s_.c.run.view,
                 BlockLimits{s_.navigation.BottomLine(), run.lineCount, run.header.outputLevel, run.header.blockLimit});
}

void RangeChoice::ChooseOutputRange() {
  ViewerState& run = s_.c.run;
  ViewState& view = run.view;
  const DocumentHeader& header = run.header;
  view.blockFollows = false;
  s_.c.windows.MoveCursor(1, run.screenRows);
  s_.c.machine.console.SetTextAttr(run.colours.message);
  s_.c.output.PutCells(1, run.screenRows, run.colours.message, std::string(80, ' '));
  // Cleared here because the question may be skipped below, and an Esc left from an earlier prompt
  // would then look like a cancel.
  s_.search.promptExitKey = 0;

  const char defaultLetter = view.marking ? 'M' : 'S';
  // Stands when the output level allows nothing but the block and no question is asked.
  char choice = 'M';
  if (header.outputLevel != kBlockOnlyOutputLevel) {
    WriteQuestion(s_, kRangePrompt, defaultLetter);
    s_.c.windows.CursorOn();
    const std::uint8_t key = ReadAnswerKey(s_, "\r\x1B" "CMSW");
    s_.search.promptExitKey = key == kPromptEsc ? kPromptEsc : 0;
    choice = key == kEnter ? defaultLetter : static_cast<char>(key);
    s_.c.windows.CursorOff();
  }
  // Comes after Enter has been resolved, so a default of S also becomes the whole document when
  // there are no sections.
  if (header.sectionCount == 0 && choice == 'S') choice = 'W';

  OutputRange& range = s_.state.range;
  range.isBlock = false;
  switch (choice) {
    case 'W':
      range.first = 1;
      range.last = run.lineCount;
      break;
    case 'S':
      range.first = s_.navigation.CurrentSectionStart();
      range.last = s_.navigation.CurrentSectionEnd();
      break;
    case 'C':
      range.first = view.topLine;
      // With 25 rows and topLine 101 the last line is 123, or 110 if the document ends there. The
      // sum is made in int, so it cannot wrap before the cut.
      range.last = static_cast<std::uint16_t>(std::min<int>(view.topLine + run.screenRows - 3, run.lineCount));
      break;
    case 'M':
      if (BlockCanBeOutput(view, header.outputLevel, header.blockLimit)) {
        range.first = view.blockFirst;
        range.last = view.blockLast;
        range.isBlock = true;
      } else {
        s_.display.DrawStatusLines();
        s_.display.ShowMessage(kNoBlockMessage);
        // A missing block is reported as a cancel, so the calling command stops instead of using
        // the lines of an earlier range.
        s_.search.promptExitKey = kPromptEsc;
        s_.startup.ResetTextAttr();
        s_.display.DrawStatusLines();
      }
      break;
    default:  // Esc: the range keeps its lines
      break;
  }
  s_.startup.ResetTextAttr();
  s_.display.DrawStatusLines();
}
