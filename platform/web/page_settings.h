#pragma once
// The settings a reader gives a page through its address, as the terminal
// takes them from the command line and the environment: ?colour=N is the
// command-line argument (a colour scheme), ?adapter=NAME the display adapter
// (the names of VIEWER_ADAPTER), ?mouse_lines=N the lines a wheel step moves
// (VIEWER_MOUSE_LINES). Other parameters are left alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse_event.h"
#include "platform/pc/adapters.h"

struct PageSettings {
  std::vector<std::string> arguments;  // the viewer's command line: the colour when given
  AdapterModel adapter = AdapterModel::VgaColour;
  std::uint8_t initialMode = 3;  // 7 for a monochrome adapter
  std::uint8_t wheelLines = kDefaultWheelLines;  // lines one wheel step moves the page
};

struct PageSettingsResult {
  PageSettings settings;
  std::string error;  // not empty: a setting is wrong, the text says which
};

// query: the address's search part, with or without its "?".
PageSettingsResult ReadPageSettings(std::string_view query);

// The most text rows (50, 43, 25) that the adapter shows and the window
// holds at a readable size; 25 when fewer fit.
std::uint8_t PageScreenRows(AdapterModel adapter, unsigned rowsThatFit);
