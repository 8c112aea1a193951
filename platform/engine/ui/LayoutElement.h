#pragma once
// LayoutElement: overrides the sizes an object asks of the layout groups and size fitters (canvas
// units). A negative value means "not set": the value then comes from the object's layout group
// or graphic. With ignoreLayout the object is left where it is by the group it is in.
#include "platform/engine/ui/UIBehaviour.h"

namespace engine {

class LayoutElement : public UIBehaviour {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;

  UIRole uiRole() const override { return UIRole::LayoutElement; }
};

}  // namespace engine
