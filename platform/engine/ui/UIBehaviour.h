#pragma once
// The base of the UI components that a canvas looks at while it lays out, draws and hit-tests
// its tree: rectangles, graphics, canvas groups, masks and layout components. A canvas walks its
// objects every frame and asks each component once for its role, so that it never has to try a
// cast per kind of component. Widgets that only react to pointers (buttons, toggles, scroll
// areas) are plain behaviours.
#include "platform/engine/core/Behaviour.h"

namespace engine {

enum class UIRole { Rect, Graphic, CanvasGroup, Mask, LayoutGroup, SizeFitter, LayoutElement };

// Sizes an object asks for along one axis (canvas units), as layout groups and size fitters read
// them. Flexible is a weight for sharing space left over, 0 for none.
struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

class UIBehaviour : public Behaviour {
 public:
  virtual UIRole uiRole() const = 0;
  // The sizes this component asks for along `axis` (0 horizontal, 1 vertical); false when it
  // has no opinion. Layout groups, texts and images answer.
  virtual bool CalculateLayoutSizes(int axis, LayoutSizes& out) { return false; }
};

}  // namespace engine
