/*
 * Makes the effect items of each theme and look, and swaps which of them are current as the level
 * moves from theme to theme. Init fills one map per kind of item under a shared key; ThemeChange
 * and TransitionThemeChange look that key up and point hud at what they find, and OnJudged plays
 * whatever hud holds. Items must therefore be made before the change that needs them. Surface
 * materials take another path: they are picked by theme number straight from the lists, and their
 * pictures are acquired before they are worn. DataReduction ends the cycle by destroying the items
 * and emptying the maps and hud together.
 */
#include "game/themes/GameThemeController.h"

#include <algorithm>

#include "game/themes/MaterialRenderer.h"
#include "game/themes/ThemeClickItem.h"
#include "game/themes/ThemeComboCountItem.h"
#include "game/themes/ThemeComboItem.h"
#include "game/themes/ThemeTapItem.h"
#include "game/themes/ThemeTransitionItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace trilane {

namespace {
// Gives null for an index outside the list, so theme -1 or a list too short for the theme needs no
// check of its own. The pointer goes into the vector and holds only until that list is changed.
template <typename T>
const T* At(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

template <typename Item>
Item* Find(const std::map<std::string, Item*>& dic, const std::string& key) {
  auto it = dic.find(key);
  return it == dic.end() ? nullptr : it->second;
}
}  // namespace

GameThemeController::GameThemeController() {
  if (!instance_) instance_ = this;
}

GameThemeController::~GameThemeController() {
  if (instance_ == this) instance_ = nullptr;
}

std::string GameThemeController::ItemKey(int number, bool lowTide) {
  return engine::Format(lowTide ? "LowTide_{0}" : "HighTide_{0}", number);
}

// Makes one item and files it under the key of the current themeNumber and isLowTide, which the
// caller sets first. Each failure returns before the key is stored, so a later Init with the same
// theme and look tries again.
template <typename Item>
void GameThemeController::NewCreate(const std::vector<ThemeItemTemplate>& list, std::map<std::string, Item*>& dic,
                                    engine::GameObject* parent, bool fill, const char* what) {
  const std::string key = ItemKey(themeNumber, isLowTide);
  if (dic.count(key)) return;
  if (list.empty()) return;  // this scene wears no such items
  // The theme number is the index: with three templates, themes 0 to 2 find one and theme 3 ends
  // in the warning below.
  const ThemeItemTemplate* make = At(list, themeNumber);
  if (!make || !*make) {
    engine::Log::Warningf("GameThemeController: no {0} for theme {1}", what, key);
    return;
  }
  engine::GameObject* made = (*make)(parent);
  Item* item = made ? made->GetComponent<Item>() : nullptr;
  if (!item) {
    engine::Log::Warningf("GameThemeController: the {0} of {1} has no item", what, key);
    if (made) engine::GameObject::Destroy(made);
    return;
  }
  made->transform.localPosition = {0, 0, 0};
  if (fill) {
    // Anchors on the parent's corners with a zero size delta stretch the item over the whole
    // parent, whatever its size.
    made->transform.localScale = engine::Vector3::one();
    if (auto* rect = made->GetComponent<engine::RectTransform>()) {
      rect->SetAnchors({0, 0}, {1, 1});
      rect->SetSizeDelta({0, 0});
      rect->SetAnchoredPosition({0, 0});
    }
  }
  // Lane positions are handed over before the item's Init runs. This class passes laneX and
  // comboCount on only while making an item, so both must be filled in before the controller's
  // Init.
  if constexpr (std::is_same_v<Item, ThemeClickItem>) {
    item->laneX = laneX;
    item->Init();
  }
  if constexpr (std::is_same_v<Item, ThemeTapItem>) {
    item->comboCount = comboCount;
    item->laneX = laneX;
  }
  dic[key] = item;
  goAllList.push_back(made);
}

void GameThemeController::Init(int number, bool lowTide) {
  // Set first because NewCreate reads them. They stay at the last theme prepared, so after several
  // Init calls a ThemeChange is needed to bring the starting theme back.
  themeNumber = number;
  isLowTide = lowTide;
  engine::GameObject* parent = goParent ? goParent : gameObject();
  engine::GameObject* uiParent = goUIParent ? goUIParent : parent;
  NewCreate(lowTide ? themeTapItemListLowTide : themeTapItemListHighTide, tapItemDic, parent, false, "tap item");
  NewCreate(lowTide ? themeClickItemListLowTide : themeClickItemListHighTide, clickItemDic, parent, false,
            "click item");
  NewCreate(lowTide ? transitionListLowTide : transitionListHighTide, transitionItemDic, parent, false,
            "transition item");
  NewCreate(lowTide ? comboCountListLowTide : comboCountListHighTide, comboCountItemDic, parent, false,
            "combo count item");
  NewCreate(lowTide ? comboListLowTide : comboListHighTide, comboItemDic, uiParent, true, "combo item");
}

void GameThemeController::WearMaterials(const std::vector<MaterialList>& list,
                                        const std::vector<MaterialRenderer*>& renderers, const char* what) {
  if (list.empty()) return;
  const MaterialList* materials = At(list, themeNumber);
  if (!materials) {
    engine::Log::Warningf("GameThemeController: no materials for {0} of {1}", what, ItemKey(themeNumber, isLowTide));
    return;
  }
  // Materials and surfaces are paired by index. With three materials and two surfaces, the first
  // two are put on and the third only logs; with fewer materials than surfaces, the remaining
  // surfaces keep what they wore. A null surface is skipped but still uses up its index.
  for (size_t i = 0; i < materials->materials.size(); ++i) {
    if (i >= renderers.size()) {
      engine::Log::Warningf("GameThemeController: {0} of {1} has {2} materials for {3} surfaces", what,
                            ItemKey(themeNumber, isLowTide), materials->materials.size(), renderers.size());
      return;
    }
    if (renderers[i]) renderers[i]->sharedMaterial = materials->materials[i];
  }
}

// Collects from both looks, so that a switch between low and high tide within one theme finds its
// pictures already held. The set drops names that several materials share.
std::set<std::string> GameThemeController::SurfacePictures(int number) const {
  std::set<std::string> names;
  for (const auto* lists : {&trackMaterialLowTide, &trackMaterialHighTide, &bgMaterialLowTide, &bgMaterialHighTide,
                            &judgmentLineMaterialLowTide, &judgmentLineMaterialHighTide})
    if (const MaterialList* list = At(*lists, number))
      for (const auto& material : list->materials)
        if (material && !material->sprite.empty()) names.insert(material->sprite);
  return names;
}

void GameThemeController::HoldPicturesOf(int number) {
  engine::Engine* eng = engine::Engine::Instance();
  if (!eng) return;
  const std::set<std::string> worn = SurfacePictures(number);
  const int themes = static_cast<int>(std::max(bgMaterialLowTide.size(), trackMaterialLowTide.size()));
  for (int other = 0; other < themes; ++other) {
    if (other == number) continue;
    // Pictures shared with the worn theme are not released: if it uses a and b and another theme
    // uses b and c, only c goes. Releasing comes before acquiring, so the old pictures are let go
    // before new ones are read.
    for (const std::string& name : SurfacePictures(other))
      if (!worn.count(name)) eng->sprites().Release(name, eng->textures());
  }
  for (const std::string& name : worn) eng->sprites().Acquire(name, eng->textures());
}

void GameThemeController::ThemeChange(int number, bool lowTide, bool isStart) {
  themeNumber = number;
  isLowTide = lowTide;
  if (number != -1) {
    HoldPicturesOf(number);
    const std::string key = ItemKey(number, lowTide);
    // A key with no item leaves the previous one in hud, so a theme that lacks a kind of item goes
    // on using the last theme's.
    if (auto* combo = Find(comboItemDic, key)) hud.comboItem = combo;
    if (auto* count = Find(comboCountItemDic, key)) hud.comboCountItem = count;
    if (auto* click = Find(clickItemDic, key)) hud.clickItem = click;
    if (auto* tap = Find(tapItemDic, key)) {
      if (hud.tapItem) hud.tapItem->HideAll();
      hud.tapItem = tap;
    }
    WearMaterials(lowTide ? trackMaterialLowTide : trackMaterialHighTide, trackMeshRenderer, "the track");
    WearMaterials(lowTide ? bgMaterialLowTide : bgMaterialHighTide, bgMeshRenderer, "the background");
    WearMaterials(lowTide ? judgmentLineMaterialLowTide : judgmentLineMaterialHighTide, judgmentLineMeshRenderer,
                  "the judgment line");
  }
  // DataReduction leaves curLv at -1 and the starting change does not count, so the first change
  // during play makes it 0 and the second 1.
  if (!isStart) ++curLv;
}

void GameThemeController::TransitionThemeChange(int number, bool lowTide) {
  // Recorded before the lookup, so the coming look is known even when it has no transition item
  // and the old one stays current.
  pendingLowTide = lowTide;
  ThemeTransitionItem* coming = Find(transitionItemDic, ItemKey(number, lowTide));
  if (!coming) return;
  if (hud.transitionItem) hud.transitionItem->HideAll();
  hud.transitionItem = coming;
}

void GameThemeController::DataReduction() {
  for (engine::GameObject* made : goAllList)
    if (made && !made->isDestroyed()) engine::GameObject::Destroy(made);
  goAllList.clear();
  comboItemDic.clear();
  comboCountItemDic.clear();
  clickItemDic.clear();
  tapItemDic.clear();
  transitionItemDic.clear();
  // hud points at components of the objects destroyed above, so it has to be emptied along with
  // the maps. The theme number and look are left as they were.
  hud = {};
  curLv = -1;
}

void GameThemeController::ThemeBg(int id) {
  // WearMaterials picks by themeNumber, so the previewed id is put there for the call and the worn
  // theme restored afterwards. NoteLook and curLv are thus the same after a preview as before it.
  const int worn = themeNumber;
  const bool wornLowTide = isLowTide;
  themeNumber = id;
  isLowTide = true;
  if (engine::Engine* eng = engine::Engine::Instance())
    if (const MaterialList* list = At(bgMaterialLowTide, id))
      for (const auto& material : list->materials)
        if (material && !material->sprite.empty()) eng->sprites().Acquire(material->sprite, eng->textures());
  WearMaterials(bgMaterialLowTide, bgMeshRenderer, "the background");
  themeNumber = worn;
  isLowTide = wornLowTide;
}

void GameThemeController::OnJudged(ComboType grade, int perfectStreak, int lane, float posZ) {
  if (hud.tapItem) {
    // The lane is set before Show, so that the effect plays where the note was judged. Each item
    // is checked by itself, as a scene may lack some kinds.
    hud.tapItem->AtLane(lane);
    hud.tapItem->Show(grade, perfectStreak);
  }
  if (hud.comboItem) hud.comboItem->Show(grade, perfectStreak);
  if (grade != ComboType::Prefect) return;
  if (hud.tapItem) hud.tapItem->ComboShow(perfectStreak);
  if (hud.comboCountItem) hud.comboCountItem->Show(perfectStreak, hud.comboItem);
  if (hud.clickItem) hud.clickItem->Show(lane, posZ);
}

// Follows themeNumber and isLowTide at the time of the call, so a caller that keeps the pointer
// across a theme change still holds the old look.
const NoteStyle* GameThemeController::NoteLook() const {
  return At(isLowTide ? noteStyleLowTide : noteStyleHighTide, themeNumber);
}

}  // namespace trilane
