#pragma once
// Everything one run of the viewer keeps, held together in one plain record so
// that it can be copied out and back as a single block (no pointers inside).
// Each subsystem owns its own part; the heap is in it too.

#include <type_traits>

#include "menus/menu_state.h"
#include "output/output_state.h"
#include "platform/heap.h"
#include "programs/program_state.h"
#include "search/search_state.h"
#include "viewer/viewer_state.h"

struct RunState {
  ViewerState viewer;     // document header, screen, keyboard, decoder, colours, view
  SearchState search;     // find and repeat
  OutputState output;     // block, send to file, printing
  MenuState menus;        // document menu, help viewer, info box
  ProgramState programs;  // program list, launcher, swapper
  HeapArena heap;         // the heap (saved screen areas) with its block table; last, so a copy can end at its top
};

static_assert(std::is_trivially_copyable_v<RunState>, "the run's state is copied out and back as one block");
