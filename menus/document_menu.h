#pragma once
// The document's own menu: the whole screen with a frame, the heading banner
// and the entries in one, two or three columns (or the document's picture
// lines behind the entries), a highlight bar moved by the arrow keys, and
// the quit box.

#include <cstdint>

#include "menus/menu_state.h"
#include "viewer/navigation.h"
#include "viewer/page_display.h"
#include "viewer/startup.h"
#include "viewer/viewer_context.h"

inline constexpr const char* kMenuPrompt =
    " Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit ";
inline constexpr const char* kMenuQuitQuestion = "Quit ? (Y/N)";

// How DrawMenuEntry shows an entry: in the menu's colours or in the
// selection bar.
enum class EntryLook { kNormal, kHighlighted };

class DocumentMenu {
 public:
  DocumentMenu(ViewerContext& context, PageDisplay& display, Startup& startup, Navigation& navigation,
               MenuState& state)
      : context_(context), display_(display), startup_(startup), nav_(navigation), state_(state) {}

  // The menu command: the menu, then the page of the chosen entry's section
  // (or the page as it was after C). Q and a confirmed quit end the process.
  void OpenDocumentMenu();
  // Draws the menu and runs its keys until Enter or C (menuSelection and
  // state.exitKey tell which); never returns when the user quits.
  void SelectMenuEntry();
  void DrawMenuEntry(std::uint8_t n, EntryLook look);

 private:
  std::uint8_t EntryCount() const;  // menuCount, at most the header's 56 slots
  void ComputeLayout();             // with the cut of long entries in three columns
  void DrawMenuScreen();            // frame and banner, or the picture; entries; prompt
  void DrawHeadingBanner();
  void DrawPicture();
  void QuitBox();                   // returns when the answer is N or Esc
  void Quit();                      // gives the screen back and ends the process with 0
  // The chosen entry's first line; 0 when the entry names no section.
  std::uint16_t SectionStartOf(std::uint8_t n) const;

  ViewerContext& context_;
  PageDisplay& display_;
  Startup& startup_;
  Navigation& nav_;
  MenuState& state_;
};
