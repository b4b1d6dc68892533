// The T command through the main loop: the file of a range byte for byte,
// new, appended and overwritten files, the exists question and its default,
// Esc part way, failures and their messages.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/output/output_rig.h"

namespace {

// Runs the T command through the real main loop against a model DOS and compares the resulting
// file, or the bottom row, with what is expected. A test queues its keys in the order the command
// asks for them: T, the range letter, the file name with Enter, then the answer if the file
// exists. HandleKeys then plays the queue; true means the loop got through it, false means a
// prompt or message is still waiting for a key. Failing and cancelled commands are judged by what
// is left on the disk.
const std::string kTwoEmptyLines = "\r\n\r\n";
// The default letter comes straight after the closing blank, so on screen it stands at size() + 1,
// counting columns from 1.
const std::string kExistsQuestion = " File already exists, <A>ppend or <O>verwrite ? (or Esc) ";

// Lines with every kind of content the file treats on its own.
const std::vector<std::string> kMixedLines = {
    "Plain line",
    "a\x06" "bold\x05" " \x10" "italic\x11" " \x03" "under\x04",
    "tab\there",
    "form\x0C" "feed",
    "hid\x7E" "den",
    "-C-only on the screen",
    std::string("\x00" "-\x01" "C\x01" "-\x01" "=\x03", 9),  // a run line that reads "-C-==="
    "[Xprog.exe]Run the program",
    "\xC9\xCD\xBB",
};

// The nine lines of kMixedLines give eight here, as the stored "-C-" line is left out. The three
// pairs of control bytes become < and >, a tab becomes eight spaces whatever its column, a form
// feed one space, and 7Eh vanishes. The run line stays although it expands to "-C-===", so the
// test for "-C-" must look at the stored bytes and not at the expanded text.
std::string MixedFile(const std::string& margin) {
  return kTwoEmptyLines + margin + "Plain line\r\n" + margin + "a<bold> <italic> <under>\r\n" + margin +
         "tab        here\r\n" + margin + "form feed\r\n" + margin + "hidden\r\n" + margin + "-C-===\r\n" + margin +
         "[Xprog.exe]Run the program\r\n" + margin + "\xC9\xCD\xBB\r\n";
}

TEST(SendToFile, WholeDocumentToANewFileByteForByte) {
  OutputRig rig(kMixedLines);
  rig.Start();
  rig.Press().Type("tw").Type("OUT.TXT").Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\OUT.TXT"), MixedFile(""));
}

// The two empty lines at the top get no margin; only the text lines do.
TEST(SendToFile, TheMarginStandsInFrontOfEveryLine) {
  OutputRig rig(kMixedLines, {.leftMargin = 3});
  rig.Start();
  rig.Press().Type("tw").Type("OUT.TXT").Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\OUT.TXT"), MixedFile("   "));
}

TEST(SendToFile, ScreenRangeStopsAtTheLastLine) {
  OutputRig rig(Numbered(30));
  rig.Start();
  rig.MoveTo(20);
  rig.Press().Type("tc").Type("SCREEN.TXT").Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\SCREEN.TXT"), kTwoEmptyLines + NumberedFileText(20, 30));
}

TEST(SendToFile, SectionRangeIsTheSectionOfTheTopLine) {
  OutputRig rig(Numbered(100), {.sections = {10, 40, 70}});
  rig.Start();
  rig.MoveTo(45);
  rig.Press().Type("t").Enter().Type("SECTION.TXT").Enter();  // Enter: S without marking
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\SECTION.TXT"), kTwoEmptyLines + NumberedFileText(40, 69));
}

// The two empty lines are written when appending too, so they separate the old content from the
// new.
TEST(SendToFile, AppendAddsTheTextBehindTheOldContent) {
  OutputRig rig(Numbered(3));
  rig.pc.dos.AddFile("C:\\OLD.TXT", "old content\r\n");
  rig.Start();
  rig.Press().Type("tw").Type("OLD.TXT").Enter().Enter();  // Enter at the question: A the first time
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\OLD.TXT"), "old content\r\n" + kTwoEmptyLines + NumberedFileText(1, 3));
}

// The old file is far longer than the new text, so leftovers would show if it were written over
// without being cut first.
TEST(SendToFile, OverwriteTruncatesAndBecomesTheDefault) {
  OutputRig rig(Numbered(3));
  rig.pc.dos.AddFile("C:\\OLD.TXT", std::string(5000, 'x'));
  rig.Start();
  rig.Press().Type("tw").Type("OLD.TXT").Enter().Type("o").Pause(3);  // no key while the lines go out
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\OLD.TXT"), kTwoEmptyLines + NumberedFileText(1, 3));
  EXPECT_EQ(rig.output().appendDefault, 'O');
  // Next time the name is offered again and Enter at the question overwrites.
  rig.pc.dos.AddFile("C:\\OLD.TXT", "older");
  // The first Enter takes the offered name, the second the default letter, now O. With three lines
  // the screen range equals the whole document.
  rig.Press().Type("tc").Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\OLD.TXT"), kTwoEmptyLines + NumberedFileText(1, 3));
}

TEST(SendToFile, TheQuestionShowsTheDefaultLetterUnderTheCursor) {
  OutputRig rig(Numbered(3));
  rig.pc.dos.AddFile("C:\\OLD.TXT", "x");
  rig.Start();
  rig.Press().Type("tw").Type("OLD.TXT").Enter();
  EXPECT_FALSE(rig.HandleKeys());  // waiting at the question
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()).substr(0, kExistsQuestion.size() + 2), kExistsQuestion + "A ");
  EXPECT_EQ(rig.pc.CursorColumn(), kExistsQuestion.size() + 1);
  EXPECT_TRUE(rig.pc.CursorVisible());
}

// HandleKeys returning true shows that no question was left waiting, even with O as the default.
TEST(SendToFile, ANewNameIsCreatedWithoutAQuestionWhateverTheDefault) {
  OutputRig rig(Numbered(2));
  rig.output().appendDefault = 'O';
  rig.Start();
  rig.Press().Type("tw").Type("NEW.TXT").Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\NEW.TXT"), kTwoEmptyLines + NumberedFileText(1, 2));
}

TEST(SendToFile, EscAtTheQuestionLeavesTheFileAlone) {
  OutputRig rig(Numbered(3));
  rig.pc.dos.AddFile("C:\\OLD.TXT", "keep me");
  rig.Start();
  rig.Press().Type("tw").Type("OLD.TXT").Enter().Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\OLD.TXT"), "keep me");
}

// Two commands in a row: the first is left at the range prompt, the second after its name is typed
// but before Enter.
TEST(SendToFile, EscAtTheRangeOrNamePromptWritesNothing) {
  OutputRig rig(Numbered(3));
  rig.Start();
  rig.Press().Type("t").Esc().Type("tw").Type("X.TXT").Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_FALSE(rig.File("C:\\X.TXT").has_value());
}

// A file that fails to open still exists. Taking the failure for a missing file would create it
// anew and destroy its content.
TEST(SendToFile, AFileThatCannotBeReadIsNotOverwrittenUnasked) {
  OutputRig rig(Numbered(3));
  rig.pc.dos.AddFile("C:\\LOCKED.TXT", "precious");
  rig.pc.dos.MakeUnopenable("C:\\LOCKED.TXT");
  rig.Start();
  rig.Press().Type("tw").Type("LOCKED.TXT").Enter();
  EXPECT_FALSE(rig.HandleKeys());  // the exists question waits
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()).substr(0, kExistsQuestion.size()), kExistsQuestion);
  EXPECT_EQ(rig.File("C:\\LOCKED.TXT"), "precious");
}

// Esc while lines are being written, after enough lines that some have
// already gone from the 1024-byte buffer to the file.
struct EscCase {
  const char* name;
  const char* existing;  // the file before the command; null for none
  const char* answer;    // keys at the exists question
  bool survives;         // the file is there afterwards
};
// GoogleTest calls this to show the parameter, which would otherwise appear as raw bytes.
void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }

class EscPartWay : public testing::TestWithParam<EscCase> {};

// Esc has to undo what already reached the disk: a file the command created or overwrote is
// deleted, and an appended one goes back to its old content.
TEST_P(EscPartWay, LeavesNoTraceOfTheCommand) {
  const EscCase& c = GetParam();
  OutputRig rig(Numbered(2000));
  const std::string before = c.existing != nullptr ? std::string(c.existing) : "";
  if (c.existing != nullptr) rig.pc.dos.AddFile("C:\\OUT.TXT", before);
  rig.Start();
  rig.Press().Type("tw").Type("OUT.TXT").Enter().Type(c.answer).Pause(500).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\OUT.TXT").has_value(), c.survives);
  if (c.survives) {
    EXPECT_EQ(rig.File("C:\\OUT.TXT"), before);  // byte for byte as before
  }
  // The Esc was used up by the writing and did not stay behind for the main loop.
  EXPECT_EQ(rig.pc.keys.KeysLeft(), 0u);
}

// Overwriting has already cut the old text off when Esc comes, so that file is deleted and not
// restored.
INSTANTIATE_TEST_SUITE_P(Cases, EscPartWay,
                         testing::Values(EscCase{"NewFileIsDeleted", nullptr, "", false},
                                         EscCase{"OverwrittenFileIsDeleted", "old text\r\n", "o", false},
                                         EscCase{"AppendedFileIsAsBefore", "old text\r\nmore old text\r\n", "a",
                                                 true}),
                         [](const testing::TestParamInfo<EscCase>& info) { return std::string(info.param.name); });

TEST(SendToFile, EscRedrawsThePage) {
  OutputRig rig(Numbered(2000));
  rig.Start();
  rig.Press().Type("tw").Type("OUT.TXT").Enter().Pause(5).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.RowTrimmed(2), "Line 1");
  EXPECT_EQ(rig.Bottom().substr(0, 4), " L: ");
}

// The keys are read while the lines go out, but they neither stop the output nor reach the main
// loop afterwards.
TEST(SendToFile, OtherKeysWhileWritingAreDropped) {
  OutputRig rig(Numbered(50));
  rig.Start();
  rig.Press().Type("tw").Type("OUT.TXT").Enter().Pause(3).Type("x").Extended(0x01);
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\OUT.TXT"), kTwoEmptyLines + NumberedFileText(1, 50));
}

// Unlike Esc, a write error leaves the file in place. With the 1024-byte buffer, 3000 bytes are
// two full buffers and 952 bytes of the third, so the part of a buffer that still fits is kept as
// well.
TEST(SendToFile, AFullDiskGivesTheWriteErrorAndKeepsWhatWasWritten) {
  OutputRig rig(Numbered(2000));
  rig.pc.dos.SetFreeBytes('C', 3000);
  rig.Start();
  rig.Press().Type("tw").Type("FULL.TXT").Enter();
  EXPECT_FALSE(rig.HandleKeys());  // the message waits for a key
  EXPECT_EQ(rig.Bottom().substr(0, 37), "  File write error.  Press any key.  ");
  const std::optional<std::string> kept = rig.File("C:\\FULL.TXT");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->size(), 3000u);
  const std::string full = kTwoEmptyLines + NumberedFileText(1, 2000);
  EXPECT_EQ(*kept, full.substr(0, 3000));
}

// Three lines never fill the buffer, so the first write to the disk is the one at the end, and its
// result must be checked too.
TEST(SendToFile, AWriteFailingInTheLastBufferIsStillReported) {
  OutputRig rig(Numbered(3));
  rig.pc.dos.SetFreeBytes('C', 10);
  rig.Start();
  rig.Press().Type("tw").Type("SMALL.TXT").Enter();
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.Bottom().substr(0, 37), "  File write error.  Press any key.  ");
}

// The message has nothing between "create " and the full stop, because the name is empty.
TEST(SendToFile, AnEmptyNameIsRefused) {
  OutputRig rig(Numbered(3));
  rig.Start();
  rig.Press().Type("tw").Enter();
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.Bottom().substr(0, 35), "  Cannot create .  Press any key.  ");
}

// The name appears as it was typed, without drive or directory added: 11 characters more than the
// 35 of the message for an empty name.
TEST(SendToFile, ANameThatCannotBeCreatedIsNamedInTheMessage) {
  OutputRig rig(Numbered(3));
  rig.Start();
  rig.Press().Type("tw").Type("NODIR\\x.txt").Enter();
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.Bottom().substr(0, 46), "  Cannot create NODIR\\x.txt.  Press any key.  ");
}

// The pause covers the three lines of the first command; without it the writing would swallow the
// keys of the second. The first command meets no file and asks nothing, the second needs the A.
TEST(SendToFile, TheLastNameIsOfferedNextTime) {
  OutputRig rig(Numbered(3));
  rig.Start();
  rig.Press().Type("tw").Type("FIRST.TXT").Enter().Pause(3).Type("tw").Enter().Type("a");
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.File("C:\\FIRST.TXT"), kTwoEmptyLines + NumberedFileText(1, 3) + kTwoEmptyLines +
                                           NumberedFileText(1, 3));
}

// At these levels T opens no prompt, so the W is taken as a key of its own and nothing waits at
// the end.
TEST(SendToFile, OnlyAtOutputLevelsTwoAndThree) {
  for (std::uint8_t level : {0, 1}) {
    OutputRig rig(Numbered(3), {.outputLevel = level});
    rig.Start();
    rig.Press().Type("tw");
    EXPECT_TRUE(rig.HandleKeys()) << "level " << int(level);
    EXPECT_EQ(rig.pc.keys.KeysLeft(), 0u);
    EXPECT_FALSE(rig.File("C:\\W").has_value());
  }
}

// A signal that ends the viewer while lines go out undoes what Esc would:
// a new or overwritten file is deleted, an appended one cut back to its old
// length; once the command ends, nothing is left for a signal to undo.
struct SignalUndoCase {
  const char* name;
  const char* existing;  // the old content; null: no file
  const char* answer;    // at the exists question
  std::optional<std::uint32_t> keep;  // the length a signal end cuts to; empty: deleted
};
void PrintTo(const SignalUndoCase& c, std::ostream* os) { *os << c.name; }
class SignalUndo : public testing::TestWithParam<SignalUndoCase> {};

TEST_P(SignalUndo, IsSetWhileTheLinesGoOut) {
  const SignalUndoCase& c = GetParam();
  OutputRig rig(Numbered(3));
  if (c.existing != nullptr) rig.pc.dos.AddFile("C:\\OUT.TXT", c.existing);
  rig.Start();
  rig.Press().Type("tw").Type("OUT.TXT").Enter();
  if (c.existing != nullptr) rig.Press().Type(c.answer);
  EXPECT_TRUE(rig.HandleKeys());
  const std::vector<TestProcess::SignalEndUndo> expected = {{"OUT.TXT", c.keep}};
  EXPECT_EQ(rig.pc.process.signalEndUndos(), expected);
  EXPECT_EQ(rig.pc.process.signalEndRemoval(), "") << "nothing left to undo after the command";
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalUndo,
                         testing::Values(SignalUndoCase{"NewFileDeleted", nullptr, "", std::nullopt},
                                         SignalUndoCase{"OverwrittenFileDeleted", "old", "o", std::nullopt},
                                         SignalUndoCase{"AppendedFileCutBack", "old text\r\n", "a", 10u}),
                         [](const testing::TestParamInfo<SignalUndoCase>& info) { return std::string(info.param.name); });

}  // namespace
