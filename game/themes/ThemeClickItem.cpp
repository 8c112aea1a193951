/*
 * Init builds the row of flashes in themeClick, indexed by lane, and Show moves one of them and
 * plays it. Init has to come first: until then the row is empty and Show only logs.
 */
#include "game/themes/ThemeClickItem.h"

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Animator.h"

namespace trilane {

void ThemeClickItem::Init() {
  if (!themeClick.empty()) return;
  if (!go) {
    engine::Log::Warning("ThemeClickItem: no flash to copy; Perfect flashes stay off");
    return;
  }
  themeClick.push_back(go);
  for (int i = 1; i < 3; ++i) {
    engine::GameObject* copy = makeFlash ? makeFlash(gameObject()) : nullptr;
    // A missing or failing makeFlash leaves a shorter row, and Show treats the lanes without a
    // flash as out of range.
    if (!copy) break;
    themeClick.push_back(copy);
  }
  for (size_t lane = 0; lane < themeClick.size(); ++lane) {
    engine::Transform& t = themeClick[lane]->transform;
    t.localPosition = {lane < laneX.size() ? laneX[lane] : 0, kFlashY, 0};
    t.localScale = engine::Vector3::one();
    t.localRotationZ = 0;
  }
}

void ThemeClickItem::Show(int track, float posZ) {
  if (track < 0 || track >= static_cast<int>(themeClick.size())) {
    engine::Log::Warningf("ThemeClickItem: no flash for lane {0}", track);
    return;
  }
  engine::GameObject* flash = themeClick[static_cast<size_t>(track)];
  const engine::Vector3 at = flash->transform.position();
  // posZ is a world position, so it is set through the world position and not localPosition, which
  // Init used for the lanes.
  flash->transform.SetPosition({at.x, at.y, posZ});
  flash->SetActive(true);
  if (auto* animator = flash->GetComponent<engine::Animator>()) animator->Play("Aniamtion");
}

}  // namespace trilane
