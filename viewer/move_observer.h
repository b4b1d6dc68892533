#pragma once
// Told after every movement that changes topLine, so that a feature above the
// viewer (the marked block) follows the page without the viewer knowing it.

class MoveObserver {
 public:
  virtual ~MoveObserver() = default;
  virtual void AfterMove() = 0;  // topLine has changed; called before the page is drawn
};
