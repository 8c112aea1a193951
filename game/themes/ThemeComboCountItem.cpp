/*
 * Asks StreakMilestoneFires about each entry and passes the state names of those that fire to the
 * two animators.
 */
#include "game/themes/ThemeComboCountItem.h"

#include "game/themes/StreakMilestones.h"
#include "game/themes/ThemeComboItem.h"
#include "platform/engine/ui/Animator.h"

namespace trilane {

bool ThemeComboCountItem::Show(int comboCout, ThemeComboItem* themeComboItem) {
  std::vector<int> values;
  values.reserve(comboCountDatas.size());
  for (const ComboCountData& data : comboCountDatas) values.push_back(data.comboCount);
  bool fired = false;
  for (size_t i = 0; i < comboCountDatas.size(); ++i) {
    // The loop does not stop at the first hit: with values 50 and 25, a streak of 50 fires both,
    // in list order.
    if (!StreakMilestoneFires(values, i, comboCout)) continue;
    fired = true;
    if (animator) animator->Play(comboCountDatas[i].animatorName);
    if (themeComboItem) themeComboItem->ComboShow(comboCountDatas[i].animatorName, comboCout);
  }
  return fired;
}

}  // namespace trilane
