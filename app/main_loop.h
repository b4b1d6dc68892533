#pragma once
// The key loop: reads a key, dispatches it through the key tables to the
// viewer's movements and the features' commands, refreshes the position
// indicator, until plain Q.

#include <cstdint>

#include "menus/menu_commands.h"
#include "output/output_commands.h"
#include "programs/program_list.h"
#include "search/text_search.h"
#include "app/run_state.h"
#include "viewer/navigation.h"
#include "viewer/page_display.h"
#include "viewer/startup.h"
#include "viewer/viewer_context.h"

class MainLoop {
 public:
  MainLoop(ViewerContext& context, RunState& state, PageDisplay& display, Startup& startup, Navigation& navigation,
           TextSearch& search, MenuCommands& menus, ProgramList& programs, OutputCommands& output)
      : context_(context), state_(state), display_(display), startup_(startup), nav_(navigation), search_(search),
        menus_(menus), programs_(programs), output_(output) {}

  void Run();              // returns on plain Q
  bool HandleKey();        // one key read and handled; false when it was plain Q

  // Commands of the key tables that are not movements.
  void NextColourScheme();   // Alt-C
  void EscapeKey();          // the menu, or the quit prompt without one
  void QuitPrompt();         // ends the process on Enter or Y
  void FindText();           // F
  void RepeatSearch();       // Enter, R, Ctrl-L: only with a search text
  void OpenMenu();           // M, F10: only with a menu
  void ShowHelp() { menus_.help.ShowHelp(); }  // H, F1
  void ShowInfo() { menus_.info.ShowInfo(); }  // I
  void RunProgram() { programs_.ProgramListCommand(); }  // X: the program list
  void Nothing() {}          // keys whose feature is not part of this program yet
  void ToggleMarking();      // B: marking on or off, the page redrawn
  void SendToFile();         // T: only when the document allows files
  void Print();              // P: only when the document allows printing

 private:
  ViewerContext& context_;
  RunState& state_;
  PageDisplay& display_;
  Startup& startup_;
  Navigation& nav_;
  TextSearch& search_;
  MenuCommands& menus_;
  ProgramList& programs_;
  OutputCommands& output_;
};
