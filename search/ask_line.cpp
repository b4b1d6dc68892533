/*
 * Lets the keyboard layer edit a copy of the initial text on the bottom row, then resets cursor,
 * colour and status rows before returning that copy.
 */
#include "search/ask_line.h"

#include <string>

String255 AskLine(ViewerContext& context, PageDisplay& display, SearchState& search, std::string_view prompt,
                  std::string_view initial) {
  ConsoleRuntime& console = context.machine.console;
  console.SetTextAttr(context.run.colours.message);
  String255 text(initial);
  std::string shown = " ";
  shown += prompt;
  // Edits text in place.
  context.keyboard.PromptLine(1, context.run.screenRows, kAskLineField, shown, text, search.promptExitKey);
  context.windows.CursorOff();
  context.windows.MoveCursor(1, 1);
  console.SetTextAttr(context.run.colours.text);
  display.DrawStatusLines();
  return text;
}
