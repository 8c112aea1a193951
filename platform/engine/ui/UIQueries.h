#pragma once
// Questions about UI objects that tools ask from outside the UI (the input replay taps an
// object's centre once it is visible).
#include <utility>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

class GameObject;

// The object's rectangle in screen pixels (axis aligned, scale included); false when it has no
// RectTransform.
bool ScreenRectOf(const GameObject* object, Rect& out);

// Whether a player can see the object now and press it:
//   shown    active in the hierarchy and not being destroyed, under an active and enabled root
//            canvas with every canvas on the way enabled;
//   drawn    its own graphic puts something on the screen, or one of the graphics below it
//            does (a transparent button with a caption is seen by its caption). A graphic puts
//            something on the screen when it is enabled, its colour's alpha stays above 0 once
//            the canvas groups above it are applied, a text has characters and a filled image
//            some fill. A transparent tap area with nothing drawn over it is not seen;
//   on screen a rectangle of non-zero size that overlaps the screen inside the RectMask2Ds
//            above it;
//   on top   the top touch target at the centre of its seen part is the object or inside it
//            (a panel behind it or over it takes that touch, so it does not count); when
//            nothing there takes touches, nothing covers it.
bool IsVisibleOnScreen(const GameObject* object);

// Where the texts and buttons a player sees lie on the screen, for layout checks and tools: a text
// by the block of its lines as last drawn, a button by its rectangle.
struct SeenRect {
  const GameObject* object = nullptr;
  Rect rect;
  const GameObject* topTarget = nullptr;  // what takes a touch at the rectangle's centre; null for nothing
};

// The texts and buttons at or below `root` that are shown, drawn and on the screen (the rules of
// IsVisibleOnScreen but "on top", which is left to the caller: a text's card takes the touch over
// it, and so may a panel lying over it). A text counts once it has been drawn (Engine::Render).
std::vector<SeenRect> SeenTextsAndButtons(const GameObject* root);

}  // namespace engine
