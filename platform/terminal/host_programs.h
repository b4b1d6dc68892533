#pragma once
// Load and execute on the host: the program file (a DOS name, mapped to the
// host as the files are) is run directly (no shell), its arguments the words
// of the command tail, argv[0] its host path, in the viewer's environment, with the terminal handed over. The
// program gets the terminal's foreground, default signal actions and an
// empty signal mask; the viewer waits for it to end. A program stopped at
// its keyboard (Ctrl-Z) stops the viewer too, and both go on when the shell
// continues the viewer.
//
// The parameters are code page 437 text; the program gets them in the
// terminal's character set (the locale's), as the screen is shown in it.
//
// Host errors as DOS codes: no such file 2; a missing or non-directory part
// of the path, a drive other than C: 3; no execute permission, a directory 5; no memory or process
// left 8; not a program the host can load (ENOEXEC, a missing interpreter) 11.

#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminal_handover.h"

class HostPrograms : public DosPrograms {
 public:
  // environment: "NAME=value" entries, copied now (the viewer's own, as at
  // start); charset: the terminal's, which the parameters are given in.
  HostPrograms(TerminalHandover& handover, char* const* environment, TerminalCharset charset);

  DosError Execute(std::string_view programPath, std::string_view commandTail) override;
  // In the terminal's character set, as the host's file names are.
  std::string ProgramName(std::string_view name) override { return Cp437TextIn(charset_, name); }

 private:
  TerminalHandover& handover_;
  std::vector<std::string> environment_;  // passed to every program
  TerminalCharset charset_;               // what the parameters are recoded to
};

// The DOS code for the errno of a failed exec of path.
DosError DosErrorOfExec(int error, const std::string& path);
