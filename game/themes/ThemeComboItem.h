#pragma once
// The grade and streak words on the UI layer: every judgment shows its grade ("PERFECT" with the
// streak as "x{0}", "Great", "Miss"), and at streak milestones the count "STREAK  {0}" plays.
// The animators' states switch the words on and fade them; the item only chooses and fills them.
#include <string>
#include <vector>

#include "game/data/GameEnums.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace trilane {

class ThemeComboItem : public engine::Behaviour {
 public:
  // The animator state a Perfect plays (it shows the word "PERFECT").
  static constexpr const char* kPerfectState = "PERFECT";

  std::vector<engine::Animator*> comboAnimator;  // [0] Perfect and Great, [1] Miss
  std::vector<engine::Text*> prefectComboText;   // the texts showing the streak
  engine::Animator* comboCountAnimator = nullptr;
  engine::Text* comboCountAnimatorText = nullptr;

  // Miss plays "Miss" on comboAnimator[1]; Great plays "Great" on comboAnimator[0]; a Perfect
  // writes "x{number}" into every streak text and plays "PERFECT" on comboAnimator[0].
  void Show(ComboType comboType, int number);
  // A streak milestone: `nameAnimator` plays on the count animator and the count reads
  // "STREAK  {number}".
  void ComboShow(const std::string& nameAnimator, int number);
};

}  // namespace trilane
