#pragma once
// The mouse over the page: the wheel moves the view by its lines (as Down or
// Up as many times, the status row and the marked block following), a click
// on a key hint of the title or status row is that hint's key; a click on the
// text rows does nothing.

#include <optional>

#include "platform/mouse_event.h"
#include "viewer/key_hints.h"
#include "viewer/navigation.h"
#include "viewer/page_display.h"
#include "viewer/viewer_context.h"

class PageMouse {
 public:
  PageMouse(ViewerContext& context, Navigation& navigation) : context_(context), nav_(navigation) {}

  // Carries out a wheel step; for a click on a hint gives the key to
  // dispatch, for anything else nothing.
  std::optional<HintKey> Handle(const MouseEvent& event);

 private:
  String255 RowText(std::uint8_t row);  // the row's characters as shown

  ViewerContext& context_;
  Navigation& nav_;
};
