#pragma once
// The two normalized scroll positions of a scrolling area: x 0 shows the left end and 1 the
// right end; y 1 shows the top and 0 the bottom. Past an end while pulled or bouncing they leave
// 0..1 for a moment.

namespace scroller {

struct Position {
  float x = 0;
  float y = 0;
  bool operator==(const Position&) const = default;
};

}  // namespace scroller
