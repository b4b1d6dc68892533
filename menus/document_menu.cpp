/*
 * Shows the document's menu over the whole screen, lets keys or the mouse choose an entry and
 * moves the viewer to that entry's section. OpenDocumentMenu puts the colours in state_ and
 * SelectMenuEntry then runs the key loop; the outcome comes back in run.menuSelection and
 * state_.exitKey. Entries are numbered from 1, and their positions come from state_.layout, so
 * ComputeLayout has to run before an entry is drawn.
 */
#include "menus/document_menu.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "menus/menu_colours.h"
#include "menus/menu_layout.h"
#include "menus/menu_mouse.h"
#include "viewer/bottom_prompt.h"

namespace {

constexpr std::uint8_t kEnter = 13, kEsc = 27;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kSingleFrame = 1, kDoubleFrame = 2;
constexpr std::uint8_t kBannerMiddle = 41;
constexpr char kUpperHalfBlock = '\xDF', kLowerHalfBlock = '\xDC';
constexpr std::uint8_t kQuitBoxLeft = 21, kQuitBoxRight = 61, kQuitTextColumn = 35;

// Plain keys that end the menu's key loop.
constexpr std::uint8_t kLeavingKeys[] = {kEnter, kEsc, 'C', 'Q'};
// Answers that end the quit box's question.
constexpr std::string_view kQuitAnswers = "\x1B" "NQY";

template <std::size_t N>
bool OneOf(const std::uint8_t (&keys)[N], std::uint8_t key) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

}  // namespace

std::uint8_t DocumentMenu::EntryCount() const {
  // The limit is applied before the narrowing cast, so a large count cannot wrap round to a small
  // one.
  return static_cast<std::uint8_t>(std::min<std::size_t>(context_.run.header.menuCount, kMaxMenuEntries));
}

void DocumentMenu::OpenDocumentMenu() {
  ViewerState& run = context_.run;
  DocumentHeader& header = run.header;
  context_.output.EnableBrightBackgrounds(run.adapterClass);
  const bool colour = context_.output.IsColourDisplay();
  // The normalised style goes back into the header because DrawHeadingBanner picks its end pieces
  // by it later.
  header.menuStyle = NormalisedMenuStyle(header.menuStyle, colour);
  state_.colours = MenuColoursFor(header.menuStyle, header.menuBoxColour, header.menuBarColour, colour);
  context_.windows.FillArea(1, 1, 80, run.screenRows, state_.colours.fg, state_.colours.bg, ' ');

  SelectMenuEntry();

  // An entry without a section has nowhere to go: it leaves the page as it was, like C.
  const std::uint16_t start = state_.exitKey == kEsc ? 0 : SectionStartOf(run.menuSelection);
  if (start != 0) {
    run.view.topLine = start;
    run.view.linesAbove = static_cast<std::uint16_t>(start - 1);
  }
  // The menu covered the page, so it is drawn again even when the position did not change.
  display_.DrawStatusLines();
  nav_.TrackBlock();
  display_.DrawPage();
}

std::uint16_t DocumentMenu::SectionStartOf(std::uint8_t n) const {
  const DocumentHeader& header = context_.run.header;
  if (n < 1 || n > std::min<std::size_t>(header.sectionCount, kMaxSections)) return 0;
  const std::uint16_t start = header.sectionStart[n];
  // A start outside the document counts as no section: with 200 lines, 201 gives 0 and the view
  // stays put.
  return start >= 1 && start <= context_.run.lineCount ? start : 0;
}

void DocumentMenu::SelectMenuEntry() {
  ViewerState& run = context_.run;
  const std::uint8_t count = EntryCount();
  if (count == 0) {
    // With no entries the menu is not drawn and the result is the same as for C, so the caller
    // keeps its page.
    state_.exitKey = kEsc;
    return;
  }
  // The selection survives from one opening to the next and indexes menuEntry, so it must fit this
  // menu: 7 of 5 entries becomes 1.
  if (run.menuSelection < 1 || run.menuSelection > count) run.menuSelection = 1;
  // A resize draws the menu again over the new screen, highlight and all.
  const OpenLayer layer(context_.keyboard.layers(), [this] {
    context_.windows.FillArea(1, 1, 80, context_.run.screenRows, state_.colours.fg, state_.colours.bg, ' ');
    DrawMenuScreen();
  });
  // A second round comes only after the quit box was answered with N or Esc; it redraws what the
  // box blanked.
  for (;;) {
    ComputeLayout();
    DrawMenuScreen();
    std::uint8_t key = 0;
    std::uint8_t clicked = 0;  // the entry a click has just put the bar on
    for (;;) {
      key = UpperCasedCode(context_.keyboard.NextKey());
      // The bar is taken off the old entry before the selection can change; each path below puts
      // it back on.
      DrawMenuEntry(run.menuSelection, EntryLook::kNormal);
      if (const MouseEvent* mouse = context_.keyboard.Mouse()) {
        // The entry clicked last is passed in and kept from the answer, so it carries over from
        // one mouse event to the next. An open result is treated as Enter.
        const MenuPointer moved =
            MenuMouse(state_.layout, count, run.menuEntryWidth, {run.menuSelection, clicked, false}, *mouse);
        run.menuSelection = moved.selection;
        clicked = moved.clicked;
        DrawMenuEntry(run.menuSelection, EntryLook::kHighlighted);
        if (!moved.open) continue;
        key = kEnter;
        break;
      }
      clicked = 0;
      // Extended keys must be handled before the plain codes are compared: the scan code of PgDn
      // equals the letter Q and would otherwise quit.
      if (context_.keyboard.KeyIsExtended()) {
        run.menuSelection = MovedSelection(state_.layout, count, run.menuSelection, key);
        DrawMenuEntry(run.menuSelection, EntryLook::kHighlighted);
        continue;
      }
      DrawMenuEntry(run.menuSelection, EntryLook::kHighlighted);
      if (OneOf(kLeavingKeys, key)) break;
    }
    // Q leaves at once, while Esc asks first.
    if (key == 'Q') Quit();
    if (key == kEsc) {
      QuitBox();
      continue;
    }
    // Only Enter and C get here: Enter reports 0, C reports kEsc.
    state_.exitKey = key == kEnter ? 0 : kEsc;
    context_.windows.CursorOff();
    return;
  }
}

void DocumentMenu::ComputeLayout() {
  ViewerState& run = context_.run;
  const std::uint8_t count = EntryCount();
  state_.layout = ComputeMenuLayout(count, run.menuEntryWidth);
  if (state_.layout.columns != 3) return;
  bool cut = false;
  for (std::uint8_t n = 1; n <= count; ++n) {
    if (run.header.menuEntry[n].size() > kThreeColumnEntryWidth) {
      // This shortens the text in the header itself, so the entry stays cut for later openings
      // too.
      run.header.menuEntry[n].Truncate(kThreeColumnEntryWidth);
      cut = true;
    }
  }
  if (!cut) return;
  // The first layout used the wider entries, so the columns are placed again with the new width.
  run.menuEntryWidth = kThreeColumnEntryWidth;
  state_.layout = ComputeMenuLayout(count, run.menuEntryWidth);
}

void DocumentMenu::DrawMenuScreen() {
  const ViewerState& run = context_.run;
  const MenuColours& colours = state_.colours;
  const bool framed = run.header.menuPicture == 0;
  if (framed) {
    context_.output.DrawFrame(1, 1, 80, run.screenRows, colours.fg, colours.bg, kSingleFrame);
    if (run.header.headingCount > 0) DrawHeadingBanner();
  } else {
    DrawPicture();
  }
  const std::uint8_t count = EntryCount();
  for (std::uint8_t n = 1; n <= count; ++n) DrawMenuEntry(n, EntryLook::kNormal);
  DrawMenuEntry(run.menuSelection, EntryLook::kHighlighted);

  const CellAttr normal = ComposeAttr(colours.fg, colours.bg);
  context_.machine.console.SetTextAttr(normal);
  // The prompt lies on the frame's bottom edge and so has to follow DrawFrame.
  if (framed) display_.PutCentred(1, 80, run.screenRows, normal, kMenuPrompt);
}

// The banner takes headings + 2 rows from the top and covers the frame's upper edge: with 3
// headings, half blocks fill rows 1 and 5 and the texts stand in rows 2 to 4.
void DocumentMenu::DrawHeadingBanner() {
  const DocumentHeader& header = context_.run.header;
  const MenuColours& colours = state_.colours;
  const CellAttr normal = ComposeAttr(colours.fg, colours.bg);
  const std::uint8_t headings = static_cast<std::uint8_t>(std::min<std::size_t>(header.headingCount, kMaxHeadings));
  const auto bannerRow = [&](std::uint8_t row, char middle) {
    std::string text = BannerPiece(header.menuStyle, kBannerLeft).str();
    text.append(kBannerMiddle, middle);
    text += BannerPiece(header.menuStyle, kBannerRight).view();
    context_.output.PutCells(1, row, normal, text);
  };
  bannerRow(1, kUpperHalfBlock);
  for (std::uint8_t t = 1; t <= headings; ++t) {
    bannerRow(static_cast<std::uint8_t>(t + 1), ' ');
    context_.output.WriteCentred(1, 80, static_cast<std::uint8_t>(t + 1), kYellow, colours.bg, header.heading[t].view());
  }
  bannerRow(static_cast<std::uint8_t>(headings + 2), kLowerHalfBlock);
}

void DocumentMenu::DrawPicture() {
  ViewerState& run = context_.run;
  const std::uint8_t savedOffset = run.view.hOffset;
  // The page's sideways scroll must not shift the picture, so it is set to 0 and put back
  // afterwards.
  run.view.hOffset = 0;
  run.drawPastEnd = true;
  const int rows = std::min<int>(run.header.pictureLines, run.screenRows);
  for (int i = 1; i <= rows; ++i) {
    display_.DrawLine(static_cast<std::uint16_t>(run.lineCount + i), static_cast<std::uint8_t>(i));
  }
  run.drawPastEnd = false;
  run.view.hOffset = savedOffset;
}

// Needs a current layout and n from 1 to EntryCount().
void DocumentMenu::DrawMenuEntry(std::uint8_t n, EntryLook look) {
  const CellAttr attr =
      look == EntryLook::kHighlighted ? state_.colours.highlight : ComposeAttr(state_.colours.fg, state_.colours.bg);
  context_.output.PutCells(EntryColumn(state_.layout, n), EntryRow(state_.layout, n), attr,
                     context_.run.header.menuEntry[n].view());
}

void DocumentMenu::QuitBox() {
  const ViewerState& run = context_.run;
  const MenuColours& colours = state_.colours;
  // The box's rows follow the screen's height, which a resize may change.
  const auto rowOfQuestion = [&] { return run.screenRows / 2 - (run.header.headingCount < 3 ? 1 : 0); };
  const auto drawBox = [&] {
    const int r = rowOfQuestion();
    const auto top = static_cast<std::uint8_t>(r - 1), bottom = static_cast<std::uint8_t>(r + 5);
    context_.windows.FillArea(kQuitBoxLeft, top, kQuitBoxRight, bottom, colours.fg, colours.bg, ' ');
    context_.output.DrawFrame(kQuitBoxLeft, top, kQuitBoxRight, bottom, colours.fg, colours.bg, kDoubleFrame);
    context_.output.PutCells(kQuitTextColumn, static_cast<std::uint8_t>(r + 2), ComposeAttr(colours.fg, colours.bg),
                       kMenuQuitQuestion);
  };
  drawBox();
  std::uint8_t answer = 0;
  {
    // A click on the question's Y or N answers; the box moves with a resize.
    AnswerPlace place{
        .row = static_cast<std::uint8_t>(rowOfQuestion() + 2), .column = kQuitTextColumn, .text = kMenuQuitQuestion};
    // ReadAnswer holds a pointer to place, so updating the row here keeps clicks matched to the
    // moved question.
    const OpenLayer layer(context_.keyboard.layers(), [&] {
      drawBox();
      place.row = static_cast<std::uint8_t>(rowOfQuestion() + 2);
    });
    // The extended flag is not looked at: PgDn reads as Q, Shift-F6 as Y.
    answer = ReadAnswer(context_.keyboard, kQuitAnswers, ExtendedKeys::kByScanCode, &place);
  }
  if (answer == 'Y' || answer == 'Q') Quit();
  // The row is worked out again because a resize may have moved the box while the question stood.
  const int r = rowOfQuestion();
  context_.windows.FillArea(kQuitBoxLeft, static_cast<std::uint8_t>(r - 1), kQuitBoxRight, static_cast<std::uint8_t>(r + 5),
                      colours.fg, colours.bg, ' ');
}

void DocumentMenu::Quit() {
  // This has to come before Exit, which ends the process.
  startup_.RestoreScreen();
  context_.machine.process.Exit(0);
}
