/*
 * Assembles one viewer run and drives it from service start to screen restore. All parts share a
 * single heap-held run state through the context, so that record has to outlive them.
 */
#include "viewer/viewer.h"

namespace {

std::unique_ptr<RunState> FreshRunState(const DocumentImage& document) {
  auto run = std::make_unique<RunState>();
  // The header is copied because start-up trims and pads its menu entries; without one the
  // defaults stay.
  if (document.header != nullptr) run->header = *document.header;
  return run;
}

}  // namespace

Viewer::Viewer(Machine& machine, const DocumentImage& document)
    : run_(FreshRunState(document)),
      document_(document),
      output_(machine, run_->screen),
      windows_(machine, output_, run_->windows),
      keyboard_(machine, output_, windows_, run_->keyboard),
      decoder_(run_->header, document_, run_->decoder, run_->colours.text),
      context_{machine, *run_, output_, windows_, keyboard_, decoder_},
      display_(context_),
      startup_(context_, display_),
      navigation_(context_, display_, startup_),
      mainLoop_(context_, display_, startup_, navigation_) {}

void Viewer::StartServices() {
  // Output comes first, since windows and keyboard are built on it.
  output_.InitScreenOutput();
  windows_.InitWindows();
  keyboard_.InitKeyboardUnit();
}

int Viewer::Run() {
  StartServices();
  startup_.StartViewer();
  mainLoop_.Run();
  startup_.RestoreScreen();
  return 0;
}

int RunViewer(Machine& machine, const DocumentImage& document) {
  Viewer viewer(machine, document);
  return viewer.Run();
}
