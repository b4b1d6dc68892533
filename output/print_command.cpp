#include "output/print_command.h"

#include <charconv>
#include <string>

#include "output/print_run.h"
#include "output/printer_sequences.h"
#include "viewer/bottom_prompt.h"

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::int16_t kDefaultPageLength = 66;
constexpr std::int16_t kShortestPage = 13, kLongestPage = 199;
constexpr char kBell[] = "\a";

// The print run's link to the screen, the keyboard and LPT1.
class CommandHost : public PrintRunHost {
 public:
  CommandHost(OutputServices& s, PrintCommand& command) : s_(s), command_(command) {}

  void Send(std::string_view bytes) override {
    if (bytes.empty()) return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    s_.files.Write(s_.state.printerHandle, std::span<const std::uint8_t>(data, bytes.size()));
  }
  bool EscPressed() override {
    if (!s_.c.keyboard.KeyWaiting()) return false;
    return s_.c.keyboard.NextKey() == kEsc;
  }
  bool ContinueWithNextPage() override {
    command_.AskYesNo("Continue with next page", s_.state.continueAnswer);
    if (s_.state.continueAnswer) command_.ShowBanner();
    return s_.state.continueAnswer;
  }
  String255 Line(std::uint16_t n, bool& isRunLine) override {
    String255 text = s_.c.decoder.LineText(n, EmphasisCodes::kKept);
    isRunLine = s_.c.run.decoder.lineIsRun;
    return text;
  }

 private:
  OutputServices& s_;
  PrintCommand& command_;
};

}  // namespace

bool StatusMeansReady(std::uint8_t status) { return (status & kReadyMask) == kReadyStatus; }

std::optional<std::int16_t> ReadPageLength(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int16_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void PrintCommand::OpenPrinter() {
  const DosResult<DosHandle> opened = s_.files.Open(kPrinterName, DosAccess::kWrite);
  s_.state.printerOpen = opened.ok();
  s_.state.printerHandle = opened.ok() ? opened.value : 0;
}

bool PrintCommand::PrinterReady() {
  // Without an open LPT1 nothing could reach the printer, whatever its status.
  if (!s_.state.printerOpen) return false;
  const std::optional<std::uint8_t> status = s_.printerBios.Status(0);
  return status.has_value() && StatusMeansReady(*status);
}

void PrintCommand::AskYesNo(std::string_view question, bool& answer) {
  const std::string text = " " + std::string(question) + " ? (Y/N) ";
  const LetterAnswer given = AskLetter(
      s_.c, s_.display,
      {.text = text, .defaultLetter = answer ? 'Y' : 'N', .answers = "\rNY", .attr = s_.c.run.colours.message});
  answer = given.letter == 'Y';
}

void PrintCommand::ShowBanner() {
  s_.c.output.PutCells(1, s_.c.run.screenRows, ComposeAttr(14, 1), kPrintingBanner);
}

void PrintCommand::PrintRange() {
  ViewerState& run = s_.c.run;
  OutputState& state = s_.state;
  bool pause = false;
  if (!PrinterReady()) {
    s_.c.machine.console.Write(kBell);
    s_.display.ShowMessage(kPrinterNotReady);
    s_.display.DrawStatusLines();
    return;
  }

  const LetterAnswer family = AskLetter(
      s_.c, s_.display,
      {.text = kFamilyQuestion, .defaultLetter = 'E', .answers = "\r\x1B" "EH", .attr = run.colours.message});
  if (family.cancelled) return;
  state.family = family.letter == 'H' ? PrinterFamily::kHpLaser : PrinterFamily::kEpson;
  state.pageLength = kDefaultPageLength;

  bool again = true;
  while (again) {
    if (!range_.ChooseOutputRange()) return;
    const LineAnswer length = AskLine(s_.c, s_.display, kPageLengthPrompt, std::to_string(state.pageLength));
    if (length.cancelled) return;
    const std::optional<std::int16_t> typed = ReadPageLength(length.text.view());
    state.pageLength = typed.value_or(kDefaultPageLength);
    again = !typed || state.pageLength < kShortestPage || state.pageLength > kLongestPage;
  }
  state.sequences = SequencesFor(state.family, state.pageLength);

  s_.display.DrawStatusLines();
  AskYesNo("Pause after each page", pause);
  AskYesNo("Use alternative line drawing characters", state.alternativeLineDrawing);
  ShowBanner();

  PrintRunSettings settings;
  settings.sequences = state.sequences;
  settings.pageLength = state.pageLength;
  settings.isBlock = state.range.isBlock;
  settings.pause = pause;
  settings.alternativeLineDrawing = state.alternativeLineDrawing;
  settings.hiddenChar = run.header.hiddenChar;
  settings.leftMargin = run.header.leftMargin;
  settings.lineBeforeFirstSection =
      run.header.sectionCount > 0 ? static_cast<std::uint16_t>(run.header.sectionStart[1] - 1) : 0;
  CommandHost host(s_, *this);
  PrintRun(host, settings).Run(state.range.first, state.range.last, state.pageNumber);
  s_.display.DrawStatusLines();
  EndJob();
}

void PrintCommand::EndJob() {
  // Closing a duplicate flushes LPT1 and ends the job while the handle stays open.
  const DosResult<DosHandle> duplicate = s_.files.Duplicate(s_.state.printerHandle);
  if (!duplicate.ok()) return;
  if (s_.files.Close(duplicate.value) == DosError::kNone) return;
  const std::string report = s_.files.DeviceReport();
  if (!report.empty()) s_.display.ShowMessage(report);
}
