/*
 * Asks questions on the screen's bottom row and hands back what ended them. AskLine leaves the
 * editing to the keyboard's PromptLine, while AskLetter draws the row itself and waits in
 * ReadAnswer, which takes keys and clicks alike. Both finish through EndQuestion, which has the
 * status rows drawn again.
 */
#include "viewer/bottom_prompt.h"

#include <string>

#include "screen/last_row_layer.h"

namespace {

// What every bottom-row question leaves behind.
void EndQuestion(ViewerContext& context, PageDisplay& display) {
  context.windows.CursorOff();
  context.machine.console.SetTextAttr(context.run.colours.text);
  display.DrawStatusLines();
}

}  // namespace

LineAnswer AskLine(ViewerContext& context, PageDisplay& display, std::string_view prompt, std::string_view initial) {
  context.machine.console.SetTextAttr(context.run.colours.message);
  LineAnswer answer;
  answer.text = String255(initial);
  std::string shown = " ";
  shown += prompt;
  context.keyboard.PromptLine(1, context.run.screenRows, kAskLineField, shown, answer.text, answer.exitKey);
  // An extended key's scan code can also be 27, so the extended flag has to be clear for this to
  // count as Esc.
  answer.cancelled = answer.exitKey == kPromptEsc && !context.keyboard.KeyIsExtended();
  context.windows.MoveCursor(1, 1);
  EndQuestion(context, display);
  return answer;
}

LetterAnswer AskLetter(ViewerContext& context, PageDisplay& display, const LetterQuestion& question) {
  const std::uint8_t row = context.run.screenRows;
  context.machine.console.SetTextAttr(question.attr);
  context.windows.MoveCursor(1, row);
  std::string line(question.text);
  line.push_back(question.defaultLetter);
  line += question.after;
  display.PutAtCursor(line);
  // With a text of 12 characters the default letter stands in column 13.
  context.windows.MoveCursor(static_cast<std::uint8_t>(1 + question.text.size()), row);
  context.windows.CursorOn();
  LetterAnswer answer;
  {
    // The block ends this layer's life before EndQuestion draws the status rows.
    const LastRowLayer waiting(context.keyboard, context.windows, row);
    const AnswerPlace place{.row = row, .column = 1, .text = line, .lastRow = true};
    answer.exitKey = ReadAnswer(context.keyboard, question.answers, question.extended, &place);
  }
  answer.cancelled = answer.exitKey == kPromptEsc;
  if (!answer.cancelled) {
    answer.letter = answer.exitKey == kPromptEnter ? question.defaultLetter : static_cast<char>(answer.exitKey);
  }
  EndQuestion(context, display);
  return answer;
}

std::uint8_t ReadAnswer(Keyboard& keyboard, std::string_view answers, ExtendedKeys extended,
                        const AnswerPlace* place) {
  for (;;) {
    const std::uint8_t key = UpperCasedCode(keyboard.NextKey());
    // A mouse event is settled here: a miss reads on, so the code that came with it is never
    // compared with answers.
    if (const MouseEvent* mouse = keyboard.Mouse()) {
      // Without a place the row is 0, which AnswerClicked turns down, so clicks are ignored.
      AnswerPlace now = place ? *place : AnswerPlace{};
      // A question on the last row stays there when the screen's rows change.
      if (now.lastRow) now.row = keyboard.ScreenRows();
      const std::uint8_t clicked = AnswerClicked(now, *mouse, answers);
      if (clicked != 0) return clicked;
      continue;
    }
    if (keyboard.KeyIsExtended() && extended == ExtendedKeys::kIgnored) continue;
    if (answers.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}
