#pragma once
// The streak milestone animation in the play field. Each entry names the state that plays when
// the Perfect streak reaches it (every entry but the last on the value itself, the last on each
// of its multiples); the grade words' item shows the count with it.
#include <string>
#include <vector>

#include "platform/engine/core/Behaviour.h"

namespace engine {
class Animator;
}

namespace trilane {

class ThemeComboItem;

struct ComboCountData {
  int comboCount = 0;
  std::string animatorName;
};

class ThemeComboCountItem : public engine::Behaviour {
 public:
  engine::Animator* animator = nullptr;
  std::vector<ComboCountData> comboCountDatas;

  // After each Perfect with the new streak: every entry that fires plays its state here and on
  // `themeComboItem`'s count (which may be null). True when one fired.
  bool Show(int comboCout, ThemeComboItem* themeComboItem);
};

}  // namespace trilane
