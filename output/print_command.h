#pragma once
// The P command: the printer family, the range, the page length, the pause
// and line-drawing questions, then the run to LPT1.

#include <cstdint>
#include <optional>
#include <string_view>

#include "output/output_services.h"
#include "output/range_choice.h"

inline constexpr std::string_view kPrinterName = "LPT1";
inline constexpr std::string_view kPrinterNotReady = "Printer not ready";
inline constexpr std::string_view kFamilyQuestion =
    " <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? ";
inline constexpr std::string_view kPageLengthPrompt = "Printing page length: ";
inline constexpr std::string_view kPrintingBanner = "  PRINTING (press Esc to cancel)  ";
inline constexpr std::string_view kStoppingBanner = "  PRINT CANCELLED: stopping the printer   ";
inline constexpr std::uint8_t kReadyMask = 0xB8, kReadyStatus = 0x90;

// The ready test on a printer status byte: not busy, selected, paper, no error.
bool StatusMeansReady(std::uint8_t status);
// The page length typed, when it is a decimal whole number that fits.
std::optional<std::int16_t> ReadPageLength(std::string_view text);

class PrintCommand {
 public:
  PrintCommand(OutputServices& services, RangeChoice& range) : services_(services), range_(range) {}

  void OpenPrinter();   // LPT1, once at start, before the viewer starts
  bool PrinterReady();
  void AskYesNo(std::string_view question, bool& answer);
  void PrintRange();
  void ShowBanner();    // the PRINTING banner on the bottom row
  void ShowStopping();  // the banner that says Esc was taken, shown at once
  bool EscWaiting();    // a waiting key read; true for Esc (the extended flag not looked at)

 private:
  bool PrintAfterReadyTest();  // the questions and the run; true when a write failed
  // LPT1 flushed: the job ends; a failure the printer reports is shown.
  void EndJob(bool failed);
  OutputServices& services_;
  RangeChoice& range_;
};
