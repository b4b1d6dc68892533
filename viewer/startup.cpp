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
  ViewerState& run = context_.run;
  ConsoleRuntime& console = context_.machine.console;

  run.savedAttr = console.TextAttr();
  InitVideo();
  run.view.bookmarkTop = 0;
  run.decoder.currentChunk = 0;
  ChooseColourScheme();
  // Has to come before ResetTextAttr, or RestoreScreen would put back the viewer's own text
  // colour.
  run.savedAttr = console.TextAttr();

  run.lineCount = run.header.lineCount;
  run.view.hOffset = 0;
  ResetTextAttr();

  if (context_.output.IsColourDisplay()) {
    run.colours.found = ComposeAttr(0, 3);
    SetMessageColour();
  } else {
    run.colours.found = ComposeAttr(0, 7);
    run.colours.message = ComposeAttr(15, 0);
  }
  // Checked once, with the scheme chosen now; Alt-C does not repeat it.
  if ((run.colours.block >> 4) == (run.colours.text >> 4)) run.colours.block = ComposeAttr(7, 0);

  run.helpPath = FindHelpFile(context_.machine.process, context_.machine.files);
  run.helpFound = !run.helpPath.empty();

  context_.windows.FillArea(1, 1, kScreenColumns, run.screenRows, 7, 0, ' ');
  context_.windows.CursorOff();

  run.view.topLine = 1;
  run.view.linesAbove = 0;
  run.menuSelection = 1;
  // A margin beyond 80 is cut to the width of the screen.
  run.marginString = PString<80>(std::string(std::min<std::size_t>(run.header.leftMargin, 80), ' '));
  PadMenuEntries();
}

void Startup::ShowFirstPage() {
  display_.DrawStatusLines();
  display_.DrawPage();
}

void Startup::InitVideo() {
  ViewerState& run = context_.run;
  // Before screenRows is read, since a mode change can alter the number of rows.
  if (!IsTextMode(context_.output.CurrentVideoMode())) context_.machine.console.TextMode(kColourTextMode);
  // WindowBottom counts from 0, so 24 means 25 rows.
  run.screenRows = static_cast<std::uint8_t>(context_.machine.console.WindowBottom() + 1);
  if (!context_.output.IsColourDisplay()) {
    run.adapterClass = AdapterClass::Monochrome;
  } else if (context_.output.HasEgaOrVga()) {
    run.adapterClass = AdapterClass::EgaOrVga;
  } else {
    run.adapterClass = AdapterClass::Cga;
  }
  if (run.adapterClass == AdapterClass::Cga) run.cgaScrollFix = true;
  context_.output.EnableBrightBackgrounds(run.adapterClass);
  context_.windows.CursorOff();
}

void Startup::ChooseColourScheme() {
  ViewerState& run = context_.run;
  // Applied first, so that it stands when the command line names no scheme. A monochrome display
  // starts from scheme 0.
  ApplyColourScheme(context_.output.IsColourDisplay() ? run.header.colourScheme : 0);
  const ColourArgument argument = ReadColourArgument(context_.machine.process.Arguments());
  if (!argument.given) return;
  // A bad colour argument ends the run with the valid range on the console, before the page is
  // drawn.
  if (!argument.valid) {
    ConsoleRuntime& console = context_.machine.console;
    console.WriteLine("");
    console.WriteLine(std::string(kValidColoursText) + std::to_string(kLastColourScheme));
    context_.machine.process.Exit(0);
  }
  ApplyColourScheme(argument.scheme);
}

// The leading :: picks the free function; without it the name would find this member, which takes
// one argument.
void Startup::ApplyColourScheme(std::uint8_t n) {
  ::ApplyColourScheme(context_.run.colours, n, context_.run.header, context_.output.IsColourDisplay());
}

void Startup::SetMessageColour() { context_.run.colours.message = MessageColourFor(context_.run.header.colourScheme); }

void Startup::PadMenuEntries() {
  DocumentHeader& header = context_.run.header;
  const std::size_t count = std::min<std::size_t>(header.menuCount, kMaxMenuEntries);
  std::size_t width = 0;
  // Entries count from 1. Trimming all of them before padding gives the true width: lengths 5, 12
  // and 8 all become 12, and a second call changes nothing.
  for (std::size_t i = 1; i <= count; ++i) {
    TrimRightAny(header.menuEntry[i]);
    width = std::max(width, header.menuEntry[i].size());
  }
  context_.run.menuEntryWidth = static_cast<std::uint8_t>(width);
  for (std::size_t i = 1; i <= count; ++i) {
    while (header.menuEntry[i].size() < width) header.menuEntry[i].Append(' ');
  }
}

void Startup::ResetTextAttr() { context_.machine.console.SetTextAttr(context_.run.colours.text); }

void Startup::RestoreScreen() {
  context_.output.EnableBlinking(context_.run.adapterClass);
  context_.windows.CursorOn();
  // Before ClrScr, which fills the screen with the current attribute.
  context_.machine.console.SetTextAttr(context_.run.savedAttr);
  context_.machine.console.ClrScr();
}
