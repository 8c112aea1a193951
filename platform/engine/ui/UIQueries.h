#pragma once
// Questions about UI objects that tools ask from outside the UI (the input replay taps an
// object's centre once it is visible).
#include "platform/engine/core/Math.h"

namespace engine {

class GameObject;

// The object's rectangle in screen pixels (axis aligned, scale included); false when it has no
// RectTransform.
bool ScreenRectOf(const GameObject* object, Rect& out);

// Whether a player could see the object now: active in the hierarchy and not being destroyed,
// under an active and enabled root canvas with every canvas on the way enabled, a rectangle of
// non-zero size that overlaps the screen inside the RectMask2Ds above it, and a canvas-group
// alpha above 0. Its own graphic's colour does not count (a transparent tap area is visible).
bool IsVisibleOnScreen(const GameObject* object);

}  // namespace engine
