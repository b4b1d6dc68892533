#pragma once
// The terminal is given back on every way out, also from signal handlers:
// termination signals (TERM, HUP, INT, QUIT) and crashes (SEGV, BUS, FPE,
// ILL, ABRT) give it back and end the process by the signal's own default
// action; TSTP gives it back and stops, CONT takes it again when the program
// is in the foreground; WINCH and CONT only wake the waiting loop, which repaints.
//
// What a handler needs is prepared in one record beforehand: it only calls
// write, tcsetattr, tcgetpgrp, getpgrp, sigaction, sigprocmask and raise.

#include <sys/types.h>
#include <termios.h>

#include <csignal>
#include <cstddef>
#include <string>

inline constexpr std::size_t kTerminalSignalCount = 12;
inline constexpr std::size_t kEndingNoteBytes = 112;
inline constexpr std::size_t kRemovalPathBytes = 4096;

struct TerminalRestore {
  int fd = -1;                              // the terminal whose settings are changed (input side)
  int outFd = -1;                           // where the screen bytes go
  termios saved{};                          // its settings before the program took it
  termios raw{};                            // its settings while the program has it
  int inFlags = -1;                         // the file status flags of the input side before (O_NONBLOCK)
  int outFlags = -1;                        // and of the output side
  char leaveBytes[192] = {};                // give the screen back: attributes, modes, cursor, main screen
  std::size_t leaveLength = 0;
  char enterBytes[64] = {};                 // take the screen: alternate screen, cursor off
  std::size_t enterLength = 0;
  // Take the terminal back after a program without leaving its screen: the
  // modes it may have switched on off again, out of an alternate screen it
  // left on, cursor off.
  char takeBackBytes[160] = {};
  std::size_t takeBackLength = 0;
  volatile std::sig_atomic_t onMainScreen = 0;  // taken back on the main screen the program wrote on
  // The program running with the terminal lent (its own process group when
  // ownGroup), ended with the viewer when a signal ends it; 0 for none.
  volatile pid_t program = 0;
  volatile std::sig_atomic_t programOwnGroup = 0;
  int wakeRead = -1;                        // self-pipe: signals wake a loop waiting in poll()
  int wakeWrite = -1;
  volatile std::sig_atomic_t given = 1;     // 1 while the terminal is not the program's
  // Set by the handlers and taken by the loop, both through one atomic
  // operation each, so that a signal between the loop's read and its clear
  // is not lost.
  std::sig_atomic_t resized = 0;            // SIGWINCH came
  std::sig_atomic_t resumed = 0;            // SIGCONT came: the terminal may show anything
  struct sigaction previousActions[kTerminalSignalCount] = {};  // what the handled signals did before
  // Per handled signal, in the handlers' order: the line that says why the
  // process ends, written after the terminal is given back; empty for none.
  char endingNotes[kTerminalSignalCount][kEndingNoteBytes] = {};
  std::size_t endingNoteLengths[kTerminalSignalCount] = {};
  // A file an ending signal deletes (the swap file while one is made, a
  // file being sent to), zero terminated; empty for none. With removalKeep
  // 0 or more it is cut back to that length instead (a file appended to).
  char removalPath[kRemovalPathBytes] = {};
  long long removalKeep = -1;
};

// Makes the self-pipe and installs the handlers for restore; false when the
// pipe cannot be made. Only one record can be installed at a time.
bool InstallTerminalSignals(TerminalRestore& restore);
// Puts the handlers that were there before back and closes the pipe.
void RemoveTerminalSignals(TerminalRestore& restore);

// Whether the program's process group is the terminal's foreground group.
bool InForeground(const TerminalRestore& restore);

// Prepares the lines an ending signal writes ("NAME: why"): a termination
// or hang-up signal and the crashes say why; Ctrl-C and Ctrl-\ (the reader's
// own keys) say nothing.
void SetEndingNotes(TerminalRestore& restore, const std::string& programName);

// Sets the file an ending signal deletes (empty: none); the ending signals
// are blocked meanwhile, so that none finds it half written. A path too long
// for the record is not kept.
void SetRemovalAtSignalEnd(TerminalRestore& restore, const std::string& hostPath, long long keepBytes = -1);

// Both async-signal-safe and idempotent; both touch the terminal only from the
// foreground (in the background, taking it is left to the next continue).
void GiveTerminalBack(TerminalRestore& restore);
void TakeTerminal(TerminalRestore& restore);

// The last way out: the terminal given back, and the keys typed meanwhile
// that the program did not read discarded, so that the shell does not run
// them. Async-signal-safe.
void GiveTerminalBackForGood(TerminalRestore& restore);

// The program now running with the terminal lent (0: none), which a signal
// that ends the viewer ends too, as a shell ends its jobs when the terminal
// goes: SIGHUP, then SIGTERM, then SIGKILL, each after a short grace.
void SetRunningProgram(TerminalRestore& restore, pid_t program, bool ownGroup);

// Which children EndRunningProgram ends: the running program only, or every
// child of the viewer (a print command still running) with it.
enum class ChildrenToEnd { kRunningProgram, kEveryChild };

// Ends the running program, if any (see SetRunningProgram), and with
// kEveryChild every other child of the viewer too. Async-signal-safe.
void EndRunningProgram(TerminalRestore& restore, ChildrenToEnd children);

// For a program the viewer runs: gives the terminal back, ignores
// SIGINT and SIGQUIT and leaves SIGTSTP and SIGCONT to their default actions,
// so that the keyboard's signals are the program's; TakeLentTerminal puts the
// handlers back and takes the terminal again, on the main screen the program
// wrote on (onMainScreen), its modes put back. The lent signals are blocked
// while either changes over, so that none finds it half done.
void LendTerminal(TerminalRestore& restore);
void TakeLentTerminal(TerminalRestore& restore);

// Flags set by the handlers, read and cleared in one step.
bool TakeResized(TerminalRestore& restore);
bool TakeResumed(TerminalRestore& restore);
// Empties the self-pipe after a wake-up.
void DrainWake(TerminalRestore& restore);
