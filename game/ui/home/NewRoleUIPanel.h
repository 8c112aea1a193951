#pragma once
// The theme shop (panel slot 19): a pager of the shop's themes, one page each, that snaps to a
// theme and previews it by turning the level's background into that theme's. Under the pager the
// centred theme's state: in use, USE (owned), its gold price, or its videos ("{0}/{1}", "USE" for
// a one-video theme). Opened by the home screen (Show(home)), which hides its own buttons while
// the shop is up and gets them back when it closes.
//
// A theme bought or unlocked is committed to the disk by the store before the page shows it
// owned, so a process killed at any moment never leaves gold taken without the theme. The theme
// chosen is the one the next song is played in. Main thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/ui/UIPanel.h"
#include "platform/engine/core/Ref.h"
#include "platform/scroller/ListDataSource.h"
#include "platform/scroller/ListScroller.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace trilane {

class InternalStartPlayUIPanel;
class UIViewPager;

class NewRoleUIPanel : public UIPanel, public scroller::ListDataSource {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  // One page of the pager.
  struct Item {
    int32_t id = 0;
    ThemeUnlockType themeUnlockType = ThemeUnlockType::None;
    std::string themeIcon;
    int32_t advertisingNumber = 0;
    int32_t goldNumber = 0;
    bool unlocked = false;
  };

  // Builds the panel from its layout (the panel template calls it).
  void Build();
  void OnDestroy() override;

  // Opens the shop over `home` (which may be null): free themes are unlocked, the pager is
  // filled and shows the theme in use.
  void Show(InternalStartPlayUIPanel* home);
  void Init(const std::vector<NewThemeData>& themes);
  // The pager came to rest on page `index`.
  void OnSelectionChanged(int index);
  void UseButtonClick();
  void GoldUnlockButtonClick();
  void AdUnlockButtonClick();
  // Closes the shop; the background and the home screen's buttons come back. Also called by the
  // home screen when a level starts.
  void CloseButton();
  // The background back to the theme in use.
  void RoleDestroy();
  // The home screen's trial countdown, shown while the shop is open; hidden at the trial's end.
  void SetTrialText(const std::string& text);
  void SetTrialTextHide();
  // Turns the pager to the previous or next theme.
  void PageBy(int step);

  const std::vector<Item>& items() const { return items_; }
  // The theme on the centred page; -1 when the shop has none.
  int32_t CentredTheme() const;

  std::vector<NewThemeData> allNewThemeData;
  InternalStartPlayUIPanel* internalStartPlayUIPanel = nullptr;

  engine::Button* closeButton = nullptr;
  engine::Button* useButton = nullptr;
  engine::Button* goldUnlockButton = nullptr;
  engine::Text* goldText = nullptr;
  engine::Button* adUnlockButton = nullptr;
  engine::Text* adNumber = nullptr;
  engine::GameObject* goInUseButton = nullptr;
  engine::GameObject* goGoldTips = nullptr;
  engine::GameObject* goAdTap = nullptr;
  engine::GameObject* goTrial = nullptr;
  engine::Text* goTrialText = nullptr;
  engine::GameObject* scrollView = nullptr;
  engine::Button* prevButton = nullptr;
  engine::Button* nextButton = nullptr;
  engine::GameObject* pageDots = nullptr;

  // The pager's pages.
  int CellCount() override { return int(items_.size()); }
  float CellSize(int index) override;
  int CellType(int) override { return 0; }
  engine::GameObject* MakeCell(int type, engine::GameObject* parent) override;
  void BindCell(int index, engine::GameObject* view) override;
  void UnbindCell(int index, engine::GameObject* view) override;

 private:
  struct Cell {
    int index = -1;
    engine::Text* cellName = nullptr;
    engine::GameObject* goCheck = nullptr;
    engine::GameObject* goLocked = nullptr;
  };
  // A cell's marks: checked when its theme is in use, locked while it is not owned.
  void UpdateCheck(Cell& cell);
  void UpdateAllChecks();
  // The buttons, marks and tips for the centred theme.
  void ShowData();
  void SelectCell(int index);
  // After a theme became the one in use: pages, buttons and the home screen follow.
  void Used();
  void AdvertWatched(int32_t id);
  void Replay(engine::GameObject* tip);
  void ShowDots();
  const Item* Centred() const;

  std::vector<Item> items_;
  int selected_ = -1;
  std::unordered_map<engine::GameObject*, Cell> cells_;
  std::vector<engine::GameObject*> dots_;
  scroller::ListScroller* list_ = nullptr;
  engine::Ref<scroller::ListScroller> listRef_;
  UIViewPager* pager_ = nullptr;
};

}  // namespace trilane
