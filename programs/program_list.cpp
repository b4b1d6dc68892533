#include "programs/program_list.h"

#include <string>

#include "docstore/line_prefix.h"
#include "programs/program_tag.h"

namespace {

constexpr std::uint8_t kEnter = 13, kEsc = 27;

// Extended keys of the list and the direction they move the highlight.
struct HighlightKey {
  std::uint8_t scanCode;      // after upper-casing
  ListDirection direction;    // of the step
};
constexpr HighlightKey kHighlightKeys[] = {{scan::Up, ListDirection::kUp},
                                           {scan::Left, ListDirection::kUp},
                                           {scan::Down, ListDirection::kDown},
                                           {scan::Right, ListDirection::kDown}};

struct FailureLine {
  std::uint8_t row;       // screen row of the line
  std::string_view text;  // the line
};
constexpr FailureLine kNoMemoryLines[] = {
    {10, "Not enough memory to run program."},
    {11, "Consider increasing the availability of"},
    {12, "either EMS memory or disk space on current drive."},
    {13, kPressAnyKeyText},
};
constexpr std::uint8_t kFailureRow = 10;

}  // namespace

std::uint16_t ProgramList::LastPageLine() const {
  return static_cast<std::uint16_t>(context_.run.view.topLine + context_.run.screenRows - 3);
}

bool ProgramList::IsProgramLine(std::uint16_t line) {
  const String255 text = context_.decoder.LineText(line, EmphasisCodes::kKept);
  return !context_.decoder.state().lineIsRun && StartsProgramTag(text.view());
}

void ProgramList::StepProgramLine(std::uint16_t& line, ListDirection direction) {
  const std::uint16_t top = context_.run.view.topLine;
  const std::uint16_t last = LastPageLine();
  if (direction == ListDirection::kDown) {
    line = line >= last ? top : static_cast<std::uint16_t>(line + 1);
  } else {
    line = line <= top ? last : static_cast<std::uint16_t>(line - 1);
  }
}

void ProgramList::MoveProgramHighlight(std::uint16_t& line, ListDirection direction) {
  const ViewState& view = context_.run.view;
  if (line > view.linesAbove) display_.DrawLine(line, static_cast<std::uint8_t>(line - view.linesAbove + 1));
  // Bounded by the page: the caller knows there is a program line on it.
  for (std::uint16_t steps = 0; steps <= context_.run.screenRows; ++steps) {
    StepProgramLine(line, direction);
    if (IsProgramLine(line)) break;
  }
  HighlightProgramLine(line);
}

void ProgramList::HighlightProgramLine(std::uint16_t line) {
  const ViewState& view = context_.run.view;
  const CellAttr highlight = context_.output.IsColourDisplay() ? ComposeAttr(0, 3) : ComposeAttr(0, 7);
  const auto row = static_cast<std::uint8_t>(line - view.linesAbove + 1);
  std::string shown(kScreenColumns, ' ');
  for (std::uint8_t col = 1; col <= kScreenColumns; ++col) shown[col - 1] = static_cast<char>(context_.windows.ReadCharAt(col, row));
  context_.output.PutCells(1, row, highlight, shown);
}

std::uint16_t ProgramList::ProgramLineAt(const MouseEvent& event) {
  const ViewState& view = context_.run.view;
  if (event.action != MouseAction::kClick || event.row < 2 || event.row >= context_.run.screenRows) return 0;
  const auto line = static_cast<std::uint16_t>(view.linesAbove + event.row - 1);
  return line <= LastPageLine() && line <= context_.run.lineCount && IsProgramLine(line) ? line : 0;
}

void ProgramList::ProgramListCommand() {
  const ViewState& view = context_.run.view;
  std::uint16_t count = 0;
  std::uint16_t chosen = 0;
  for (std::uint16_t line = view.topLine; line <= LastPageLine(); ++line) {
    if (!IsProgramLine(line)) continue;
    if (count++ == 0) chosen = line;
  }

  if (count > 1) {
    const CellAttr promptAttr = context_.output.IsColourDisplay() ? ComposeAttr(14, 4) : ComposeAttr(0, 7);
    const auto drawPrompt = [&] { context_.output.PutCells(1, context_.run.screenRows, promptAttr, kProgramListPrompt); };
    drawPrompt();
    std::uint16_t line = static_cast<std::uint16_t>(view.topLine - 1);
    MoveProgramHighlight(line, ListDirection::kDown);
    // A resize draws the page again: the prompt and the highlight go back on
    // it; a highlight that the shorter page lost moves to its first program.
    const OpenLayer layer(context_.keyboard.layers(), [&] {
      drawPrompt();
      if (line <= LastPageLine()) {
        HighlightProgramLine(line);
      } else {
        line = static_cast<std::uint16_t>(view.topLine - 1);
        MoveProgramHighlight(line, ListDirection::kDown);
      }
    });
    std::uint8_t key = 0;
    bool picked = false;
    std::uint16_t clicked = 0;  // the line a click has just highlighted: a second click on it runs it
    do {
      key = UpperCasedCode(context_.keyboard.NextKey());
      const bool extended = context_.keyboard.KeyIsExtended();
      if (const MouseEvent* mouse = context_.keyboard.Mouse()) {
        // One click never runs a program: a stray click must start nothing.
        const std::uint16_t target = ProgramLineAt(*mouse);
        if (mouse->action == MouseAction::kWheelDown || mouse->action == MouseAction::kWheelUp) {
          MoveProgramHighlight(line, mouse->action == MouseAction::kWheelDown ? ListDirection::kDown : ListDirection::kUp);
        } else if (target != 0 && target == line && clicked == line) {
          picked = true;
          break;
        } else if (target != 0 && target != line) {
          display_.DrawLine(line, static_cast<std::uint8_t>(line - view.linesAbove + 1));
          line = target;
          HighlightProgramLine(line);
        }
        clicked = target;
        continue;
      }
      clicked = 0;
      if (extended) {
        for (const HighlightKey& move : kHighlightKeys) {
          if (move.scanCode == key) MoveProgramHighlight(line, move.direction);
        }
      } else if (key == kEnter || key == 'X') {
        picked = true;
      }
      // Shift-F5 reads as an extended X: it ends the list like Esc.
    } while (key != kEnter && key != kEsc && key != 'X');
    chosen = picked ? line : 0;
  }

  if (count > 0 && chosen != 0) {
    String255 text = context_.decoder.LineText(chosen, EmphasisCodes::kKept);
    RunTaggedProgram(text);
  }
  display_.DrawStatusLines();
  display_.DrawPage();
}

void ProgramList::RunTaggedProgram(String255& text) {
  const std::uint8_t rowsBefore = context_.run.screenRows;
  String80 params;
  // A tag that cannot be run as written (no ":", no "]", or more parameters
  // than the field holds) runs nothing and shows nothing. A blank where the
  // name should be gives the empty name, which is looked for like any other
  // and not found.
  const TagProblem problem = ParseProgramTag(text, params, state_);
  if (problem != TagProblem::kRunnable && problem != TagProblem::kNoProgramName) return;
  const std::string name = problem == TagProblem::kRunnable ? text.str() : std::string();

  startup_.RestoreScreen();
  context_.machine.console.WriteLine(std::string(kExecutingText) + name);
  launcher_.LaunchProgram(name, params.view(), state_.noSwap ? SwapChoice::kNever : SwapChoice::kWhenPossible);
  // The program may have set another text mode through the BIOS: the
  // console's window follows the rows the screen has now, so that the pause
  // and InitVideo see them (a stale window would draw past the screen).
  context_.machine.console.Window(1, 1, kScreenColumns, context_.machine.video.TextRows());

  if (state_.launchResult == kLaunchRan) {
    context_.windows.CursorOff();
    if (!state_.noPause) {
      const auto bottom = static_cast<std::uint8_t>(context_.machine.console.WindowBottom() + 1);
      display_.PutCentred(1, kScreenColumns, bottom, ComposeAttr(14, 0), kReturnPauseText);
      context_.keyboard.NextKey();
    }
    startup_.InitVideo();
    display_.DrawStatusLines();
  } else {
    ShowFailure(name);
  }
  BackToManyRows(rowsBefore);
}

void ProgramList::ShowFailure(std::string_view name) {
  startup_.InitVideo();
  const auto drawFailure = [&] {
    context_.windows.FillArea(1, 1, kScreenColumns, context_.run.screenRows, 7, 0, ' ');
    const auto centred = [&](std::uint8_t row, std::string_view text) {
      context_.output.WriteCentred(1, kScreenColumns, row, 14, 0, text);
    };
    if (state_.launchResult == kLaunchNotFound) {
      centred(kFailureRow, std::string(name) + " not found.  " + std::string(kPressAnyKeyText));
    } else if (state_.launchResult == kLaunchNoMemory) {
      for (const FailureLine& line : kNoMemoryLines) centred(line.row, line.text);
    } else {
      centred(kFailureRow, "Cannot execute " + std::string(name) + "   " + std::string(kPressAnyKeyText));
    }
  };
  drawFailure();
  // The notice fills the screen: a resize draws it again over the new one.
  const OpenLayer layer(context_.keyboard.layers(), drawFailure);
  context_.keyboard.NextKey();
}

void ProgramList::BackToManyRows(std::uint8_t rows) {
  if (context_.run.screenRows >= rows || (rows != 43 && rows != 50)) return;
  // The 8x8 font on top of the text mode gives the 43 or 50 rows again;
  // then the rest of the video set-up (adapter class, bright backgrounds,
  // no cursor) with screenRows from the window.
  context_.machine.video.SetTextRows(rows);
  context_.machine.console.Window(1, 1, kScreenColumns, context_.machine.video.TextRows());
  startup_.InitVideo();
  display_.DrawStatusLines();
}
