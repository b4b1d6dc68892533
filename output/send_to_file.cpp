#include "output/send_to_file.h"

#include <cstdint>
#include <string>

#include "output/file_buffer.h"
#include "output/file_text.h"
#include "platform/ascii_case.h"
#include "viewer/bottom_prompt.h"

namespace {

constexpr std::uint8_t kEsc = 27;

}  // namespace

bool SendToFileCommand::FileExists(std::string_view name) {
  DosFiles& files = services_.files;
  const DosResult<DosHandle> opened = files.Open(name, DosAccess::kRead);
  if (opened.ok()) {
    files.Close(opened.value);
    return true;
  }
  if (opened.error == DosError::kFileNotFound || opened.error == DosError::kPathNotFound) return false;
  // A file that is there but cannot be read must not be overwritten unasked;
  // a name that cannot even be looked at (its directory is closed to the
  // reader) is no file there, and its create fails in words.
  return files.GetAttributes(name).ok();
}

SendToFileCommand::FileAnswer SendToFileCommand::AskExists() {
  services_.display.DrawStatusLines();
  const LetterAnswer answer =
      AskLetter(services_.c, services_.display,
                {.text = kFileExistsQuestion, .defaultLetter = services_.state.appendDefault, .answers = "\r\x1B" "AO",
                 .attr = services_.c.run.colours.message});
  if (answer.cancelled) return FileAnswer::kCancel;
  services_.state.appendDefault = answer.letter;
  return services_.state.appendDefault == 'A' ? FileAnswer::kAppend : FileAnswer::kOverwrite;
}

void SendToFileCommand::Fail(std::string_view message) {
  services_.display.ShowMessage(message);
  services_.display.DrawStatusLines();
}

void SendToFileCommand::CancelPartWay(const Target& target, FileBuffer& buffer) {
  DosFiles& files = services_.files;
  buffer.Discard();
  if (target.answer == FileAnswer::kAppend) {
    // Back to the old length: a write of no bytes cuts the file there.
    files.Seek(target.handle, static_cast<std::int32_t>(target.oldLength), DosSeekFrom::kStart);
    files.Write(target.handle, {});
    files.Close(target.handle);
  } else if (!target.existed) {
    files.Close(target.handle);
    files.Delete(target.undoPath);
  } else {
    // An overwritten name is deleted only when it is a plain file: a device
    // or a pipe that was written through stays, and nothing more is written
    // into it to find that out.
    files.Close(target.handle);
    if (target.plain) files.Delete(target.undoPath);
  }
  services_.display.DrawStatusLines();
  services_.display.DrawPage();
}

bool SendToFileCommand::EscWaiting() {
  if (!services_.c.keyboard.KeyWaiting()) return false;
  return services_.c.keyboard.NextKey() == kEsc && !services_.c.keyboard.KeyIsExtended();
}

void SendToFileCommand::SendToFile() {
  if (!range_.ChooseOutputRange()) return;
  const LineAnswer name = AskLine(services_.c, services_.display, kFileNamePrompt, services_.state.sendFileName.view());
  services_.state.sendFileName = name.text.view();
  if (name.cancelled) {
    services_.display.DrawStatusLines();
    return;
  }
  Target target;
  target.path = name.text.str();
  if (target.path.empty()) return Fail(kCannotCreate);
  target.existed = FileExists(target.path);
  if (target.existed) {
    target.answer = AskExists();
    if (target.answer == FileAnswer::kCancel) return;
  }
  DosFiles& files = services_.files;
  const std::string cannotCreate = std::string(kCannotCreate) + target.path;
  const DosResult<DosHandle> opened =
      target.answer == FileAnswer::kAppend ? files.OpenForAppend(target.path) : files.Create(target.path, 0);
  if (!opened.ok()) return Fail(cannotCreate);
  target.handle = opened.value;
  if (target.answer == FileAnswer::kAppend) {
    // Where the old content ends, to cut back to on Esc; a file too long to
    // be cut back safely is not appended to.
    const DosResult<std::uint32_t> end = files.Seek(target.handle, 0, DosSeekFrom::kEnd);
    if (!end.ok() || end.value > static_cast<std::uint32_t>(INT32_MAX)) {
      files.Close(target.handle);
      return Fail(cannotCreate);
    }
    target.oldLength = end.value;
  }
  // A signal that ends the viewer part way undoes what Esc would: the file
  // is cut back, or deleted. A device or a FIFO written through is left.
  const DosResult<std::uint16_t> info = files.DeviceInfo(target.handle);
  target.plain = info.ok() && (info.value & DosFiles::kIsDevice) == 0;
  // Through a symbolic link, what is taken back is taken from the file the
  // link leads to; the link itself stays.
  const DosResult<std::string> trueName = files.TrueName(target.path);
  target.undoPath = trueName.ok() ? trueName.value : target.path;
  Process& process = services_.c.machine.process;
  if (target.plain && target.answer == FileAnswer::kAppend) {
    process.SetSignalEndRemoval(target.undoPath, target.oldLength);
  } else if (target.plain) {
    process.SetSignalEndRemoval(target.undoPath);
  }
  SendLines(target);
  if (target.plain) process.SetSignalEndRemoval({});
}

void SendToFileCommand::SendLines(Target& target) {
  DosFiles& files = services_.files;
  // A destination that takes nothing for a while (a FIFO whose reader is
  // slow) is waited for with the keyboard in view: Esc gives up.
  FileBuffer buffer(files, target.handle, [this] { return !EscWaiting(); });
  ViewerState& run = services_.c.run;
  services_.c.output.PutCells(1, run.screenRows, run.colours.message,
                       std::string(kSendingBanner) + UpperCasedText(target.path) + " ");
  const auto failWrite = [&] {
    files.Close(target.handle);
    Fail(kFileWriteError);
  };
  buffer.Put(kFileLineEnd);
  buffer.Put(kFileLineEnd);
  if (buffer.cancelled()) return CancelPartWay(target, buffer);
  if (buffer.failed()) return failWrite();

  const FileTextRules rules{run.header.leftMargin, run.header.hiddenChar};
  const OutputRange range = services_.state.range;
  std::string bytes;
  for (int n = range.first; n <= range.last; ++n) {
    const String255 text = services_.c.decoder.LineText(static_cast<std::uint16_t>(n), EmphasisCodes::kKept);
    bytes.clear();
    if (!AppendFileLine(text.view(), run.decoder.lineIsRun, rules, bytes)) continue;
    buffer.Put(bytes);
    if (buffer.cancelled() || EscWaiting()) return CancelPartWay(target, buffer);
    if (buffer.failed()) return failWrite();
  }
  // What is still buffered must reach the file before success is shown.
  if (!buffer.Flush() && buffer.cancelled()) return CancelPartWay(target, buffer);
  if (buffer.failed()) return failWrite();
  files.Close(target.handle);
  services_.display.DrawStatusLines();
}
