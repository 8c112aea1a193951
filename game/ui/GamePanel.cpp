/*
 * Sorts a copy of the generated panel list through each panel's description pointer, which must be
 * set.
 */
#include "game/ui/GamePanel.h"

#include <algorithm>
#include <tuple>

namespace trilane {

std::vector<GamePanel> GamePanels() {
  std::vector<GamePanel> panels = GamePanelList();
  auto key = [](const GamePanel& p) {
    const UIPanelDescription& d = *p.description;
    // False sorts before true, so orders 0, 2, 1 become 1, 2, 0.
    return std::make_tuple(d.order == 0, d.order, d.slot);
  };
  std::stable_sort(panels.begin(), panels.end(),
                   [&](const GamePanel& a, const GamePanel& b) { return key(a) < key(b); });
  return panels;
}

}  // namespace trilane
