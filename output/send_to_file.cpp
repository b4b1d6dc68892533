#include "output/send_to_file.h"

#include <string>

#include "output/bottom_question.h"
#include "search/ask_line.h"
#include "output/file_buffer.h"
#include "output/file_text.h"

namespace {

constexpr std::uint8_t kEnter = 13;

}  // namespace

bool SendToFileCommand::FileExists(std::string_view name) {
  DosFiles& files = s_.files;
  const DosResult<DosHandle> opened = files.Open(name, DosAccess::kRead);
  if (opened.ok()) {
    files.Close(opened.value);
    return true;
  }
  // A file that is there but cannot be read must not be overwritten unasked.
  return opened.error != DosError::kFileNotFound && opened.error != DosError::kPathNotFound;
}

SendToFileCommand::FileAnswer SendToFileCommand::AskExists() {
  ViewerState& run = s_.c.run;
  s_.c.windows.CursorOn();
  s_.c.windows.MoveCursor(1, run.screenRows);
  s_.display.DrawStatusLines();
  s_.c.machine.console.SetTextAttr(run.colours.message);
  WriteQuestion(s_, kFileExistsQuestion, s_.state.appendDefault);
  const std::uint8_t key = ReadAnswerKey(s_, "\r\x1B" "AO");
  s_.c.windows.CursorOff();
  s_.display.DrawStatusLines();
  if (key == kPromptEsc) return FileAnswer::kCancel;
  if (key != kEnter) s_.state.appendDefault = static_cast<char>(key);
  return s_.state.appendDefault == 'A' ? FileAnswer::kAppend : FileAnswer::kOverwrite;
}

void SendToFileCommand::Fail(std::string_view message) {
  s_.display.ShowMessage(message);
  s_.display.DrawStatusLines();
}

void SendToFileCommand::SendToFile() {
  range_.ChooseOutputRange();
  if (s_.search.promptExitKey == kPromptEsc) return;
  const String255 name = AskLine(s_.c, s_.display, s_.search, kFileNamePrompt, s_.state.sendFileName.view());
  s_.state.sendFileName = name.view();
  if (s_.search.promptExitKey == kPromptEsc) {
    s_.display.DrawStatusLines();
    return;
  }
  const std::string path = name.str();
  if (path.empty()) return Fail(kCannotCreate);

  FileAnswer answer = FileAnswer::kOverwrite;
  const bool existed = FileExists(path);
  if (existed) {
    answer = AskExists();
    if (answer == FileAnswer::kCancel) return;
  }
  DosFiles& files = s_.files;
  const DosResult<DosHandle> opened =
      answer == FileAnswer::kAppend ? files.OpenForAppend(path) : files.Create(path, 0);
  if (!opened.ok()) return Fail(std::string(kCannotCreate) + path);
  const DosHandle handle = opened.value;
  // Where the old content of an appended file ends, to cut back to on Esc.
  std::uint32_t oldLength = 0;
  if (answer == FileAnswer::kAppend) {
    const DosResult<std::uint32_t> end = files.Seek(handle, 0, DosSeekFrom::kEnd);
    if (!end.ok()) {
      files.Close(handle);
      return Fail(std::string(kCannotCreate) + path);
    }
    oldLength = end.value;
  }

  FileBuffer buffer(files, handle);
  ViewerState& run = s_.c.run;
  s_.c.output.PutCells(1, run.screenRows, run.colours.message,
                       std::string(kSendingBanner) + UpperCased(path).str() + " ");
  const auto failWrite = [&] {
    files.Close(handle);
    Fail(kFileWriteError);
  };
  buffer.Put(kFileLineEnd);
  buffer.Put(kFileLineEnd);
  if (buffer.failed()) return failWrite();

  const FileTextRules rules{run.header.leftMargin, run.header.hiddenChar};
  const OutputRange range = s_.state.range;
  std::string bytes;
  for (int n = range.first; n <= range.last; ++n) {
    const String255 text = s_.c.decoder.LineText(static_cast<std::uint16_t>(n), true);
    bytes.clear();
    if (!AppendFileLine(text.view(), run.decoder.lineIsRun, rules, bytes)) continue;
    buffer.Put(bytes);
    if (s_.c.keyboard.KeyWaiting()) {
      const std::uint8_t key = s_.c.keyboard.NextKey();
      if (key == kPromptEsc && !s_.c.keyboard.KeyIsExtended()) {
        buffer.Discard();
        if (answer == FileAnswer::kAppend) {
          // Back to the old length: a write of no bytes cuts the file there.
          files.Seek(handle, static_cast<std::int32_t>(oldLength), DosSeekFrom::kStart);
          files.Write(handle, {});
          files.Close(handle);
        } else if (answer == FileAnswer::kOverwrite && !existed) {
          files.Close(handle);
          files.Delete(path);
        } else {
          // An overwritten name is deleted only when it is a plain file: one
          // whose file pointer stands after every byte written. A device or
          // a pipe that was written through stays.
          buffer.Put(kFileLineEnd);
          buffer.Flush();
          const DosResult<std::uint32_t> at = files.Seek(handle, 0, DosSeekFrom::kCurrent);
          files.Close(handle);
          if (at.ok() && at.value == buffer.written()) files.Delete(path);
        }
        s_.display.DrawStatusLines();
        s_.display.DrawPage();
        return;
      }
    }
    if (buffer.failed()) return failWrite();
  }
  // What is still buffered must reach the file before success is shown.
  if (!buffer.Flush()) return failWrite();
  files.Close(handle);
  s_.display.DrawStatusLines();
}
