#include "screen/redraw_layers.h"

#include "screen/window_stack.h"

void RedrawLayers::Push(std::function<void()> redraw, std::function<void()> placeCursor) {
  layers_.push_back(RedrawLayer{std::move(redraw), std::move(placeCursor), windows_.depth()});
}

void RedrawLayers::RedrawAll(const std::function<void()>& base) {
  const CursorState cursor = windows_.GetCursorState();
  if (base) base();
  const std::uint8_t depth = windows_.depth();
  // Windows opened before the first layer lie under the page's redraw.
  windows_.SaveUnderAgain(0, layers_.empty() ? depth : layers_.front().windowsBelow);
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    // A layer's own windows save what the layers below it show now. Two
    // windows of one layer are saved from the same screen; each layer here
    // opens at most one.
    const std::uint8_t to = i + 1 < layers_.size() ? layers_[i + 1].windowsBelow : depth;
    windows_.SaveUnderAgain(layers_[i].windowsBelow, to);
    if (layers_[i].redraw) layers_[i].redraw();
  }
  windows_.PlaceCursor(cursor.column, cursor.row);
  windows_.SetCursorShape(cursor.startLine, cursor.endLine);
  for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
    if (layer->placeCursor) {
      layer->placeCursor();
      break;
    }
  }
}

OpenLayer::OpenLayer(RedrawLayers& layers, std::function<void()> redraw, std::function<void()> placeCursor)
    : layers_(layers) {
  layers_.Push(std::move(redraw), std::move(placeCursor));
}
