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
  CommandHost(OutputServices& s, PrintCommand& command) : services_(s), command_(command) {}

  void Send(std::string_view bytes) override {
    auto rest = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    while (!rest.empty() && !Stopped()) {
      const DosResult<std::uint32_t> wrote = services_.files.Write(services_.state.printerHandle, rest);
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
    command_.AskYesNo("Continue with next page", services_.state.continueAnswer);
    if (services_.state.continueAnswer) command_.ShowBanner();
    return services_.state.continueAnswer;
  }
  String255 Line(std::uint16_t n, bool& isRunLine) override {
    String255 text = services_.c.decoder.LineText(n, EmphasisCodes::kKept);
    isRunLine = services_.c.run.decoder.lineIsRun;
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
  OutputServices& services_;
  PrintCommand& command_;
  bool cancelled_ = false;  // Esc was pressed during the run
  bool failed_ = false;     // a write failed: nothing more goes to this job
};

}  // namespace

// The mask leaves out the bits that do not matter: 0xD0 & 0xB8 is 0x90, ready, while 0xB0, with
// the paper-out bit set, stays 0xB0 and is not.
bool StatusMeansReady(std::uint8_t status) { return (status & kReadyMask) == kReadyStatus; }

std::optional<std::int16_t> ReadPageLength(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars takes neither leading blanks nor a plus sign, so both are removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int16_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "66x" stops early and "40000" overflows 16 bits, so both give
  // nothing. A number such as -5 is returned, and PrintRange refuses it by its range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void PrintCommand::OpenPrinter() {
  const DosResult<DosHandle> opened = services_.files.Open(kPrinterName, DosAccess::kWrite);
  services_.state.printerOpen = opened.ok();
  services_.state.printerHandle = opened.ok() ? opened.value : 0;
}

bool PrintCommand::PrinterReady() {
  // Without an open LPT1 nothing could reach the printer, whatever its status.
  if (!services_.state.printerOpen) return false;
  const std::optional<std::uint8_t> status = services_.printerBios.Status(0);
  return status.has_value() && StatusMeansReady(*status);
}

bool PrintCommand::EscWaiting() {
  if (!services_.c.keyboard.KeyWaiting()) return false;
  return services_.c.keyboard.NextKey() == kPromptEsc;
}

void PrintCommand::AskYesNo(std::string_view question, bool& answer) {
  const std::string text = " " + std::string(question) + " ? (Y/N) ";
  const LetterAnswer given = AskLetter(
      services_.c, services_.display,
      {.text = text, .defaultLetter = answer ? 'Y' : 'N', .answers = "\rNY", .attr = services_.c.run.colours.message});
  answer = given.letter == 'Y';
}

void PrintCommand::ShowBanner() {
  services_.c.output.PutCells(1, services_.c.run.screenRows, ComposeAttr(14, 1), kPrintingBanner);
}

void PrintCommand::ShowStopping() {
  services_.c.output.PutCells(1, services_.c.run.screenRows, ComposeAttr(14, 1), kStoppingBanner);
  services_.c.machine.console.Delay(0);  // shown now, before the job is ended
}

void PrintCommand::PrintRange() {
  if (!PrinterReady()) {
    services_.c.machine.console.Write(kBell);
    const std::string reason = services_.state.printerOpen ? services_.printerBios.StatusReason(0) : "";
    services_.display.ShowMessage(reason.empty() ? std::string(kPrinterNotReady)
                                          : std::string(kPrinterNotReady) + ": " + reason);
    services_.display.DrawStatusLines();
    return;
  }
  // The ready test may have started the job (a network printer's
  // connection): every way out of the command ends it.
  const bool failed = PrintAfterReadyTest();
  EndJob(failed);
}

bool PrintCommand::PrintAfterReadyTest() {
  ViewerState& run = services_.c.run;
  OutputState& state = services_.state;
  bool pause = false;

  const LetterAnswer family = AskLetter(
      services_.c, services_.display,
      {.text = kFamilyQuestion, .defaultLetter = 'E', .answers = "\r\x1B" "EH", .attr = run.colours.message});
  if (family.cancelled) return false;
  state.family = family.letter == 'H' ? PrinterFamily::kHpLaser : PrinterFamily::kEpson;
  state.pageLength = kDefaultPageLength;

  bool again = true;
  while (again) {
    if (!range_.ChooseOutputRange()) return false;
    const LineAnswer length = AskLine(services_.c, services_.display, kPageLengthPrompt, std::to_string(state.pageLength));
    if (length.cancelled) return false;
    const std::optional<std::int16_t> typed = ReadPageLength(length.text.view());
    state.pageLength = typed.value_or(kDefaultPageLength);
    again = !typed || state.pageLength < kShortestPage || state.pageLength > kLongestPage;
  }
  state.sequences = SequencesFor(state.family, state.pageLength);

  services_.display.DrawStatusLines();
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
  CommandHost host(services_, *this);
  PrintRun(host, settings).Run(state.range.first, state.range.last, state.pageNumber);
  // A stopped print is dropped at once, whatever the destination still holds.
  if (host.cancelled()) services_.printerBios.Initialize(0);
  return host.failed();
}

void PrintCommand::EndJob(bool failed) {
  // Closing a duplicate flushes LPT1 and ends the job while the handle stays
  // open. A destination slow to end it (a command still at work) is waited
  // for with the keyboard in view: Esc drops the job.
  const DosResult<DosHandle> duplicate = services_.files.Duplicate(services_.state.printerHandle);
  DosError closed = duplicate.ok() ? DosError::kNotReady : duplicate.error;
  while (duplicate.ok() && (closed = services_.files.Close(duplicate.value)) == DosError::kNotReady) {
    if (EscWaiting()) {
      ShowStopping();
      services_.printerBios.Initialize(0);
    }
  }
  services_.display.DrawStatusLines();
  if (closed == DosError::kNone && !failed) return;
  const std::string report = closed == DosError::kNone ? std::string() : services_.files.DeviceReport();
  if (!report.empty() || failed) services_.display.ShowMessage(report.empty() ? std::string(kPrinterNotReady) : report);
}
