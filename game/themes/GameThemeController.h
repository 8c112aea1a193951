#pragma once
// The level's visual theme. One per level scene (Instance() set when made, cleared when
// destroyed). A theme is a number into parallel lists, one list per look (low tide, high tide):
// templates of the effect items (tap, Perfect flash, grade words, streak milestones, transition)
// and the materials of the track, background and judgment-line surfaces. ThemeLooksBuilder
// fills the lists from the shipped theme table.
//
// Per run: DataReduction, Init per stage (the effect items of one theme and look are made once,
// keyed "LowTide_{n}" / "HighTide_{n}"), ThemeChange(n, true, true) for the low-tide start, then
// at each theme-change mark TransitionThemeChange shortly before and ThemeChange(n, look, false)
// at it: the current items and materials flip and CurLv counts one more look, which tells every
// live note to wear the new look on its next frame.
//
// The play field and the HUD drive the current items through plain calls (OnJudged, the items'
// own Show calls) and read NoteLook for the notes.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/data/GameEnums.h"
#include "game/themes/Material.h"
#include "game/themes/ThemeTable.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace trilane {

class MaterialRenderer;
class ThemeClickItem;
class ThemeComboCountItem;
class ThemeComboItem;
class ThemeTapItem;
class ThemeTransitionItem;

// Builds one effect item's object tree under `parent` and returns its root (null on failure).
using ThemeItemTemplate = std::function<engine::GameObject*(engine::GameObject* parent)>;

// The effect items the HUD and the play field show now.
struct ThemeHudItems {
  ThemeTapItem* tapItem = nullptr;
  ThemeComboItem* comboItem = nullptr;
  ThemeComboCountItem* comboCountItem = nullptr;
  ThemeClickItem* clickItem = nullptr;
  ThemeTransitionItem* transitionItem = nullptr;
};

class GameThemeController : public engine::Behaviour {
 public:
  GameThemeController();
  ~GameThemeController() override;
  static GameThemeController* Instance() { return instance_; }

  // "LowTide_{0}" or "HighTide_{0}" with the theme number.
  static std::string ItemKey(int themeNumber, bool isLowTide);

  // Makes the effect items of one theme and look under goParent (the grade words under
  // goUIParent); a key made before makes nothing. A theme number past a list that has templates
  // is logged; an empty list (a scene without that kind of item) makes nothing, quietly.
  void Init(int themeNumber, bool isLowTide);
  // Switches theme and look: the current items become that key's (each only when made; the old
  // tap item hides everything first) and the surfaces wear that look's materials. Outside a run's
  // set-up (isStart false) CurLv counts one more look. Theme -1 changes only the number and look.
  void ThemeChange(int themeNumber, bool isLowTide, bool isStart);
  // Shortly before a mark: the coming look's transition item becomes the current one, the old
  // one hidden. The caller then shows its start (ShowStartTransition).
  void TransitionThemeChange(int themeNumber, bool isLowTide);
  // Destroys every made item and forgets the keys; CurLv starts over.
  void DataReduction();
  // Puts theme `id`'s low-tide background materials on the background (a preview); their
  // pictures are read if they were not in memory.
  void ThemeBg(int id);

  // One graded hit or miss, as the HUD sees it: the tap effect, the grade words and, on a
  // Perfect, the streak milestones and the lane's flash at `posZ` along the lane.
  void OnJudged(ComboType grade, int perfectStreak, int lane, float posZ);

  // The notes' look for the current theme and look; null before a theme is worn.
  const NoteStyle* NoteLook() const;

  int ThemeNumber() const { return themeNumber; }
  bool IsLowTide() const { return isLowTide; }
  int CurLv() const { return curLv; }
  const ThemeHudItems& Hud() const { return hud; }
  const std::vector<engine::GameObject*>& AllMade() const { return goAllList; }
  // The look that the coming transition leads into (set by TransitionThemeChange).
  bool PendingLowTide() const { return pendingLowTide; }

  // Scene values, per look, indexed by theme number.
  std::vector<ThemeItemTemplate> themeTapItemListLowTide, themeTapItemListHighTide;
  std::vector<ThemeItemTemplate> themeClickItemListLowTide, themeClickItemListHighTide;
  std::vector<ThemeItemTemplate> comboListLowTide, comboListHighTide;
  std::vector<ThemeItemTemplate> comboCountListLowTide, comboCountListHighTide;
  std::vector<ThemeItemTemplate> transitionListLowTide, transitionListHighTide;
  std::vector<MaterialList> trackMaterialLowTide, trackMaterialHighTide;
  std::vector<MaterialList> bgMaterialLowTide, bgMaterialHighTide;
  std::vector<MaterialList> judgmentLineMaterialLowTide, judgmentLineMaterialHighTide;
  std::vector<NoteStyle> noteStyleLowTide, noteStyleHighTide;

  // The surfaces that wear the materials.
  std::vector<MaterialRenderer*> trackMeshRenderer, bgMeshRenderer, judgmentLineMeshRenderer;
  engine::GameObject* goParent = nullptr;
  engine::GameObject* goUIParent = nullptr;
  // The save store's streak milestones, handed to every tap item made.
  std::vector<int> comboCount;
  // The lanes' centres along goParent's x, lane 0 first: where the tap effect and the Perfect
  // flash of a lane play.
  std::vector<float> laneX{-2.08f, 0, 2.08f};

  std::map<std::string, ThemeComboItem*> comboItemDic;
  std::map<std::string, ThemeComboCountItem*> comboCountItemDic;
  std::map<std::string, ThemeClickItem*> clickItemDic;
  std::map<std::string, ThemeTapItem*> tapItemDic;
  std::map<std::string, ThemeTransitionItem*> transitionItemDic;
  std::vector<engine::GameObject*> goAllList;

  int themeNumber = -1;
  bool isLowTide = true;
  int curLv = -1;
  ThemeHudItems hud;

 private:
  template <typename Item>
  void NewCreate(const std::vector<ThemeItemTemplate>& list, std::map<std::string, Item*>& dic,
                 engine::GameObject* parent, bool fill, const char* what);
  void WearMaterials(const std::vector<MaterialList>& list, const std::vector<MaterialRenderer*>& renderers,
                     const char* what);
  // The surfaces' pictures (track, background, judgment line; both looks) of one theme.
  std::set<std::string> SurfacePictures(int number) const;
  // Keeps in memory the surface pictures of theme `number` alone: the pictures the catalogue
  // reads on demand (the full-screen ones) are read for it and given back for every other theme.
  void HoldPicturesOf(int number);

  bool pendingLowTide = true;
  static inline GameThemeController* instance_ = nullptr;
};

}  // namespace trilane
