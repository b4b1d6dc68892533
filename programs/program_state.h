#pragma once
// What the program list, the launcher and the swapper keep between commands.
// It lives inside the run's record, so inside the swapped region: the swapper
// reads it only before the swap-out and after the swap-in.

#include <cstdint>

#include "platform/pstring.h"

// The swapper's globals.
struct SwapState {
  bool useEms = true;              // EMS may be used; set again at start-up, nothing turns it off
  std::int32_t swapSize = 0;       // bytes of the swap region, set by PrepareSwap
  bool emsReady = false;           // EMS pages are allocated for the next swap
  bool diskReady = false;          // the swap file is created and open for the next swap
  std::uint16_t emsHandle = 0;     // EMS handle of the allocated pages
  std::uint16_t emsFrame = 0;      // segment of the EMS page frame
  std::uint16_t emsPages = 0;      // pages allocated under emsHandle
  std::uint16_t swapFileHandle = 0;  // DOS handle of the open swap file
  // The swap file's full name. Host paths are longer than DOS's 80
  // characters; a name that does not fit is not used (a cut one names another file).
  String255 swapFilePath;
};

struct ProgramState {
  bool noPause = false;           // option P of the last parsed tag: no pause after a successful run
  bool noSwap = false;            // option S of the last parsed tag: run with the viewer left in memory
  std::uint16_t launchResult = 0;  // 0 ran, 2 not found, 1 swap-out failed, else the DOS error code
  char swapFileDigit = '1';       // digit of the swap file name; counts up to '9', kept between launches
  SwapState swap;                 // the swapper's globals
};
