/*
 * Show picks the animator and state for a grade, and ComboShow does the same for a streak
 * milestone. Animators and texts that are null or absent from the lists are skipped, so a partly
 * wired item still shows the rest.
 */
#include "game/themes/ThemeComboItem.h"

#include "platform/engine/Format.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

namespace {
void PlayOn(const std::vector<engine::Animator*>& animators, size_t index, const char* state) {
  if (index < animators.size() && animators[index]) animators[index]->Play(state);
}
}  // namespace

void ThemeComboItem::Show(ComboType comboType, int number) {
  switch (comboType) {
    case ComboType::Miss:
      PlayOn(comboAnimator, 1, "Miss");
      break;
    case ComboType::Great:
      PlayOn(comboAnimator, 0, "Great");
      break;
    // The number is used by this grade alone; the texts are filled before the state that shows
    // them is played.
    case ComboType::Prefect: {
      const std::string text = engine::Format("x{0}", number);
      for (engine::Text* t : prefectComboText)
        if (t) t->text = text;
      PlayOn(comboAnimator, 0, kPerfectState);
      break;
    }
    // Other grades have no word here and leave the current one playing.
    default:
      break;
  }
}

void ThemeComboItem::ComboShow(const std::string& nameAnimator, int number) {
  if (comboCountAnimator) comboCountAnimator->Play(nameAnimator);
  if (comboCountAnimatorText) comboCountAnimatorText->text = engine::Format("STREAK  {0}", number);
}

}  // namespace trilane
