#pragma once
// Shows the PC's display on the terminal: takes a frame of video memory and
// the scrolls since the last one and sends the difference, now or at most 60
// times a second; after a resize or a resume it repaints everything.

#include <chrono>
#include <functional>
#include <string>

#include "platform/terminal/frame_writer.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_session.h"
#include "platform/visible_screen.h"

inline constexpr std::chrono::microseconds kFrameInterval{16667};  // 1/60 s
inline constexpr std::size_t kMaxScrollsPerFrame = 64;
inline constexpr std::uint32_t kMaxBellsPerFrame = 3;  // a burst of BELs rings a few times, not for seconds

struct PresenterState {
  TerminalPicture picture;                                 // what the terminal shows
  TerminalFrame frame;                                     // the frame being sent
  std::array<ScrollEvent, kMaxScrollsPerFrame> scrolls{};  // the PC's scrolls since the last frame
  std::string out;                                         // bytes of one frame, sent in one write
  std::chrono::steady_clock::time_point lastFrame{};       // when the last frame went out
  bool tooSmall = false;                                   // the terminal shows the too-small notice
};

// What the writer may use on the terminal the settings describe.
WriterOptions WriterOptionsOf(const TerminalSettings& settings);

class TerminalPresenter {
 public:
  TerminalPresenter(TerminalSession& session, const WriterOptions& options);

  void Attach(VisibleScreen& screen) { screen_ = &screen; }
  // Called with the terminal's rows after a resize to 80x25 or more, so that
  // the PC's display can take the rows that fit.
  void FitRowsWith(std::function<void(unsigned terminalRows)> fit) { fitRows_ = std::move(fit); }
  // The terminal is smaller than 80x25 now: it shows the notice, and keys wait.
  bool TooSmall() const;
  // Sends the frame now.
  void Present();
  // Sends it when the last one is 1/60 s old or more.
  void PresentIfDue();
  // Acts on resize and resume: the next frame repaints all.
  void HandleSignals();
  // The terminal showed something else meanwhile (a program ran): the next
  // frame repaints everything at the terminal's size of that moment.
  void ForgetPicture();
  // The text left on the PC's screen (rows up to the last non-blank one), for
  // the reader's own screen after the terminal is given back.
  std::string LeftoverText();

 private:
  TerminalSession& session_;
  WriterOptions options_;
  VisibleScreen* screen_ = nullptr;
  std::function<void(unsigned)> fitRows_;  // the PC's rows follow the terminal's
  PresenterState state_;
};
