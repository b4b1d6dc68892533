/*
 * Prepares a run and hands the screen back after it. StartViewer settles the video mode first,
 * because the row count and adapter class steer later steps, then the colours, the help file and
 * the starting view. ShowFirstPage draws from that state, and RestoreScreen relies on the
 * attribute and adapter class saved here.
 */
#include "viewer/startup.h"

#include <algorithm>
#include <string>

#include "viewer/colour_argument.h"
#include "viewer/colour_schemes.h"
#include "viewer/help_file_search.h"

namespace {

constexpr std::uint8_t kColourTextMode = 3;
constexpr std::uint8_t kMonoTextMode = 7;

// Modes 0..3 and 7 are the text modes; 4..6 are CGA graphics modes as much as
// everything above 7, and the page written to text memory would not show.
bool IsTextMode(std::uint8_t mode) { return mode <= kColourTextMode || mode == kMonoTextMode; }

}  // namespace

void Startup::StartViewer() {
  ViewerState& run = c_.run;
  ConsoleRuntime& console = c_.machine.console;

  run.savedAttr = console.TextAttr();
  InitVideo();
  run.view.bookmarkTop = 0;
  run.decoder.currentChunk = 0;
  ChooseColourScheme();
  // Taken again before ResetTextAttr sets the document's colour; any later and RestoreScreen would
  // bring back the viewer's own colour.
  run.savedAttr = console.TextAttr();

  run.lineCount = run.header.lineCount;
  run.view.hOffset = 0;
  ResetTextAttr();

  if (c_.output.IsColourDisplay()) {
    run.colours.found = ComposeAttr(0, 3);
    SetMessageColour();
  } else {
    run.colours.found = ComposeAttr(0, 7);
    run.colours.message = ComposeAttr(15, 0);
  }
  // Checked once, with the scheme chosen now; Alt-C does not repeat it.
  if ((run.colours.block >> 4) == (run.colours.text >> 4)) run.colours.block = ComposeAttr(7, 0);

  run.helpPath = FindHelpFile(c_.machine.process, c_.machine.files);
  run.helpFound = !run.helpPath.empty();

  c_.windows.FillArea(1, 1, kScreenColumns, run.screenRows, 7, 0, ' ');
  c_.windows.CursorOff();

  run.view.topLine = 1;
  run.view.linesAbove = 0;
  run.menuSelection = 1;
  // The margin is capped at 80, the capacity of marginString.
  run.marginString = PString<80>(std::string(std::min<std::size_t>(run.header.leftMargin, 80), ' '));
  PadMenuEntries();
}

void Startup::ShowFirstPage() {
  display_.DrawStatusLines();
  display_.DrawPage();
}

void Startup::InitVideo() {
  ViewerState& run = c_.run;
  if (!IsTextMode(c_.output.CurrentVideoMode())) c_.machine.console.TextMode(kColourTextMode);
  // WindowBottom counts rows from 0, so 24 means 25 rows. It is read after any mode switch, which
  // can change the number of rows.
  run.screenRows = static_cast<std::uint8_t>(c_.machine.console.WindowBottom() + 1);
  if (!c_.output.IsColourDisplay()) {
    run.adapterClass = AdapterClass::Monochrome;
  } else if (c_.output.HasEgaOrVga()) {
    run.adapterClass = AdapterClass::EgaOrVga;
  } else {
    run.adapterClass = AdapterClass::Cga;
  }
  if (run.adapterClass == AdapterClass::Cga) run.cgaScrollFix = true;
  c_.output.EnableBrightBackgrounds(run.adapterClass);
  c_.windows.CursorOff();
}

void Startup::ChooseColourScheme() {
  ViewerState& run = c_.run;
  // A monochrome display starts from scheme 0, whatever the header names.
  ApplyColourScheme(c_.output.IsColourDisplay() ? run.header.colourScheme : 0);
  const ColourArgument argument = ReadColourArgument(c_.machine.process.Arguments());
  if (!argument.given) return;
  if (!argument.valid) {
    ConsoleRuntime& console = c_.machine.console;
    console.WriteLine("");
    console.WriteLine(std::string(kValidColoursText) + std::to_string(kLastColourScheme));
    // Exit must not return here, or the rejected number would be applied below.
    c_.machine.process.Exit(0);
  }
  ApplyColourScheme(argument.scheme);
}

// The leading :: picks the free function; without it the name would find this method, which takes
// only the number.
void Startup::ApplyColourScheme(std::uint8_t n) {
  ::ApplyColourScheme(c_.run.colours, n, c_.run.header, c_.output.IsColourDisplay());
}

void Startup::SetMessageColour() { c_.run.colours.message = MessageColourFor(c_.run.header.colourScheme); }

void Startup::PadMenuEntries() {
  DocumentHeader& header = c_.run.header;
  const std::size_t count = std::min<std::size_t>(header.menuCount, kMaxMenuEntries);
  std::size_t width = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    // Trimming comes before measuring, so old padding does not count. "Intro" and "Contents" give
    // width 8, and "Intro" then gains three blanks.
    TrimRightAny(header.menuEntry[i]);
    width = std::max(width, header.menuEntry[i].size());
  }
  c_.run.menuEntryWidth = static_cast<std::uint8_t>(width);
  for (std::size_t i = 1; i <= count; ++i) {
    while (header.menuEntry[i].size() < width) header.menuEntry[i].Append(' ');
  }
}

void Startup::ResetTextAttr() { c_.machine.console.SetTextAttr(c_.run.colours.text); }

void Startup::RestoreScreen() {
  c_.output.EnableBlinking(c_.run.adapterClass);
  c_.windows.CursorOn();
  // The attribute goes back before ClrScr, which clears with the current one.
  c_.machine.console.SetTextAttr(c_.run.savedAttr);
  c_.machine.console.ClrScr();
}
