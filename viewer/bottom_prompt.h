#pragma once
// The questions asked on the screen's bottom row: a text typed into a field
// (AskLine: find, send to file, printing) and a one-letter answer
// (AskLetter: quit, the search range, the output range and the output
// commands' other questions). Each answers with what was given, whether it
// was cancelled and the key that ended it, and leaves the cursor hidden, the
// text attribute at the text colour and the status rows drawn again.

#include <cstdint>
#include <string_view>

#include "platform/pstring.h"
#include "viewer/answer_click.h"
#include "viewer/page_display.h"
#include "viewer/viewer_context.h"

inline constexpr std::uint8_t kAskLineField = 37;  // cells of the input field
inline constexpr std::uint8_t kPromptEnter = 13, kPromptEsc = 27;

struct LineAnswer {
  String255 text;            // the edited text; the initial text after Esc
  bool cancelled = false;    // ended with Esc
  std::uint8_t exitKey = 0;  // kPromptEnter, kPromptEsc, or the scan code of Up or Down
};

// How a one-letter question takes an extended key.
enum class ExtendedKeys : std::uint8_t {
  kIgnored,     // read and thrown away
  kByScanCode,  // taken as the character its scan code reads as (PgDn as Q, Shift-F6 as Y)
};

struct LetterQuestion {
  std::string_view text;     // written from column 1 of the bottom row
  char defaultLetter = 0;    // written after text with the cursor on it; what Enter answers
  std::string_view answers;  // the keys that end it, upper case; "\r" and "\x1B" where Enter and Esc do
  CellAttr attr = 0;         // the text attribute it is written in
  ExtendedKeys extended = ExtendedKeys::kIgnored;
  std::string_view after = " ";  // written behind the default letter
};

struct LetterAnswer {
  char letter = 0;           // the letter answered, the default letter after Enter; 0 after Esc
  bool cancelled = false;    // ended with Esc
  std::uint8_t exitKey = 0;  // the key that ended it, upper-cased
};

// Shows " " + prompt at column 1 of the bottom row in the message colour with
// the field behind it and edits initial there.
LineAnswer AskLine(ViewerContext& context, PageDisplay& display, std::string_view prompt, std::string_view initial);

// Writes the question, its default letter and what comes after, puts the
// cursor on the letter and reads keys until one of its answers.
LetterAnswer AskLetter(ViewerContext& context, PageDisplay& display, const LetterQuestion& question);

// The key loop of a one-letter question wherever it is drawn: keys,
// upper-cased, until one in answers, which is the result. With a place, a
// click on an answer's letter there answers too (the place is read at each
// click, so a caller that draws the question again elsewhere moves it).
std::uint8_t ReadAnswer(Keyboard& keyboard, std::string_view answers, ExtendedKeys extended,
                        const AnswerPlace* place = nullptr);
