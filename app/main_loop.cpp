#include "app/main_loop.h"

#include "viewer/bottom_prompt.h"
#include "viewer/colour_schemes.h"
#include "viewer/page_mouse.h"

namespace {

constexpr std::uint8_t kEnter = 13, kEsc = 27, kTab = 9, kCtrlL = 0x0C, kCtrlS = 0x13;

// A key code (after upper-casing) and what it does. The two targets let a
// table name either a movement or one of the loop's own commands.
struct KeyBinding {
  std::uint8_t code;                 // key code after upper-casing
  void (Navigation::*move)();        // a movement, or null
  void (MainLoop::*command)();       // else a command of the loop
};

// Extended keys: the code is the scan code. Upper-casing folds a scan code
// from 0x61 to 0x7A onto the one 0x20 below, so each row also serves the key
// named second in its comment.
constexpr KeyBinding kExtendedKeys[] = {
    {scan::Up, &Navigation::LineUp, nullptr},            // Up, Alt-F1
    {scan::Down, &Navigation::LineDown, nullptr},        // Down, Alt-F9
    {scan::Left, &Navigation::ColumnLeft, nullptr},      // Left, Alt-F4
    {scan::Right, &Navigation::ColumnRight, nullptr},    // Right, Alt-F6
    {scan::ShiftF1, &Navigation::ShiftRight8, nullptr},  // Shift-F1, Ctrl-Right
    {scan::PgDn, &Navigation::PageDown, nullptr},        // PgDn, Alt-F10
    {scan::PgUp, &Navigation::PageUp, nullptr},          // PgUp, Alt-F2
    {scan::Home, &Navigation::Top, nullptr},             // Home, Ctrl-F10
    {scan::CtrlPgUp, &Navigation::Top, nullptr},         // Ctrl-PgUp
    {scan::ShiftF3, &Navigation::End, nullptr},          // Shift-F3, Ctrl-PgDn
    {scan::End, &Navigation::End, nullptr},              // End, Alt-F8
    {scan::AltC, nullptr, &MainLoop::NextColourScheme},  // Alt-C
    {scan::ShiftTab, &Navigation::ShiftLeft8, nullptr},  // Shift-Tab
    {scan::Del, &Navigation::ShiftLeft8, nullptr},       // Del, Ctrl-Left
    {scan::F1, nullptr, &MainLoop::ShowHelp},            // F1: the help viewer
};

// Plain keys: letters in either case.
constexpr KeyBinding kPlainKeys[] = {
    {'I', nullptr, &MainLoop::ShowInfo},          // the info box
    {'F', nullptr, &MainLoop::FindText},          // find
    {'R', nullptr, &MainLoop::RepeatSearch},      // R, Enter
    {kCtrlL, nullptr, &MainLoop::RepeatSearch},   // Ctrl-L
    {'T', nullptr, &MainLoop::SendToFile},        // send to file
    {'P', nullptr, &MainLoop::Print},             // print
    {'M', nullptr, &MainLoop::OpenMenu},          // M, F10, Ctrl-F7
    {'X', nullptr, &MainLoop::RunProgram},        // the program list
    {'H', nullptr, &MainLoop::ShowHelp},          // the help viewer
    {'B', nullptr, &MainLoop::ToggleMarking},     // block marking
    {'+', &Navigation::NextSection, nullptr},
    {'-', &Navigation::SectionStartOrPrevious, nullptr},
    {' ', &Navigation::LineDown, nullptr},
    {kTab, &Navigation::ShiftRight8, nullptr},
    {'S', &Navigation::SetBookmark, nullptr},
    {kCtrlS, &Navigation::GoToBookmark, nullptr},
    {kEsc, nullptr, &MainLoop::EscapeKey},
};

template <std::size_t N>
const KeyBinding* Find(const KeyBinding (&table)[N], std::uint8_t code) {
  for (const KeyBinding& binding : table) {
    if (binding.code == code) return &binding;
  }
  return nullptr;
}

}  // namespace

void MainLoop::Run() {
  while (HandleKey()) {
  }
}

bool MainLoop::HandleKey() {
  ViewState& view = context_.run.view;
  KeyboardState& keys = context_.run.keyboard;
  view.lastKey = UpperCasedCode(context_.keyboard.NextKey());
  // The mouse: the wheel moves the view itself; a click on a key hint is its key.
  if (const MouseEvent* mouse = context_.keyboard.Mouse()) {
    if (std::optional<HintKey> hint = PageMouse(context_, nav_).Handle(*mouse)) {
      keys.KeyIsExtended = hint->extended;
      view.lastKey = hint->code;
    }
  }
  // F10 and Ctrl-F7 (0x64, upper-cased onto F10's code) open the menu like M.
  if (keys.KeyIsExtended && view.lastKey == scan::F10) {
    keys.KeyIsExtended = false;
    view.lastKey = 'M';
  }
  if (!keys.KeyIsExtended && view.lastKey == kEnter) view.lastKey = 'R';

  const KeyBinding* binding = keys.KeyIsExtended ? Find(kExtendedKeys, view.lastKey) : Find(kPlainKeys, view.lastKey);
  if (binding != nullptr) {
    if (binding->move != nullptr) {
      (nav_.*(binding->move))();
    } else {
      (this->*(binding->command))();
    }
  }
  display_.DrawPosition();
  return keys.KeyIsExtended || view.lastKey != 'Q';
}

void MainLoop::NextColourScheme() {
  if (!context_.output.IsColourDisplay()) return;
  DocumentHeader& header = context_.run.header;
  header.colourScheme = ::NextColourScheme(header.colourScheme);
  startup_.ApplyColourScheme(header.colourScheme);
  startup_.SetMessageColour();
  display_.DrawStatusLines();
  display_.DrawPage();
}

void MainLoop::EscapeKey() {
  if (context_.run.header.menuCount > 1) {
    OpenMenu();
  } else {
    QuitPrompt();
  }
}

void MainLoop::QuitPrompt() {
  // "  Quit? (Y/N) Y  " in light grey on black. The extended flag is not
  // looked at, so a scan code that reads as an answer is one.
  const LetterQuestion quit{.text = "  Quit? (Y/N) ",
                            .defaultLetter = 'Y',
                            .answers = "\r\x1B" "NY",
                            .attr = ComposeAttr(7, 0),
                            .extended = ExtendedKeys::kByScanCode,
                            .after = "  "};
  if (AskLetter(context_, display_, quit).letter != 'Y') return;
  startup_.RestoreScreen();
  context_.machine.process.Exit(0);
}

void MainLoop::FindText() { search_.Find(); }

void MainLoop::RepeatSearch() {
  if (state_.search.searchText.empty()) return;
  context_.run.view.repeatingSearch = true;
  search_.Find();
  context_.run.view.repeatingSearch = false;
}

void MainLoop::OpenMenu() {
  if (context_.run.header.menuCount <= 1) return;
  menus_.menu.OpenDocumentMenu();
}

void MainLoop::ToggleMarking() {
  output_.range.ToggleMarking();
  display_.DrawPage();
}

void MainLoop::SendToFile() {
  const std::uint8_t level = context_.run.header.outputLevel;
  if (level == 2 || level == 3) output_.send.SendToFile();
}

void MainLoop::Print() {
  const std::uint8_t level = context_.run.header.outputLevel;
  if (level >= 1 && level <= 3) output_.print.PrintRange();
}
