#pragma once
// The info box (I): the document's information lines centred in a framed
// box over the page, until a key; the page comes back as it was.

#include "viewer/viewer_context.h"

class InfoBox {
 public:
  explicit InfoBox(ViewerContext& context) : context_(context) {}

  void ShowInfo();

 private:
  ViewerContext& context_;
};
