#pragma once
// Shows the PC's display on the terminal: takes a frame of video memory and
// the scrolls since the last one and sends the difference, now or at most 60
// times a second; after a resize or a resume it repaints everything.

#include <chrono>
#include <functional>
#include <string>

#include "platform/terminal/frame_writer.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_session.h"
#include "platform/visible_screen.h"

inline constexpr std::chrono::microseconds kFrameInterval{16667};  // 1/60 s
inline constexpr std::size_t kMaxScrollsPerFrame = 64;
inline constexpr std::uint32_t kMaxBellsPerFrame = 3;  // a burst of BELs rings a few times, not for seconds

struct PresenterState {
  TerminalPicture picture;                                 // what the terminal shows
  TerminalFrame frame;                                     // the frame being sent
  FrameLooks wants;                                        // its looks, room the writer fills
  std::array<ScrollEvent, kMaxScrollsPerFrame> scrolls{};  // the PC's scrolls since the last frame
  std::string recoding;                                    // the writer's bytes of one frame, before recoding
  std::string out;                                         // bytes of one frame, sent in one write
  std::chrono::steady_clock::time_point lastFrame{};       // when the last frame went out
  bool tooSmall = false;                                   // the terminal shows the too-small notice
  std::optional<TerminalSize> size;                        // the terminal's, as last measured
  bool sizeMeasured = false;                               // size is measured (else at the next use)
  RowSet programScreenRows = 0;                            // PC rows drawn over a program's output
  TerminalFrame shifted;                                   // a frame placed at the main screen's bottom
};

class TerminalPresenter {
 public:
  TerminalPresenter(TerminalSession& session, const WriterOptions& options);
  TerminalPresenter(TerminalSession& session, const TerminalOutput& output);

  void Attach(VisibleScreen& screen) { screen_ = &screen; }
  // Called with the terminal's rows after a resize to 80x25 or more, so that
  // the PC's display can take the rows that fit.
  void FitRowsWith(std::function<void(unsigned terminalRows)> fit) { fitRows_ = std::move(fit); }
  // The terminal is smaller than 80x25 now: it shows the notice, and keys wait.
  bool TooSmall();
  // Sends the frame now.
  void Present();
  // Sends it when the last one is 1/60 s old or more.
  void PresentIfDue();
  // Acts on resize and resume: the next frame repaints all.
  void HandleSignals();
  // The terminal showed something else meanwhile: the next frame repaints
  // everything at the terminal's size of that moment.
  void ForgetPicture();
  // The terminal is lent to a program: its main screen shows what the PC's
  // screen holds now, the cursor where the PC has it.
  void ShowOnMainScreen();
  // Taken back after the program: the size measured again (the PC's rows
  // follow it). While the session is on the main screen, frames draw the
  // rows the PC writes over the program's output, the PC's last row on the
  // terminal's last; once every row is drawn again, the viewer's own screen
  // comes back, repainted.
  void TakeBackFromProgram();
  // The text left on the PC's screen (rows up to the last non-blank one), for
  // the reader's own screen after the terminal is given back.
  std::string LeftoverText();

 private:
  // The terminal's size, measured again now; the PC's rows follow it.
  void MeasureAndFit();
  const std::optional<TerminalSize>& Size();
  // A frame over a program's output on the main screen; false when the PC
  // has drawn every row again and the viewer's own screen is to come back.
  bool PresentOverProgram(RowSet written);

  TerminalSession& session_;
  TerminalOutput output_;        // how frames go out
  GlyphEncoding plainGlyphs_;    // the leftover text's glyphs, without the alternate character set
  VisibleScreen* screen_ = nullptr;
  std::function<void(unsigned)> fitRows_;  // the PC's rows follow the terminal's
  PresenterState state_;
};
