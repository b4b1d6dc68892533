#pragma once
// One run of the viewer over a machine and a document: builds every
// subsystem's services over one RunState and runs the program's start
// sequence and key loop. This is the wiring: it sits above the features.

#include <memory>

#include "docstore/document_header.h"
#include "output/output_commands.h"
#include "platform/machine.h"
#include "viewer/app/main_loop.h"
#include "viewer/app/run_state.h"
#include "viewer/navigation.h"
#include "viewer/page_display.h"
#include "viewer/startup.h"
#include "viewer/viewer_context.h"

class Viewer {
 public:
  // The document must stay valid as long as the viewer; its header is copied.
  // The machine's heap lives in the run's state from here on.
  Viewer(Machine& machine, const DocumentImage& document);
  ~Viewer();
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // Start-up, the key loop, the hand-back of the screen; 0 after plain Q.
  // A confirmed quit ends the process through Process::Exit.
  int Run();

  // The parts, for the steps a caller (or a test) takes one at a time.
  void StartServices();  // screen output, window stack, keyboard, in that order; LPT1 opened
  void Start();          // start-up up to the first screen: the menu or the first page
  RunState& state() { return *run_; }  // the whole run's record
  ViewerState& run() { return run_->viewer; }
  ViewerContext& context() { return context_; }
  PageDisplay& display() { return display_; }
  Startup& startup() { return startup_; }
  Navigation& navigation() { return navigation_; }
  MainLoop& mainLoop() { return mainLoop_; }
  OutputCommands& output() { return outputCommands_; }

 private:
  std::unique_ptr<RunState> run_;
  DocumentImage document_;
  ScreenOutput output_;
  WindowStack windows_;
  Keyboard keyboard_;
  LineDecoder decoder_;
  ViewerContext context_;
  PageDisplay display_;
  Startup startup_;
  Navigation navigation_;
  OutputCommands outputCommands_;
  MainLoop mainLoop_;
};

int RunViewer(Machine& machine, const DocumentImage& document);
