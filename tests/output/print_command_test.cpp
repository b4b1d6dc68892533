// The P command through the main loop: the ready test, the questions, the
// byte stream LPT1 receives, the end of the job, and the way out at each step.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "output/print_command.h"
#include "tests/output/output_rig.h"

namespace {

// Scripts the keys of a print command, runs them through the viewer's main loop and compares what
// the modelled printer received with a stream put together from the helpers below. Printer faults
// and delays are set on the rig before the keys run. HandleKeys answers true once the script is
// used up, and false when the viewer still waits for a key, which is when a test reads the
// question or message on the bottom row. Pause(n) stands for n polls that find no key, so the key
// after it arrives at a chosen point of the run.
const std::string kEnd = "\r\n";

// The last digit ends in column 73 with the period in column 74, so page 1 gets 72 blanks. Six
// line ends close that line and leave five empty ones: a header takes 6 lines of the page, or 86
// bytes.
std::string Header(int page) {
  std::string number = std::to_string(page);
  return std::string(73 - number.size(), ' ') + number + "." + kEnd + kEnd + kEnd + kEnd + kEnd + kEnd;
}
// Fills the last page up to its length: with 66 lines, a 6-line header and 3 lines of text, 57
// remain.
std::string EmptyLines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kEnd;
  return s;
}
std::string PrintedLines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "Line " + std::to_string(i) + kEnd;
  return s;
}
// ESC C n sets the page length in lines, here 0x42 = 66. The literal is split because C is a hex
// digit and would otherwise be read as part of the \x1B escape.
const std::string kEpson66 = "\x1B" "C" "\x42";

struct ReadyCase {
  const char* name;
  std::uint8_t status;  // the printer BIOS status byte
  bool ready;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadyCase; a failure then shows the case name instead of raw bytes.
void PrintTo(const ReadyCase& c, std::ostream* os) { *os << c.name; }

class ReadyTest : public testing::TestWithParam<ReadyCase> {};

TEST_P(ReadyTest, StatusBits) { EXPECT_EQ(StatusMeansReady(GetParam().status), GetParam().ready); }

// Ready needs 0x80 and 0x10 set, and 0x20 and 0x08 clear. So 0xD0 passes, being 0x90 plus the
// ignored 0x40, while 0xB0 fails on 0x20 and 0x98 on 0x08.
INSTANTIATE_TEST_SUITE_P(Cases, ReadyTest,
                         testing::Values(ReadyCase{"NotBusyAndSelected", 0x90, true},
                                         ReadyCase{"AcknowledgeIgnored", 0xD0, true},
                                         ReadyCase{"LowBitsIgnored", 0x97, true},
                                         ReadyCase{"Busy", 0x10, false},
                                         ReadyCase{"NotSelected", 0x80, false},
                                         ReadyCase{"OutOfPaper", 0xB0, false},
                                         ReadyCase{"IoError", 0x98, false},
                                         ReadyCase{"NothingSet", 0x00, false}),
                         [](const testing::TestParamInfo<ReadyCase>& info) { return std::string(info.param.name); });

TEST(Print, EpsonWholeDocumentWithEveryDefault) {
  OutputRig rig(Numbered(3));
  rig.Start();
  // P, family Enter (E), range W, page length Enter (66), pause Enter (N), line drawing Enter (N).
  rig.Press().Type("p").Enter().Type("w").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.printer.Text(), kEpson66 + Header(1) + PrintedLines(1, 3) + EmptyLines(57));
  EXPECT_EQ(rig.pc.printer.jobsEnded, 1u);
}

TEST(Print, HpLaserSendsNothingBeforeTheFirstHeader) {
  OutputRig rig(Numbered(60));
  rig.Start();
  rig.Press().Type("phw").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.printer.Text(),
            Header(1) + PrintedLines(1, 54) + "\x0C" + Header(2) + PrintedLines(55, 60) + EmptyLines(54));
}

TEST(Print, EmphasisAndMarginInTheStream) {
  OutputRig rig({"a\x06" "b\x05" "c\x10" "d\x11" "e\x03" "f\x04"}, {.leftMargin = 2});
  rig.Start();
  rig.Press().Type("phw").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  // The margin goes out once, in front of the line, and each on or off code in the text becomes
  // its own PCL escape sequence at the same place.
  EXPECT_EQ(rig.pc.printer.Text(),
            Header(1) + "  a\x1B(s5Bb\x1B(s0Bc\x1B(s1Sd\x1B(s0Se\x1B&dDf\x1B&d@" + kEnd + EmptyLines(59));
}

// 13 leaves room for exactly one line of text a page (13 - 12), so two lines need two pages, the
// second filled with 13 - 6 - 1 = 6 empty lines.
TEST(Print, PageLength13TypedAndEpsonStartSequence) {
  OutputRig rig(Numbered(2));
  rig.Start();
  rig.Press().Type("pew").Type("13").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.printer.Text(), "\x1B" "C" "\x0D" + Header(1) + PrintedLines(1, 1) + "\x0C" + Header(2) +
                                       PrintedLines(2, 2) + EmptyLines(6));
  EXPECT_EQ(rig.output().pageLength, 13);
}

TEST(Print, APageLengthOutOfRangeIsOfferedAgainAfterTheRange) {
  OutputRig rig(Numbered(2));
  rig.Start();
  // A refused length leads back to the range question, hence the second "w" before the length is
  // offered again.
  rig.Press().Type("pew").Type("12").Enter().Type("w");
  EXPECT_FALSE(rig.HandleKeys());  // waits at the page length, "12" offered
  EXPECT_EQ(rig.Bottom().substr(0, 25), " Printing page length: 12");
}

TEST(Print, APageLengthThatIsNoNumberBecomes66) {
  OutputRig rig(Numbered(2));
  rig.Start();
  rig.Press().Type("pew").Type("abc").Enter().Type("w");
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.Bottom().substr(0, 25), " Printing page length: 66");
}

TEST(Print, AfterWrongPageLengthsTheRunUsesTheLastGoodOne) {
  OutputRig rig(Numbered(2));
  rig.Start();
  // 200 is refused, "w" answers the range again, "x" is no number and turns into 66, and after
  // another "w" the three Enters accept 66, no pause and no alternative drawing.
  rig.Press().Type("pew").Type("200").Enter().Type("w").Type("x").Enter().Type("w").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.printer.Text(), kEpson66 + Header(1) + PrintedLines(1, 2) + EmptyLines(58));
}

TEST(Print, TheFamilyQuestionAndItsDefault) {
  OutputRig rig(Numbered(2));
  rig.Start();
  rig.Press().Type("p");
  EXPECT_FALSE(rig.HandleKeys());
  const std::string question = " <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E ";
  EXPECT_EQ(rig.pc.RowText(rig.BottomRow()).substr(0, question.size()), question);
  // Columns count from 1 and the text ends in "E ", so the letter E stands at size - 1.
  EXPECT_EQ(rig.pc.CursorColumn(), question.size() - 1);
}

TEST(Print, AMarkedBlockPrintsWithTheShortHeaderAndNoFilling) {
  OutputRig rig(Numbered(100));
  rig.Start();
  // B at the bottom line 23, one page down: the block is 23..45.
  rig.Press().Type("b").Extended(0x51).Type("pe").Enter().Type("13").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  std::string expected = "\x1B" "C" "\x0D";
  // The block's header is only two empty lines, yet the page still takes 13 - 12 = 1 line of text,
  // so each of the 23 lines gets a page. Form feeds stand between pages, with none after the last.
  for (int n = 23; n <= 45; ++n) expected += (n == 23 ? "" : "\x0C") + kEnd + kEnd + PrintedLines(n, n);
  EXPECT_EQ(rig.pc.printer.Text(), expected);
}

TEST(Print, AlternativeLineDrawingIsAskedAndRemembered) {
  OutputRig rig({"\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"});
  rig.Start();
  rig.Press().Type("phw").Enter().Enter().Type("y");
  EXPECT_TRUE(rig.HandleKeys());
  // Corners become +, horizontals - and verticals |, one byte for one byte, so the box keeps its
  // width.
  EXPECT_EQ(rig.pc.printer.Text(), Header(1) + "+-+" + kEnd + "| |" + kEnd + "+-+" + kEnd + EmptyLines(57));
  EXPECT_TRUE(rig.output().alternativeLineDrawing);
}

TEST(Print, FormFeedsAndTheHiddenMarkBreakPages) {
  // Sections start at line 3: the mark on line 2 breaks no page.
  OutputRig rig({"one", "two\x7E", "three\x7E" "four", "\x0C" "five"}, {.sections = {3}});
  rig.Start();
  rig.Press().Type("phw").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  // A break inside a line sends the form feed straight after "three", with no line end, and "four"
  // continues under the next header. The mark itself is not printed on either line.
  EXPECT_EQ(rig.pc.printer.Text(), Header(1) + "one" + kEnd + "two" + kEnd + "three" + "\x0C" + Header(2) + "four" +
                                       kEnd + "\x0C" + Header(3) + "five" + kEnd + EmptyLines(59));
}

TEST(Print, NAtThePauseQuestionEndsTheRunAfterTheFormFeed) {
  OutputRig rig(Numbered(5));
  rig.Start();
  // Pause Y; Y at the first page break, N at the second. No key is waiting
  // at the polls before lines 1 and 2, nor before line 3.
  rig.Press().Type("pew").Type("13").Enter().Type("y").Enter().Pause(2).Type("y").Pause(1).Type("n");
  EXPECT_TRUE(rig.HandleKeys());
  // The form feed goes out before the question is asked, so it is the last byte after N: no third
  // header and no filling follow.
  EXPECT_EQ(rig.pc.printer.Text(), "\x1B" "C" "\x0D" + Header(1) + PrintedLines(1, 1) + "\x0C" + Header(2) +
                                       PrintedLines(2, 2) + "\x0C");
  EXPECT_FALSE(rig.output().continueAnswer);
  EXPECT_EQ(rig.pc.printer.jobsEnded, 1u);
}

TEST(Print, EscBetweenLinesEndsTheRun) {
  OutputRig rig(Numbered(100));
  rig.Start();
  rig.Press().Type("phw").Enter().Enter().Enter().Pause(2).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.printer.Text(), Header(1) + PrintedLines(1, 2));
  EXPECT_EQ(rig.pc.printer.jobsEnded, 1u);
}

TEST(Print, EscAtAnyQuestionSendsNothingAndEndsTheJobTheReadyTestBegan) {
  // Esc comes in turn at the family, the range and the page length question.
  const std::vector<std::string> scripts = {"p\x1B", "pe\x1B", "pew\x1B"};
  for (const std::string& script : scripts) {
    OutputRig rig(Numbered(3));
    rig.Start();
    for (char c : script) rig.Press().Key(static_cast<std::uint8_t>(c), c == 27 ? 0x01 : 0);
    EXPECT_TRUE(rig.HandleKeys());
    EXPECT_EQ(rig.pc.printer.Text(), "") << script.size();
    // A network printer's connection, opened by the ready test, is not kept.
    EXPECT_EQ(rig.pc.printer.jobsEnded, 1u);
  }
}

TEST(Print, APrinterThatStopsTakingBytesIsLeftWithEsc) {
  OutputRig rig(Numbered(100));
  rig.pc.printer.stallAfter = 300;  // about 25 lines
  rig.Start();
  rig.Press().Type("phw").Enter().Enter().Enter().Pause(60).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.printer.Text().size(), 300u);
  EXPECT_EQ(rig.pc.printer.jobsAbandoned, 1u) << "a stopped print is dropped at once";
  EXPECT_EQ(rig.pc.printer.jobsEnded, 1u);
}

TEST(Print, EscSaysAtOnceThatThePrintIsBeingStopped) {
  OutputRig rig(Numbered(100));
  rig.pc.printer.stallAfter = 300;
  std::string shownWhileStopping;
  // Copies the bottom row at the moment the job is dropped, since the status row has replaced it
  // by the time HandleKeys returns.
  rig.pc.printer.onAbandon = [&] { shownWhileStopping = rig.Bottom(); };
  rig.Start();
  rig.Press().Type("phw").Enter().Enter().Enter().Pause(60).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(shownWhileStopping.substr(0, kStoppingBanner.size()), kStoppingBanner)
      << "before the job is dropped, instead of the PRINTING banner";
  EXPECT_EQ(rig.Bottom().find("PRINT"), std::string::npos) << "the status row is back afterwards";
}

TEST(Print, AJobSlowToEndIsWaitedForAndEscDropsIt) {
  OutputRig rig(Numbered(3));
  rig.pc.printer.endPolls = 1000000;
  rig.Start();
  // Five empty polls are more than three lines use up, so Esc arrives during the wait for the job
  // to end.
  rig.Press().Type("phw").Enter().Enter().Enter().Pause(5).Esc();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.printer.jobsAbandoned, 1u);
  EXPECT_EQ(rig.pc.printer.jobsEnded, 1u);
}

TEST(Print, TheFirstFailedWriteEndsTheJobInWords) {
  OutputRig rig(Numbered(100));
  rig.pc.printer.acceptLimit = 100;
  rig.pc.printer.jobEndReport = "Printer 127.0.0.1: Connection reset by peer";
  rig.Start();
  rig.Press().Type("phw").Enter().Enter().Enter();
  EXPECT_FALSE(rig.HandleKeys());  // the message waits for a key
  EXPECT_EQ(rig.Bottom().substr(0, 46), "  Printer 127.0.0.1: Connection reset by peer.");
  EXPECT_EQ(rig.pc.printer.Text().size(), 100u);
  EXPECT_EQ(rig.pc.printer.writesAfterFailure, 0u) << "nothing more is sent after the failure";
}

TEST(Print, NotReadySaysWhyWhenTheDestinationKnows) {
  OutputRig rig(Numbered(3));
  // 0x09 has the error bit 0x08 set and both bits needed for ready clear.
  rig.pc.printer.status = 0x09;
  rig.pc.printer.statusReason = "connection to 127.0.0.1:9100 refused";
  rig.Start();
  rig.Press().Type("p");
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.Bottom().substr(0, 58), "  Printer not ready: connection to 127.0.0.1:9100 refused.");
}

TEST(Print, APrinterNotReadyRingsAndSaysSo) {
  // An empty status, where the printer gives no answer at all, must lead to the same message as a
  // busy one.
  for (std::optional<std::uint8_t> status : {std::optional<std::uint8_t>(0x10), std::optional<std::uint8_t>()}) {
    OutputRig rig(Numbered(3));
    rig.pc.printer.status = status;
    rig.Start();
    rig.Press().Type("p");
    EXPECT_FALSE(rig.HandleKeys());
    EXPECT_EQ(rig.Bottom().substr(0, 38), "  Printer not ready.  Press any key.  ");
    EXPECT_EQ(rig.pc.pc.console().state().bells, 1u);
    EXPECT_EQ(rig.pc.printer.Text(), "");
  }
}

TEST(Print, AFailureTheDestinationReportsIsShownInWords) {
  OutputRig rig(Numbered(3));
  // All writes succeed here; the failure is known only from the report at the end of the job.
  rig.pc.printer.jobEndReport = "Printer command: lp: no default destination";
  rig.Start();
  rig.Press().Type("pew").Enter().Enter().Enter();
  EXPECT_FALSE(rig.HandleKeys());
  EXPECT_EQ(rig.Bottom().substr(0, 46), "  Printer command: lp: no default destination.");
}

TEST(Print, LptIsOpenedOnceAtStartAndStaysOpen) {
  OutputRig rig(Numbered(3));
  rig.Start();
  EXPECT_TRUE(rig.output().printerOpen);
  const int open = rig.pc.model.files.OpenHandles();
  // Pause(3) covers the polls before the three lines; without it the second "p" would be read
  // during the first print instead of starting another.
  rig.Press().Type("pew").Enter().Enter().Enter().Pause(3).Type("pew").Enter().Enter().Enter();
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.model.files.OpenHandles(), open);
  EXPECT_EQ(rig.pc.printer.jobsEnded, 2u);
}

TEST(Print, OnlyAtOutputLevelsOneToThree) {
  OutputRig rig(Numbered(3), {.outputLevel = 0});
  rig.Start();
  rig.Press().Type("p");
  // True shows that P was consumed without any question or message left waiting.
  EXPECT_TRUE(rig.HandleKeys());
  EXPECT_EQ(rig.pc.printer.Text(), "");
}

}  // namespace
