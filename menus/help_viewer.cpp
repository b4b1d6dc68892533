#include "menus/help_viewer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "menus/help_text.h"
#include "menus/popup_colours.h"

namespace {

constexpr std::uint8_t kSingleFrame = 1;
constexpr std::uint8_t kLabelColumn = 2, kFirstHelpRow = 3;
constexpr std::uint8_t kFramesAndGaps = 4;  // top and bottom frame rows and the blank row inside each

// What one reading of HELP.DOC gave.
struct HelpReading {
  bool opened = false;             // the file could be opened
  bool complete = false;           // it was read to its end, its end byte or the bound
  std::vector<std::string> lines;  // the lines read, at most those asked for
};

// The first maxLines lines of the file. Only those are kept, and at most
// kHelpReadMost bytes are read: past that the file counts as ending there,
// so that a huge file costs neither memory nor time. A read that fails
// keeps the lines read before it; the line under way then is not shown.
HelpReading ReadHelpLines(FileSystem& files, const std::string& path, std::size_t maxLines) {
  HelpReading reading;
  const std::unique_ptr<FileReader> file = files.OpenForReading(path);
  if (!file) return reading;
  reading.opened = true;
  HelpLineReader lines(maxLines);
  std::array<char, 4096> piece{};
  std::size_t readSoFar = 0;
  while (!lines.Full()) {
    if (readSoFar >= kHelpReadMost) {
      lines.End();
      reading.complete = true;
      break;
    }
    const std::size_t ask = std::min(piece.size(), kHelpReadMost - readSoFar);
    const std::optional<std::size_t> got = file->Read(std::span(piece.data(), ask));
    if (!got) break;
    if (*got == 0) {
      lines.End();
      reading.complete = true;
      break;
    }
    readSoFar += *got;
    lines.Take(std::string_view(piece.data(), *got));
  }
  reading.complete = reading.complete || lines.lines().size() < maxLines;
  reading.lines = lines.lines();
  return reading;
}

std::size_t HelpLinesFor(std::uint8_t rows) { return rows > kFramesAndGaps ? rows - kFramesAndGaps : 0; }

}  // namespace

void HelpViewer::ShowHelp() {
  ViewerState& run = context_.run;
  if (!run.helpFound) {
    display_.ShowMessage(kHelpMissingText);
    return;
  }
  const PopupColourPair colours = PopupColours(context_.output.IsColourDisplay());
  // The file is looked at again now: it may have gone since start-up.
  const std::string path = run.helpPath.str();
  HelpReading help = ReadHelpLines(context_.machine.files, path, HelpLinesFor(run.screenRows));
  if (!help.opened) {
    display_.ShowMessage(kHelpMissingText);
    return;
  }
  const CellAttr label = ComposeAttr(kPopupLabelColour, colours.bg);
  const CellAttr text = ComposeAttr(colours.fg, colours.bg);
  // The help fills the screen: a resize draws it again at the new height,
  // with the further lines a taller screen shows read from the file then.
  const auto drawHelp = [&] {
    const std::uint8_t rows = run.screenRows;
    const std::size_t shown = HelpLinesFor(rows);
    if (shown > help.lines.size() && !help.complete) {
      HelpReading more = ReadHelpLines(context_.machine.files, path, shown);
      if (more.lines.size() > help.lines.size()) help = std::move(more);
    }
    context_.windows.FillArea(1, 1, 80, rows, colours.fg, colours.bg, ' ');
    context_.output.DrawFrame(1, 1, 80, rows, colours.fg, colours.bg, kSingleFrame);
    display_.PutCentred(1, 80, 1, label, " Help ");

    std::uint8_t row = kFirstHelpRow;
    for (std::size_t i = 0; i < std::min(shown, help.lines.size()); ++i) {
      const std::string& line = help.lines[i];
      // Lines are not cut: a long one runs on over the frame into the next row.
      const std::size_t p = HelpLabelLength(line);
      context_.output.PutCells(kLabelColumn, row, label, std::string_view(line).substr(0, p));
      // The rest starts right after the label, which may itself have run on
      // past column 80: a column past 255 would wrap in 8 bits.
      const std::size_t restCell = kLabelColumn - 1 + p;
      context_.output.PutCells(static_cast<std::uint8_t>(restCell % 80 + 1), static_cast<std::uint8_t>(row + restCell / 80),
                         text, std::string_view(line).substr(p));
      ++row;
    }

    display_.PutCentred(1, 80, rows, label, " Press any key ");
  };
  drawHelp();
  {
    const OpenLayer layer(context_.keyboard.layers(), drawHelp);
    context_.keyboard.NextKey();
  }
  display_.DrawStatusLines();
  display_.DrawPage();
}
