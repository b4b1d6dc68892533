#pragma once
// The commands of the menus subsystem, as the key loop and start-up call them.

#include "menus/document_menu.h"
#include "menus/help_viewer.h"
#include "menus/info_box.h"

struct MenuCommands {
  MenuCommands(ViewerContext& context, PageDisplay& display, Startup& startup, Navigation& navigation,
               MenuState& state)
      : menu(context, display, startup, navigation, state), help(context, display), info(context) {}

  DocumentMenu menu;  // M, F10, Esc with a menu; the first screen of a document with a menu
  HelpViewer help;    // H, F1
  InfoBox info;       // I
};
