/*
 * Ends the program, running the exit handlers newest first unless told to stop at once, then shows
 * the last screen and halts.
 */
#include "platform/web/browser/browser_process.h"

#include "platform/web/browser/page_bridge.h"

void BrowserProcess::Exit(int code, std::string_view reason) {
  // A handler that calls Exit itself goes straight to End.
  if (!ending_) {
    ending_ = true;
    std::vector<std::function<void()>> handlers = std::move(handlers_);
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) (*it)();
  }
  End(code, reason);
}

void BrowserProcess::ExitImmediately(int code, std::string_view reason) {
  ending_ = true;
  End(code, reason);
}

void BrowserProcess::End(int code, std::string_view reason) {
  screen_.Present();
  page::ShowEnded(code, std::string(reason));
  page::Halt();
}
