#pragma once
// ContentSizeFitter: sizes its own object from what the object asks for (LayoutUtility: its
// layout group's children, its text's lines), keeping the anchors: a scroll area's content that
// grows with its rows, a label that grows with its text. Applied by the canvas walk before the
// object's own layout group arranges its children. The width is fitted before the height, so a
// wrapped text's height follows its fitted width.
#include "platform/engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

class ContentSizeFitter : public UIBehaviour {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  UIRole uiRole() const override { return UIRole::SizeFitter; }
  void Awake() override;
  void Apply(RectTransform& self);
};

}  // namespace engine
