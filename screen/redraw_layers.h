#pragma once
// What is open over the page, bottom to top, so that a resized screen can be
// drawn again as it was: the page first, then each open layer in order.

#include <cstdint>
#include <functional>
#include <vector>

class WindowStack;

struct RedrawLayer {
  std::function<void()> redraw;       // draws the layer again with its current state
  std::function<void()> placeCursor;  // puts the cursor back where the layer keeps it; empty: where it was
  std::uint8_t windowsBelow = 0;      // saved windows open when the layer opened; later ones are its own
};

class RedrawLayers {
 public:
  explicit RedrawLayers(WindowStack& windows) : windows_(windows) {}

  // The layer's own windows are those opened after this.
  void Push(std::function<void()> redraw, std::function<void()> placeCursor);
  void Pop() {
    if (!layers_.empty()) layers_.pop_back();
  }
  std::size_t size() const { return layers_.size(); }
  // Draws every layer again over what `base` drew; windows saved under a
  // layer save the new screen there first, so that closing one shows it.
  void RedrawAll(const std::function<void()>& base);

 private:
  WindowStack& windows_;
  std::vector<RedrawLayer> layers_;  // bottom first
};

// Holds a layer open for its lifetime: a modal makes one when it starts
// waiting for keys and drops it when it closes.
class OpenLayer {
 public:
  OpenLayer(RedrawLayers& layers, std::function<void()> redraw, std::function<void()> placeCursor = {});
  ~OpenLayer() { layers_.Pop(); }
  OpenLayer(const OpenLayer&) = delete;
  OpenLayer& operator=(const OpenLayer&) = delete;

 private:
  RedrawLayers& layers_;
};
