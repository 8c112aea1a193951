#pragma once
// Scroll news from a list: every change of its normalized position, and the three moments of a
// finger drag. Positions as in Position.h.

namespace scroller {

class IOnScrollChangeListener {
 public:
  virtual ~IOnScrollChangeListener() = default;
  virtual void OnScrollChange(float x, float y) = 0;
  virtual void OnScrollDragBegin(float x, float y) = 0;
  virtual void OnScrollDrag(float x, float y) = 0;
  virtual void OnScrollDragEnd(float x, float y) = 0;
};

}  // namespace scroller
