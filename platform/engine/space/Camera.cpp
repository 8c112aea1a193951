/*
 * Converts between screen pixels and world positions for a camera looking down, and picks the main
 * camera. Both conversions measure from the screen centre and share the scale of WorldPerPixel, so
 * they must change together to stay inverses.
 */
#include "platform/engine/space/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"

namespace engine {

// A size of 5 on a screen 1000 pixels high gives 10 / 1000 = 0.01 units per pixel; a point 100
// pixels right of centre is then 1 unit right of the camera.
float Camera::WorldPerPixel() const {
  Engine* e = Engine::Instance();
  float h = e ? static_cast<float>(e->screenHeight()) : 1.0f;
  return h > 0 ? 2.0f * orthographicSize / h : 0.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Engine* e = Engine::Instance();
  float w = e ? static_cast<float>(e->screenWidth()) : 0, h = e ? static_cast<float>(e->screenHeight()) : 0;
  float k = WorldPerPixel();
  Vector3 c = transform().position();
  return {c.x + (screen.x - w / 2) * k, c.y - screen.z, c.z + (screen.y - h / 2) * k};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Engine* e = Engine::Instance();
  float w = e ? static_cast<float>(e->screenWidth()) : 0, h = e ? static_cast<float>(e->screenHeight()) : 0;
  float k = WorldPerPixel();
  Vector3 c = transform().position();
  // A zero size or screen height leaves no scale to divide by.
  if (k == 0) return {};
  return {w / 2 + (world.x - c.x) / k, h / 2 + (world.z - c.z) / k, c.y - world.y};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, 0});
  return {origin, {0, -1, 0}};
}

Camera* Camera::main() {
  Engine* e = Engine::Instance();
  if (!e) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : e->cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine
