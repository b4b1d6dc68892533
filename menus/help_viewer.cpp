#include "menus/help_viewer.h"

#include <optional>
#include <string>

#include "menus/help_text.h"
#include "menus/popup_colours.h"

namespace {

constexpr std::uint8_t kSingleFrame = 1;
constexpr std::uint8_t kLabelColumn = 2, kFirstHelpRow = 3;
constexpr std::uint8_t kFramesAndGaps = 4;  // top and bottom frame rows and the blank row inside each

}  // namespace

void HelpViewer::ShowHelp() {
  ViewerState& run = c_.run;
  if (!run.helpFound) {
    display_.ShowMessage(kHelpMissingText);
    return;
  }
  const PopupColourPair colours = PopupColours(c_.output.IsColourDisplay());
  // The file is looked at again now: it may have gone since start-up.
  const std::optional<std::string> bytes = c_.machine.files.ReadFile(run.helpPath.str());
  if (!bytes) {
    display_.ShowMessage(kHelpMissingText);
    return;
  }
  const CellAttr label = ComposeAttr(kPopupLabelColour, colours.bg);
  const CellAttr text = ComposeAttr(colours.fg, colours.bg);
  // The help fills the screen: a resize draws it again at the new height.
  const auto drawHelp = [&] {
    const std::uint8_t rows = run.screenRows;
    c_.windows.FillArea(1, 1, 80, rows, colours.fg, colours.bg, ' ');
    c_.output.DrawFrame(1, 1, 80, rows, colours.fg, colours.bg, kSingleFrame);
    display_.PutCentred(1, 80, 1, label, " Help ");

    std::uint8_t row = kFirstHelpRow;
    for (const std::string& line : HelpScreenLines(*bytes, rows > kFramesAndGaps ? rows - kFramesAndGaps : 0)) {
      // Lines are not cut: a long one runs on over the frame into the next row.
      const std::size_t p = HelpLabelLength(line);
      c_.output.PutCells(kLabelColumn, row, label, std::string_view(line).substr(0, p));
      // The rest starts right after the label, which may itself have run on
      // past column 80: a column past 255 would wrap in 8 bits.
      const std::size_t restCell = kLabelColumn - 1 + p;
      c_.output.PutCells(static_cast<std::uint8_t>(restCell % 80 + 1), static_cast<std::uint8_t>(row + restCell / 80),
                         text, std::string_view(line).substr(p));
      ++row;
    }

    display_.PutCentred(1, 80, rows, label, " Press any key ");
  };
  drawHelp();
  {
    const OpenLayer layer(c_.keyboard.layers(), drawHelp);
    c_.keyboard.NextKey();
  }
  display_.DrawStatusLines();
  display_.DrawPage();
}
