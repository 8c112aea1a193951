#pragma once
// What an object asks of the layout along one axis (0 horizontal, 1 vertical), in canvas units:
// an enabled LayoutElement's values where set, the rest from the object's enabled layout group,
// else from its graphic (a text's or a picture's size), else nothing (0). The preferred size is
// never below the minimum.
#include "platform/engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;

class LayoutUtility {
 public:
  static LayoutSizes GetSizes(GameObject* object, int axis);
  // Whether a layout group should leave this object alone.
  static bool IgnoresLayout(const GameObject* object);
};

}  // namespace engine
