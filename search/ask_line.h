#pragma once
// The bottom-row prompt: a prompt and a 37-cell field on the last screen row,
// used by find, send to file and printing.

#include <cstdint>
#include <string_view>

#include "platform/pstring.h"
#include "search/search_state.h"
#include "viewer/page_display.h"
#include "viewer/viewer_context.h"

inline constexpr std::uint8_t kAskLineField = 37;  // cells of the input field

// Shows " " + prompt at column 1 of the bottom row in the message colour with
// the field behind it, edits initial there, then hides the cursor and redraws
// the status rows. The result is the edited text, or initial after Esc;
// search.promptExitKey receives the key that ended the edit (27 for Esc).
String255 AskLine(ViewerContext& context, PageDisplay& display, SearchState& search, std::string_view prompt,
                  std::string_view initial);
