/*
 * Turns the answer to the range prompt into first and last lines in state.range, which SendToFile
 * reads after a true return. The marking calls hand the shared view to the block rules, and an M
 * answer copies the block held in that same view.
 */
#include "output/range_choice.h"

#include <algorithm>
#include <string>

#include "output/block_rules.h"
#include "viewer/bottom_prompt.h"

void RangeChoice::ToggleMarking() { ToggleMarkingRule(services_.c.run.view, services_.navigation.BottomLine()); }

void RangeChoice::TrackBlock() {
  const ViewerState& run = services_.c.run;
  TrackBlockRule(services_.c.run.view,
                 BlockLimits{services_.navigation.BottomLine(), run.lineCount, run.header.outputLevel, run.header.blockLimit});
}

bool RangeChoice::ChooseOutputRange() {
  ViewerState& run = services_.c.run;
  ViewState& view = run.view;
  const DocumentHeader& header = run.header;
  view.blockFollows = false;
  services_.c.windows.MoveCursor(1, run.screenRows);
  services_.c.machine.console.SetTextAttr(run.colours.message);
  services_.c.output.PutCells(1, run.screenRows, run.colours.message, std::string(80, ' '));
  bool chosen = true;

  // At the block-only output level no question is asked and M stands, so the outcome is the marked
  // block or the no-block message.
  char choice = 'M';
  if (header.outputLevel != kBlockOnlyOutputLevel) {
    const LetterAnswer answer =
        AskLetter(services_.c, services_.display,
                  {.text = kRangePrompt, .defaultLetter = view.marking ? 'M' : 'S', .answers = "\r\x1B" "CMSW",
                   .attr = run.colours.message});
    chosen = !answer.cancelled;
    choice = answer.letter;
  }
  // Without sections there is nothing for S to select, so the whole document is taken.
  if (header.sectionCount == 0 && choice == 'S') choice = 'W';

  OutputRange& range = services_.state.range;
  // Cleared before the switch, so after Esc the earlier lines remain but no longer count as a
  // block.
  range.isBlock = false;
  switch (choice) {
    case 'W':
      range.first = 1;
      range.last = run.lineCount;
      break;
    case 'S':
      range.first = services_.navigation.CurrentSectionStart();
      range.last = services_.navigation.CurrentSectionEnd();
      break;
    case 'C':
      range.first = view.topLine;
      // With topLine 100 and 25 screen rows the last line is 122, which makes 23 lines; a document
      // of 110 lines cuts it to 110.
      range.last = static_cast<std::uint16_t>(std::min<int>(view.topLine + run.screenRows - 3, run.lineCount));
      break;
    case 'M':
      if (BlockCanBeOutput(view, header.outputLevel, header.blockLimit)) {
        range.first = view.blockFirst;
        range.last = view.blockLast;
        range.isBlock = true;
      } else {
        services_.display.DrawStatusLines();
        services_.display.ShowMessage(kNoBlockMessage);
        chosen = false;
        services_.startup.ResetTextAttr();
        services_.display.DrawStatusLines();
      }
      break;
    default:  // Esc: the range keeps its lines
      break;
  }
  services_.startup.ResetTextAttr();
  services_.display.DrawStatusLines();
  return chosen;
}
