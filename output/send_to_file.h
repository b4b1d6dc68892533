#pragma once
// The T command: the chosen range as plain text into a file the reader
// names, created, overwritten or appended to.

#include <cstdint>
#include <string>

#include "output/file_buffer.h"
#include "output/output_services.h"
#include "output/range_choice.h"

inline constexpr std::string_view kFileNamePrompt = "Filename to send to: ";
inline constexpr std::string_view kFileExistsQuestion = " File already exists, <A>ppend or <O>verwrite ? (or Esc) ";
inline constexpr std::string_view kCannotCreate = "Cannot create ";
inline constexpr std::string_view kFileWriteError = "File write error";
inline constexpr std::string_view kSendingBanner = " . . . sending text to ";

class SendToFileCommand {
 public:
  SendToFileCommand(OutputServices& services, RangeChoice& range) : services_(services), range_(range) {}

  void SendToFile();

 private:
  enum class FileAnswer : std::uint8_t { kCancel, kAppend, kOverwrite };
  // The file being written and what undoes the command on Esc.
  struct Target {
    std::string path;                           // the name as typed
    std::string undoPath;                       // the file itself, a link followed: what Esc takes back
    bool existed = false;                       // something had that name before
    FileAnswer answer = FileAnswer::kOverwrite; // append, or create and truncate
    DosHandle handle = 0;                       // the open file
    std::uint32_t oldLength = 0;                // its length before an append
    bool plain = false;                         // a file on a disk, not a device or a FIFO
  };
  void SendLines(Target& target);               // the lines into the open file, and its close
  void CancelPartWay(const Target& target, FileBuffer& buffer);  // Esc while lines go out
  bool EscWaiting();                        // a waiting key read; true for a plain Esc
  FileAnswer AskExists();                   // the question for an existing file
  bool FileExists(std::string_view name);   // anything there that is not plainly missing
  void Fail(std::string_view message);      // the message, then the status lines

  OutputServices& services_;
  RangeChoice& range_;
};
