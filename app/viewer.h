#pragma once
// One run of the viewer over a machine and a document: builds every
// subsystem's services over one RunState and runs the program's start
// sequence and key loop. This is the wiring: it sits above the features.

#include <memory>

#include "docstore/document_header.h"
#include "menus/menu_commands.h"
#include "output/output_commands.h"
#include "platform/machine.h"
#include "programs/launcher.h"
#include "programs/program_list.h"
#include "programs/swap_region.h"
#include "programs/swapper.h"
#include "search/text_search.h"
#include "app/main_loop.h"
#include "app/run_state.h"
#include "viewer/navigation.h"
#include "viewer/page_display.h"
#include "viewer/startup.h"
#include "viewer/viewer_context.h"

class Viewer {
 public:
  // The document must stay valid as long as the viewer; its header is copied.
  // The machine's heap lives in the run's state from here on.
  Viewer(Machine& machine, const DocumentImage& document);
  // The run's record in the given region (tests give one that can fail); it
  // must hold sizeof(RunState) bytes.
  Viewer(Machine& machine, const DocumentImage& document, std::unique_ptr<SwapRegion> region);
  ~Viewer();
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // Start-up, the key loop, the hand-back of the screen; 0 after plain Q.
  // A confirmed quit ends the process through Process::Exit.
  int Run();

  // The parts, for the steps a caller (or a test) takes one at a time.
  void StartServices();  // screen output, window stack, keyboard, swapper, in that order; LPT1 opened
  void Start();          // start-up up to the first screen: the menu or the first page
  RunState& state() { return *run_; }  // the whole run's record
  ViewerState& run() { return run_->viewer; }
  ViewerContext& context() { return context_; }
  PageDisplay& display() { return display_; }
  Startup& startup() { return startup_; }
  Navigation& navigation() { return navigation_; }
  TextSearch& search() { return search_; }
  MenuCommands& menus() { return menus_; }
  MainLoop& mainLoop() { return mainLoop_; }
  ProgramList& programList() { return programList_; }
  Swapper& swapper() { return swapper_; }
  SwapRegion& region() { return *region_; }
  OutputCommands& output() { return outputCommands_; }

 private:
  std::unique_ptr<SwapRegion> region_;  // holds the run's record, which the swapper copies out and back
  RunState* run_;                       // in region_
  DocumentImage document_;
  ScreenOutput output_;
  WindowStack windows_;
  Keyboard keyboard_;
  LineDecoder decoder_;
  ViewerContext context_;
  PageDisplay display_;
  Startup startup_;
  Navigation navigation_;
  TextSearch search_;
  MenuCommands menus_;
  Swapper swapper_;      // the resident core: outside the region
  SwapHooks swapHooks_;  // the swapper's entry points, stored at start
  Launcher launcher_;
  ProgramList programList_;
  OutputCommands outputCommands_;
  MainLoop mainLoop_;
};

int RunViewer(Machine& machine, const DocumentImage& document);
