#include "output/print_command.h"

#include <charconv>
#include <string>

#include "output/print_run.h"
#include "output/printer_sequences.h"
#include "viewer/bottom_prompt.h"

namespace {

constexpr std::int16_t kDefaultPageLength = 66;
constexpr std::int16_t kShortestPage = 13, kLongestPage = 199;
constexpr char kBell[] = "\a";

// The print run's link to the screen, the keyboard and LPT1. A destination
// that takes nothing for a while never holds the run: between its short
// waits the keyboard is looked at, and Esc stops the run there. The first
// failed write ends the job (a stream with a gap in it would print wrong).
class CommandHost : public PrintRunHost {
 public:
  CommandHost(OutputServices& s, PrintCommand& command) : s_(s), command_(command) {}

  void Send(std::string_view bytes) override {
    auto rest = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    while (!rest.empty() && !Stopped()) {
      const DosResult<std::uint32_t> wrote = s_.files.Write(s_.state.printerHandle, rest);
      if (wrote.ok() && wrote.value > 0) {
        rest = rest.subspan(std::min<std::size_t>(wrote.value, rest.size()));
      } else if (wrote.error == DosError::kNotReady) {
        if (command_.EscWaiting()) Cancel();
      } else {
        failed_ = true;
      }
    }
  }
  bool EscPressed() override {
    if (!Stopped() && command_.EscWaiting()) Cancel();
    return Stopped();
  }
  bool ContinueWithNextPage() override {
    if (Stopped()) return false;
    command_.AskYesNo("Continue with next page", s_.state.continueAnswer);
    if (s_.state.continueAnswer) command_.ShowBanner();
    return s_.state.continueAnswer;
  }
  String255 Line(std::uint16_t n, bool& isRunLine) override {
    String255 text = s_.c.decoder.LineText(n, EmphasisCodes::kKept);
    isRunLine = s_.c.run.decoder.lineIsRun;
    return text;
  }
  bool cancelled() const { return cancelled_; }
  bool failed() const { return failed_; }

 private:
  bool Stopped() const { return cancelled_ || failed_; }
  void Cancel() {
    cancelled_ = true;
    command_.ShowStopping();
  }
  OutputServices& s_;
  PrintCommand& command_;
  bool cancelled_ = false;  // Esc was pressed during the run
  bool failed_ = false;     // a write failed: nothing more goes to this job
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

bool PrintCommand::EscWaiting() {
  if (!s_.c.keyboard.KeyWaiting()) return false;
  return s_.c.keyboard.NextKey() == kPromptEsc;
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

void PrintCommand::ShowStopping() {
  s_.c.output.PutCells(1, s_.c.run.screenRows, ComposeAttr(14, 1), kStoppingBanner);
  s_.c.machine.console.Delay(0);  // shown now, before the job is ended
}

void PrintCommand::PrintRange() {
  if (!PrinterReady()) {
    s_.c.machine.console.Write(kBell);
    const std::string reason = s_.state.printerOpen ? s_.printerBios.StatusReason(0) : "";
    s_.display.ShowMessage(reason.empty() ? std::string(kPrinterNotReady)
                                          : std::string(kPrinterNotReady) + ": " + reason);
    s_.display.DrawStatusLines();
    return;
  }
  // The ready test may have started the job (a network printer's
  // connection): every way out of the command ends it.
  const bool failed = PrintAfterReadyTest();
  EndJob(failed);
}

bool PrintCommand::PrintAfterReadyTest() {
  ViewerState& run = s_.c.run;
  OutputState& state = s_.state;
  bool pause = false;

  const LetterAnswer family = AskLetter(
      s_.c, s_.display,
      {.text = kFamilyQuestion, .defaultLetter = 'E', .answers = "\r\x1B" "EH", .attr = run.colours.message});
  if (family.cancelled) return false;
  state.family = family.letter == 'H' ? PrinterFamily::kHpLaser : PrinterFamily::kEpson;
  state.pageLength = kDefaultPageLength;

  bool again = true;
  while (again) {
    if (!range_.ChooseOutputRange()) return false;
    const LineAnswer length = AskLine(s_.c, s_.display, kPageLengthPrompt, std::to_string(state.pageLength));
    if (length.cancelled) return false;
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
  // A stopped print is dropped at once, whatever the destination still holds.
  if (host.cancelled()) s_.printerBios.Initialize(0);
  return host.failed();
}

void PrintCommand::EndJob(bool failed) {
  // Closing a duplicate flushes LPT1 and ends the job while the handle stays
  // open. A destination slow to end it (a command still at work) is waited
  // for with the keyboard in view: Esc drops the job.
  const DosResult<DosHandle> duplicate = s_.files.Duplicate(s_.state.printerHandle);
  DosError closed = duplicate.ok() ? DosError::kNotReady : duplicate.error;
  while (duplicate.ok() && (closed = s_.files.Close(duplicate.value)) == DosError::kNotReady) {
    if (EscWaiting()) {
      ShowStopping();
      s_.printerBios.Initialize(0);
    }
  }
  s_.display.DrawStatusLines();
  if (closed == DosError::kNone && !failed) return;
  const std::string report = closed == DosError::kNone ? std::string() : s_.files.DeviceReport();
  if (!report.empty() || failed) s_.display.ShowMessage(report.empty() ? std::string(kPrinterNotReady) : report);
}
