#pragma once
// The X command: the program lines on the page, the choice among them, and
// the run of the chosen line's program with the screen given back and taken
// again afterwards.

#include <cstdint>
#include <string_view>

#include "programs/launcher.h"
#include "programs/program_state.h"
#include "viewer/page_display.h"
#include "viewer/startup.h"
#include "viewer/viewer_context.h"

inline constexpr std::string_view kProgramListPrompt =
    " Select program to execute with arrow keys, Press Enter or X to execute, or Esc ";
inline constexpr std::string_view kExecutingText = "Executing ";
inline constexpr std::string_view kReturnPauseText = "Press any key to return to text viewer";
inline constexpr std::string_view kPressAnyKeyText = "Press any key.";

// Which way the highlight steps through the page's lines: up to the line
// before (from the top to the last), down to the line after (from the last
// to the top).
enum class ListDirection { kUp, kDown };

class ProgramList {
 public:
  ProgramList(ViewerContext& context, PageDisplay& display, Startup& startup, ProgramState& state, Launcher& launcher)
      : context_(context), display_(display), startup_(startup), state_(state), launcher_(launcher) {}

  void ProgramListCommand();
  bool IsProgramLine(std::uint16_t line);
  void StepProgramLine(std::uint16_t& line, ListDirection direction);
  void MoveProgramHighlight(std::uint16_t& line, ListDirection direction);
  void HighlightProgramLine(std::uint16_t line);  // shows line on the page in the highlight
  // text: the whole line text of a program line; holds the program name afterwards.
  void RunTaggedProgram(String255& text);

 private:
  std::uint16_t LastPageLine() const;
  // The program line on the page row a click is on; 0 for anything else.
  std::uint16_t ProgramLineAt(const MouseEvent& event);
  void ShowFailure(std::string_view name);
  void BackToManyRows(std::uint8_t rows);

  ViewerContext& context_;
  PageDisplay& display_;
  Startup& startup_;
  ProgramState& state_;
  Launcher& launcher_;
};
