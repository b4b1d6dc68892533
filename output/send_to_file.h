#pragma once
// The T command: the chosen range as plain text into a file the reader
// names, created, overwritten or appended to.

#include "output/output_services.h"
#include "output/range_choice.h"

inline constexpr std::string_view kFileNamePrompt = "Filename to send to: ";
inline constexpr std::string_view kFileExistsQuestion = " File already exists, <A>ppend or <O>verwrite ? (or Esc) ";
inline constexpr std::string_view kCannotCreate = "Cannot create ";
inline constexpr std::string_view kFileWriteError = "File write error";
inline constexpr std::string_view kSendingBanner = " . . . sending text to ";

class SendToFileCommand {
 public:
  SendToFileCommand(OutputServices& services, RangeChoice& range) : s_(services), range_(range) {}

  void SendToFile();

 private:
  enum class FileAnswer : std::uint8_t { kCancel, kAppend, kOverwrite };
  FileAnswer AskExists();                   // the question for an existing file
  bool FileExists(std::string_view name);   // anything there that is not plainly missing
  void Fail(std::string_view message);      // the message, then the status lines

  OutputServices& s_;
  RangeChoice& range_;
};
