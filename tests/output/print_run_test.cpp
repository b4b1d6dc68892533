// The printer byte stream of a print run, for both families: start sequence,
// page headers, page breaks from the page length, form feeds and the hidden
// page-break mark, the filling of the last page, the marked block's short
// header, line drawing, the pause question and Esc.

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "output/print_run.h"
#include "output/printer_sequences.h"

namespace {

using namespace std::string_literals;

const std::string kEnd = "\r\n";
const std::string kFF = "\x0C";

// The page header: the number right-aligned in 73 columns, a dot, five empty lines.
std::string Header(int page) {
  std::string number = std::to_string(page);
  return std::string(73 - number.size(), ' ') + number + "." + kEnd + kEnd + kEnd + kEnd + kEnd + kEnd;
}
// A marked block gets these two empty lines in place of the numbered header.
const std::string kBlockHeader = kEnd + kEnd;
std::string EmptyLines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kEnd;
  return s;
}
const std::string kEpson66 = "\x1B" "C" "\x42";

struct DocLine {
  std::string text;  // LineText with codes
  // Marks a run line, which is printed even if its text starts with the screen-only marker.
  bool isRun = false;
};

// Takes the place of printer, keyboard and document for PrintRun. What the run sends piles up in
// sent, while the counters show how often it wrote, polled and asked, so a test can check the
// course of a run as well as its bytes.
class RecordingHost : public PrintRunHost {
 public:
  explicit RecordingHost(std::vector<DocLine> lines) : lines_(std::move(lines)) {}
  void Send(std::string_view bytes) override {
    sent.append(bytes);
    ++writes;
  }
  // The count goes up before it is compared, so the first poll is number 1 and an escAtPoll of 0
  // matches no poll.
  bool EscPressed() override { return ++polls == escAtPoll; }
  // Answers are used up from the front. With none left the reply is yes, so a run without scripted
  // answers goes on to its end.
  bool ContinueWithNextPage() override {
    ++questions;
    if (answers.empty()) return true;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  String255 Line(std::uint16_t n, bool& isRunLine) override {
    // Document lines count from 1. For n = 0 the subtraction wraps to a huge index, and at()
    // throws for it as for a line past the end, so a wrong line number fails the test.
    const DocLine& line = lines_.at(n - 1u);
    isRunLine = line.isRun;
    return String255(line.text);
  }

  std::string sent;            // every byte sent, in order
  int writes = 0;              // device writes
  int polls = 0;               // key polls so far
  int escAtPoll = 0;           // the poll that finds Esc; 0 never
  int questions = 0;           // pause questions asked
  std::deque<bool> answers;    // answers to them; Y when none is left

 private:
  std::vector<DocLine> lines_;
};

std::vector<DocLine> Numbered(int n) {
  std::vector<DocLine> lines;
  for (int i = 1; i <= n; ++i) lines.push_back({"L" + std::to_string(i)});
  return lines;
}
std::string NumberedLines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "L" + std::to_string(i) + kEnd;
  return s;
}

// The length goes in twice, into the settings and into the sequences, because the Epson start
// sequence carries it as a byte. Changing pageLength alone afterwards would leave the two at odds.
// Tests set block, pause, margin and the like on the result.
PrintRunSettings Settings(PrinterFamily family, std::int16_t pageLength) {
  PrintRunSettings s;
  s.sequences = SequencesFor(family, pageLength);
  s.pageLength = pageLength;
  s.hiddenChar = 0xFE;
  return s;
}

// The text returned is everything the host has received so far, so a second run needs a fresh host
// or the streams join up. A wrong end is reported but does not stop the comparison of the bytes.
std::string Print(RecordingHost& host, const PrintRunSettings& settings, std::uint16_t first, std::uint16_t last,
                  PrintRunEnd expectedEnd = PrintRunEnd::kCompleted) {
  std::uint16_t page = 0;
  EXPECT_EQ(PrintRun(host, settings).Run(first, last, page), expectedEnd);
  return host.sent;
}

struct PageCase {
  const char* name;
  PrinterFamily family;
  std::int16_t pageLength;
  int lines;
  std::string expected;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PageLayout : public testing::TestWithParam<PageCase> {};

// The document has exactly the lines printed. With 0 lines the run is asked for 1 to 0, a range
// that ends before it starts.
TEST_P(PageLayout, StreamAsLaidOut) {
  const PageCase& c = GetParam();
  RecordingHost host(Numbered(c.lines));
  EXPECT_EQ(Print(host, Settings(c.family, c.pageLength), 1, static_cast<std::uint16_t>(c.lines)), c.expected);
}

// A page takes its length less 12 document lines: 54 of 66, 1 of 13, 187 of 199. The last page is
// filled to its length less 6 below the header, so 199 with one line left gives 193 - 1 = 192. A
// page that is just full, as with 54 lines, gets filling and no form feed, since the break waits
// for a further line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageLayout,
    testing::Values(
        // 66 lines: 54 document lines a page; the last page filled to 60 below its header.
        PageCase{"Epson66ThreeLines", PrinterFamily::kEpson, 66, 3,
                 kEpson66 + Header(1) + NumberedLines(1, 3) + EmptyLines(57)},
        PageCase{"Hp66OneFullPage", PrinterFamily::kHpLaser, 66, 54, Header(1) + NumberedLines(1, 54) + EmptyLines(6)},
        PageCase{"Hp66SecondPage", PrinterFamily::kHpLaser, 66, 55,
                 Header(1) + NumberedLines(1, 54) + kFF + Header(2) + NumberedLines(55, 55) + EmptyLines(59)},
        PageCase{"Hp13OneLineAPage", PrinterFamily::kHpLaser, 13, 3,
                 Header(1) + NumberedLines(1, 1) + kFF + Header(2) + NumberedLines(2, 2) + kFF + Header(3) +
                     NumberedLines(3, 3) + EmptyLines(6)},
        PageCase{"Epson13StartSequence", PrinterFamily::kEpson, 13, 1,
                 "\x1B" "C" "\x0D" + Header(1) + NumberedLines(1, 1) + EmptyLines(6)},
        PageCase{"Epson199", PrinterFamily::kEpson, 199, 188,
                 "\x1B" "C" "\xC7" + Header(1) + NumberedLines(1, 187) + kFF + Header(2) + NumberedLines(188, 188) +
                     EmptyLines(192)},
        PageCase{"NoLinesStillAPage", PrinterFamily::kHpLaser, 66, 0, Header(1) + EmptyLines(60)}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// The short header carries no page number, and the last page ends right after its line.
TEST(PrintStream, MarkedBlockHasTwoEmptyLinesAPageAndNoFilling) {
  RecordingHost host(Numbered(20));
  PrintRunSettings s = Settings(PrinterFamily::kHpLaser, 13);
  s.isBlock = true;
  EXPECT_EQ(Print(host, s, 4, 5), kBlockHeader + NumberedLines(4, 4) + kFF + kBlockHeader + NumberedLines(5, 5));
}

TEST(PrintStream, EmphasisCodesBecomeTheFamilysSequences) {
  const std::vector<DocLine> line{{"a\x06" "b\x05" "c\x10" "d\x11" "e\x03" "f\x04"}};
  RecordingHost epson(line);
  // Underline off ends in a zero byte. It is added to a std::string as a character, because a
  // string built from a plain literal would stop there. The literals are split where the next
  // character, such as E, F or 4, is a hex digit.
  EXPECT_EQ(Print(epson, Settings(PrinterFamily::kEpson, 66), 1, 1),
            kEpson66 + Header(1) + "a\x1B" "Eb\x1B" "Fc\x1B" "4d\x1B" "5e\x1B-\x01" "f\x1B-"s + '\0' + kEnd +
                EmptyLines(59));
  RecordingHost hp(line);
  EXPECT_EQ(Print(hp, Settings(PrinterFamily::kHpLaser, 66), 1, 1),
            Header(1) + "a\x1B(s5Bb\x1B(s0Bc\x1B(s1Sd\x1B(s0Se\x1B&dDf\x1B&d@" + kEnd + EmptyLines(59));
}

TEST(PrintStream, OneDeviceWritePerCharacter) {
  RecordingHost host({{"AB"}});
  Print(host, Settings(PrinterFamily::kHpLaser, 66), 1, 1);
  // The header goes out in one write however many lines it has, and so does the filling. The empty
  // start sequence of the laser family makes no write, or the count would be 6.
  EXPECT_EQ(host.writes, 1 + 3 + 1);  // header, A, B, line end, filling
}

TEST(PrintStream, FormFeedAlwaysStartsAPage) {
  RecordingHost host({{"\x0C" "a\x0C" "b"}, {"c"}});
  EXPECT_EQ(Print(host, Settings(PrinterFamily::kHpLaser, 66), 1, 2),
            Header(1) + kFF + Header(2) + "a" + kFF + Header(3) + "b" + kEnd + "c" + kEnd + EmptyLines(58));
}

TEST(PrintStream, HiddenCharBreaksThePageUnlessNothingIsOnItOrBeforeTheFirstSection) {
  // Lines: 1 plain, 2 with the mark (a break), 3 with the mark first on its
  // new page... line 3 is the line before the first section (start 4).
  RecordingHost host({{"a"}, {"b\xFE" "c"}, {"\xFE" "d"}, {"\xFE" "e"}});
  PrintRunSettings s = Settings(PrinterFamily::kHpLaser, 66);
  s.lineBeforeFirstSection = 3;
  EXPECT_EQ(Print(host, s, 1, 4),
            Header(1) + "a" + kEnd + "b" + kFF + Header(2) + "c" + kEnd + "d" + kEnd + kFF + Header(3) + "e" + kEnd +
                EmptyLines(59));
}

// Here the mark differs from a form feed: at the top of a page it is dropped, so no page is left
// empty.
TEST(PrintStream, HiddenCharOnAnEmptyPageBreaksNothing) {
  RecordingHost host({{"\xFE" "a"}});
  EXPECT_EQ(Print(host, Settings(PrinterFamily::kHpLaser, 66), 1, 1), Header(1) + "a" + kEnd + EmptyLines(59));
}

TEST(PrintStream, AlternativeLineDrawing) {
  const std::string frame = "\xDA\xC4\xC2\xBF\xB3\xC9\xCD\xBB\xBA\xC3\xB4\xC5\xC0\xD9\xC8\xBC\xCC\xB9\xCE\xC1\xCB\xCA\xB5\xD8";
  RecordingHost off({{frame}});
  EXPECT_EQ(Print(off, Settings(PrinterFamily::kHpLaser, 66), 1, 1), Header(1) + frame + kEnd + EmptyLines(59));
  RecordingHost on({{frame}});
  PrintRunSettings s = Settings(PrinterFamily::kHpLaser, 66);
  s.alternativeLineDrawing = true;
  // One byte replaces one byte, so the columns of a frame still line up. C2, C1, CB, CA, B5 and D8
  // have no replacement and go out as they are.
  EXPECT_EQ(Print(on, s, 1, 1),
            Header(1) + "+-\xC2+|+-+|++++++++++\xC1\xCB\xCA\xB5\xD8" + kEnd + EmptyLines(59));
}

// With one line a page, a hidden line that was counted would show up as an extra page. The run
// line starts with the same marker and still gets page 2.
TEST(PrintStream, ScreenOnlyLinesAreNotPrintedNorCounted) {
  RecordingHost host({{"a"}, {"-C-hidden"}, {"-C-run", true}, {"b"}});
  PrintRunSettings s = Settings(PrinterFamily::kHpLaser, 13);
  EXPECT_EQ(Print(host, s, 1, 4),
            Header(1) + "a" + kEnd + kFF + Header(2) + "-C-run" + kEnd + kFF + Header(3) + "b" + kEnd + EmptyLines(6));
}

TEST(PrintStream, MarginAndProgramTagPrinted) {
  RecordingHost host({{"[Xmanualview]Manual"}});
  PrintRunSettings s = Settings(PrinterFamily::kHpLaser, 66);
  s.leftMargin = 3;
  EXPECT_EQ(Print(host, s, 1, 1), Header(1) + "   [Xmanualview]Manual" + kEnd + EmptyLines(59));
}

// The form feed goes out before the question, so the finished page is already ejected while the
// user decides. After the no there is neither a third header nor filling.
TEST(PrintStream, NAtThePauseQuestionEndsAfterTheFormFeed) {
  RecordingHost host(Numbered(5));
  host.answers = {true, false};
  PrintRunSettings s = Settings(PrinterFamily::kEpson, 13);
  s.pause = true;
  EXPECT_EQ(Print(host, s, 1, 5, PrintRunEnd::kStoppedAtPageBreak),
            "\x1B" "C" "\x0D" + Header(1) + NumberedLines(1, 1) + kFF + Header(2) + NumberedLines(2, 2) + kFF);
  EXPECT_EQ(host.questions, 2);
}

// Three lines at length 13 mean two page breaks, and neither may ask.
TEST(PrintStream, WithoutPauseNoQuestion) {
  RecordingHost host(Numbered(3));
  Print(host, Settings(PrinterFamily::kEpson, 13), 1, 3);
  EXPECT_EQ(host.questions, 0);
}

TEST(PrintStream, EscBeforeALineEndsTheRunWithoutFilling) {
  RecordingHost host(Numbered(5));
  host.escAtPoll = 3;
  EXPECT_EQ(Print(host, Settings(PrinterFamily::kHpLaser, 66), 1, 5, PrintRunEnd::kCancelled),
            Header(1) + NumberedLines(1, 2));
}

// The outcome is the same as for an empty document: a page with its header and 60 lines of
// filling.
TEST(PrintStream, LastBeforeFirstPrintsOnlyTheHeaderAndFilling) {
  RecordingHost host(Numbered(5));
  EXPECT_EQ(Print(host, Settings(PrinterFamily::kHpLaser, 66), 5, 4), Header(1) + EmptyLines(60));
}

// The caller's counter starts at 0 and goes up with the pages, so after 120 pages of one line it
// holds the number of the last page. A number of three digits leaves 73 - 3 = 70 blanks in front.
TEST(PrintStream, PageNumbersCountUp) {
  RecordingHost host(Numbered(120));
  std::uint16_t page = 0;
  PrintRun(host, Settings(PrinterFamily::kHpLaser, 13)).Run(1, 120, page);
  EXPECT_EQ(page, 120);
  EXPECT_NE(host.sent.find(std::string(70, ' ') + "120." + kEnd), std::string::npos);
}

}  // namespace
