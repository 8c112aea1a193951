#pragma once
// The two kinds of drawing components. A Renderer lives in the world and draws through each
// camera whose culling mask holds its layer; an OverlayRenderer (a UI canvas, a title card) draws
// in screen pixels on top of every camera. Both draw in increasing sortingOrder, ties in the
// order they were added, and only while active and enabled. Render runs on the main thread after
// LateUpdate, only on frames that are drawn. The engine finds them when they are added to an
// object; nothing needs registering.
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/render/DrawList.h"

namespace engine {

class Camera;

class Renderer : public Behaviour {
 public:
  int sortingOrder = 0;
  virtual void Render(DrawList& list, const Camera& camera) = 0;
};

class OverlayRenderer : public Behaviour {
 public:
  int sortingOrder = 0;
  virtual void Render(DrawList& list) = 0;
};

}  // namespace engine
