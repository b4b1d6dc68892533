#include "menus/info_box.h"

#include <algorithm>

#include "menus/popup_colours.h"

namespace {

// The box is fixed, whatever the screen's height: the frame stands in
// columns 9 and 71, with a blank column outside it on each side.
constexpr std::uint8_t kLeft = 8, kTop = 6, kRight = 72, kBottom = 20;
constexpr std::uint8_t kTextLeft = 10, kTextRight = 70, kRowBeforeFirstLine = 7;
constexpr std::uint8_t kSingleFrame = 1;

}  // namespace

void InfoBox::ShowInfo() {
  const DocumentHeader& header = context_.run.header;
  const PopupColourPair colours = PopupColours(context_.output.IsColourDisplay());
  const auto drawLines = [&] {
    const std::size_t count = std::min<std::size_t>(header.infoCount, kMaxInfoLines);
    for (std::size_t i = 1; i <= count; ++i) {
      context_.output.WriteCentred(kTextLeft, kTextRight, static_cast<std::uint8_t>(kRowBeforeFirstLine + i), colours.fg,
                             colours.bg, header.infoLine[i].view());
    }
  };
  {
    // The window is the layer's own: a resize saves the new page under it.
    const OpenLayer layer(context_.keyboard.layers(), [&] {
      context_.output.DrawPanel(kLeft, kTop, kRight, kBottom, colours.fg, colours.bg, kSingleFrame);
      drawLines();
    });
    context_.windows.OpenWindow(kLeft, kTop, kRight, kBottom, colours.fg, colours.bg, kSingleFrame);
    drawLines();
    context_.keyboard.NextKey();
  }
  context_.windows.CloseWindow();
}
