#pragma once
// An orthographic camera that looks straight down (−y) on the play field: world x runs to the
// right of the screen and world z up it. `orthographicSize` is half the visible height in world
// units; the width follows the screen's aspect. Screen points are pixels with the origin at the
// bottom left. A screen point's "z" (ScreenToWorldPoint's input, WorldToScreenPoint's output) is
// the distance below the camera along its view.
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::Hex(0x101018, 1);
  float depth = 0;         // cameras draw in increasing depth
  int cullingMask = ~0;    // layers this camera draws
  bool clearsBackground = true;

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Ray ScreenPointToRay(Vector2 screen) const;
  // World units per screen pixel.
  float WorldPerPixel() const;

  // The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
  static Camera* main();
};

}  // namespace engine
