/*
 * Runs the theme shop: a row of full-width pages, one theme each, with the buttons that fit the
 * centred theme. Show copies the themes from the store and Init turns them into items_, which the
 * list, the page dots and the buttons all read by index. selected_ is the centred page, and
 * OnSelectionChanged moves it, then redraws the buttons and previews the theme. The unlock buttons
 * change the store first, then the matching item, and finish in Used, which refreshes the shop and
 * the home screen. CloseButton empties the shop and puts the worn theme back on the background.
 */
#include "game/ui/home/NewRoleUIPanel.h"

#include <algorithm>

#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/RewardedOffer.h"
#include "game/services/ServiceHooks.h"
#include "game/themes/GameThemeController.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/framework/UIShow.h"
#include "game/ui/framework/UIViewPager.h"
#include "game/ui/home/GoldUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/TokensUIPanel.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/scroller/ListScroller.h"

namespace trilane {

using engine::GameObject;

// The layout name is also used to build the "pageDot" and "themeCell" parts, so both must be
// defined in that layout.
const UIPanelDescription NewRoleUIPanel::kDescription = {
    .typeName = "NewRoleUIPanel",
    .slot = 19,
    .templateName = "UI/NewRoleUIPanel",
    .layout = "NewRoleUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = true,
    .autoPress = {"closeButton"},
};

namespace {

// Gives the song id that goes with the shop's analytics and advert calls, or an empty string
// without a store.
std::string Song() {
  GameCacheData* cache = GameCacheData::Instance();
  return cache ? cache->PlayerPlayMusicID() : std::string();
}

// Uses the first scene with this id and a name that is not empty; otherwise the id itself is
// shown, so 7 becomes "Theme 7".
std::string ThemeName(const GameCacheData* cache, int32_t id) {
  if (cache)
    for (const SceneThemeData& scene : cache->allSceneThemeDatas)
      if (scene.id == id && !scene.name.empty()) return scene.name;
  return engine::Format("Theme {0}", id);
}

// The level's background wears theme `id` (the level scene's theme controller, when one is up).
void PreviewBackground(int32_t id) {
  if (GameThemeController* theme = GameThemeController::Instance()) theme->ThemeBg(id);
}

}  // namespace

void NewRoleUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, closeButton);
  TRILANE_BIND(binding, useButton);
  TRILANE_BIND(binding, goldUnlockButton);
  TRILANE_BIND(binding, goldText);
  TRILANE_BIND(binding, adUnlockButton);
  TRILANE_BIND(binding, adNumber);
  TRILANE_BIND(binding, goInUseButton);
  TRILANE_BIND(binding, goGoldTips);
  TRILANE_BIND(binding, goAdTap);
  TRILANE_BIND(binding, goTrial);
  TRILANE_BIND(binding, goTrialText);
  TRILANE_BIND(binding, scrollView);
  TRILANE_BIND(binding, prevButton);
  TRILANE_BIND(binding, nextButton);
  TRILANE_BIND(binding, pageDots);
  BuildLayout(binding);
  if (closeButton) closeButton->onClick.AddListener([this] { CloseButton(); });
  if (useButton) useButton->onClick.AddListener([this] { UseButtonClick(); });
  if (goldUnlockButton) goldUnlockButton->onClick.AddListener([this] { GoldUnlockButtonClick(); });
  if (adUnlockButton) adUnlockButton->onClick.AddListener([this] { AdUnlockButtonClick(); });
  if (prevButton) prevButton->onClick.AddListener([this] { PageBy(-1); });
  if (nextButton) nextButton->onClick.AddListener([this] { PageBy(1); });
  if (scrollView) {
    scrollView->AddComponent<engine::RectMask2D>();
    list_ = scrollView->AddComponent<scroller::ListScroller>();
    list_->direction = scroller::ListScroller::Direction::Horizontal;
    // The checked reference is for OnDestroy, where list_ may already point to a destroyed object.
    listRef_ = engine::Ref<scroller::ListScroller>(list_);
    pager_ = scrollView->AddComponent<UIViewPager>();
    pager_->direction = UIViewPager::MoveDirection::Horizontal;
    pager_->damping = 0.1f;
    pager_->moveSpeed = 2.5f;
    // PageBy relies on this callback: it only asks the pager to move, and selected_ changes when
    // the pager reports the page it reached.
    pager_->onPageMoveEnd = [this](int page) { OnSelectionChanged(page); };
    list_->SetDataSource(this);
  }
  gameObject()->SetActive(false);
}

// The list calls back into this panel as its data source, so it is detached before the panel goes.
// The cell records are dropped too, as they hold pointers into the views.
void NewRoleUIPanel::OnDestroy() {
  // The list lives on a child, which may be gone first.
  if (scroller::ListScroller* list = listRef_.Get()) list->SetDataSource(nullptr);
  list_ = nullptr;
  pager_ = nullptr;
  cells_.clear();
}

void NewRoleUIPanel::Show(InternalStartPlayUIPanel* home) {
  GameCacheData* cache = GameCacheData::Instance();
  // Checked before the home screen is hidden, so a missing store does not leave the player with
  // neither screen.
  if (!cache) {
    engine::Log::Warning("NewRoleUIPanel: no save store; the theme shop stays closed");
    return;
  }
  internalStartPlayUIPanel = home;
  if (home) home->HideUI();
  allNewThemeData.clear();
  // Must come before Init, which copies each theme's unlock state into items_; a theme freed later
  // would still show as locked.
  cache->UnlockFreeThemes();
  for (const NewThemeData& theme : cache->newThemeDatas) allNewThemeData.push_back(theme);
  gameObject()->SetAsLastSibling();
  gameObject()->SetActive(true);
  Init(allNewThemeData);
}

// Rebuilds the items, dots and pages, then centres the worn theme. The unlock state in each item
// is a copy taken here, so code that unlocks a theme has to set the item's flag as well as the
// store.
void NewRoleUIPanel::Init(const std::vector<NewThemeData>& themes) {
  GameCacheData* cache = GameCacheData::Instance();
  items_.clear();
  for (const NewThemeData& theme : themes)
    items_.push_back({theme.id, theme.themeUnlockType, theme.themeIcon, theme.advertisingNumber, theme.goldNumber,
                      cache && cache->GetThemeUnlock(theme.id) == 1});
  if (items_.empty()) engine::Log::Warning("NewRoleUIPanel: the shop has no themes to show");
  ShowDots();
  if (list_) list_->ReloadData({0, 0});
  // SelectCell reads the pager's points, so the pager is set up after the reload and before the
  // selection.
  if (pager_) pager_->InitViews();
  const int32_t current = cache ? cache->PlayerDefaultTheme() : 0;
  // If the worn theme is not among the items, the first page is centred; with no items, SelectCell
  // turns this 0 into -1.
  int index = 0;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].id == current) index = int(i);
  SelectCell(index);
}

// Centres a page directly, without the pager's move, and so calls OnSelectionChanged itself. An
// index out of range clears the selection and leaves the unlock and use buttons off.
void NewRoleUIPanel::SelectCell(int index) {
  if (index < 0 || index >= int(items_.size())) {
    selected_ = -1;
    ShowData();
    return;
  }
  // Without a point for the page the list stays where it is, but the selection below still
  // changes.
  if (list_ && pager_ && size_t(index) < pager_->points.size()) {
    list_->SetNormalizedPosition({pager_->points[size_t(index)], 0}, false);
    pager_->currentIndex = index;
  }
  OnSelectionChanged(index);
}

void NewRoleUIPanel::OnSelectionChanged(int index) {
  // The pager may report a page that has no item; the old selection is then kept.
  if (index < 0 || index >= int(items_.size())) return;
  selected_ = index;
  ShowData();
  PreviewBackground(items_[size_t(index)].id);
}

void NewRoleUIPanel::PageBy(int step) {
  // A selection of -1 goes with an empty shop, so this check also keeps clamp from getting an
  // upper bound of -1, below its lower one.
  if (!pager_ || selected_ < 0) return;
  // On the last of 5 pages, 4 + 1 is clamped back to 4 and nothing moves. As selected_ waits for
  // the end of the move, two quick taps on page 2 both ask for page 3.
  const int to = std::clamp(selected_ + step, 0, int(items_.size()) - 1);
  if (to != selected_) pager_->Move(to);
}

// The pointer goes into items_, so it must not be kept across anything that rebuilds or clears
// that vector.
const NewRoleUIPanel::Item* NewRoleUIPanel::Centred() const {
  return selected_ >= 0 && selected_ < int(items_.size()) ? &items_[size_t(selected_)] : nullptr;
}

int32_t NewRoleUIPanel::CentredTheme() const {
  const Item* item = Centred();
  return item ? item->id : -1;
}

void NewRoleUIPanel::ShowData() {
  // Everything is switched off first, so that each case below only has to switch on its own button
  // and the early return leaves none showing.
  SetOn(useButton, false);
  SetOn(goldUnlockButton, false);
  SetOn(adUnlockButton, false);
  SetOn(goInUseButton, false);
  SetOn(goGoldTips, false);
  SetOn(goAdTap, false);
  SetOn(prevButton, selected_ > 0);
  // With 3 pages, page 0 shows only the next button, page 1 both and page 2 only the previous one.
  // A selection of -1 shows neither.
  SetOn(nextButton, selected_ >= 0 && selected_ + 1 < int(items_.size()));
  for (size_t i = 0; i < dots_.size(); ++i)
    if (engine::Image* dot = dots_[i]->GetComponent<engine::Image>()) dot->color.a = int(i) == selected_ ? 1.0f : 0.35f;
  const Item* item = Centred();
  GameCacheData* cache = GameCacheData::Instance();
  if (!item || !cache) return;
  // The order of the cases matters: the worn theme is tested before the unlocked ones, or it would
  // offer "use" for a theme already in use.
  if (item->id == cache->PlayerDefaultTheme()) {
    SetOn(goInUseButton, true);
  } else if (item->unlocked) {
    SetOn(useButton, true);
  } else if (item->themeUnlockType == ThemeUnlockType::Advertising) {
    SetOn(adUnlockButton, true);
    // Logged on each refresh that shows the advert button, so an added call to ShowData also adds
    // an event.
    AnalyticsUtility::Track_Ads_Show("AdSceneStore", Song());
    if (adNumber)
      adNumber->text = item->advertisingNumber < 2
                           ? std::string("USE")
                           : engine::Format("{0}/{1}", cache->GetThemeUnlockNumber(item->id), item->advertisingNumber);
  } else if (item->themeUnlockType == ThemeUnlockType::Gold) {
    SetOn(goldUnlockButton, true);
    if (goldText) goldText->text = engine::Format("X{0}", item->goldNumber);
  }
}

void NewRoleUIPanel::UseButtonClick() {
  const Item* item = Centred();
  GameCacheData* cache = GameCacheData::Instance();
  if (!item || !cache || !item->unlocked) return;
  cache->SelectTheme(item->id);
  // Written out before Used redraws the screens, so the choice they show is already stored.
  cache->CommitNow();
  Used();
}

void NewRoleUIPanel::GoldUnlockButtonClick() {
  const Item* item = Centred();
  GameCacheData* cache = GameCacheData::Instance();
  if (!item || !cache) return;
  // The item holds only what the page shows; the store's purchase takes the full theme record, so
  // that is found by id.
  const NewThemeData* theme = nullptr;
  for (const NewThemeData& t : allNewThemeData)
    if (t.id == item->id) theme = &t;
  if (!theme) return;
  // The store takes the gold, unlocks and selects the theme, and commits both before answering.
  if (ServiceHooks::Current().IsDebug()) {
    // A debug build grants the theme without its price.
    cache->SetThemeUnlock(theme->id, 1);
    cache->SelectTheme(theme->id);
    cache->CommitNow();
    // Used redraws from items_, so the copied flag has to follow the store, or the page would keep
    // its lock.
    items_[size_t(selected_)].unlocked = true;
    Used();
    return;
  }
  switch (cache->BuyTheme(*theme)) {
    // The purchase changed nothing, so the tip is replayed, the gold panel opens and the item
    // stays locked.
    case RolesThemesStore::Purchase::NotEnoughGold: {
      Replay(goGoldTips);
      InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
      if (GoldUIPanel* gold = root ? root->GetGoldUIPanel() : nullptr) gold->Init(true);
      return;
    }
    case RolesThemesStore::Purchase::Bought:
      // The gold is read after the purchase, so the balance reported already has the price taken
      // off.
      AnalyticsUtility::Track_Coins_Use(cache->PlayerGold(), 0, theme->goldNumber, "Scene", Song());
      break;
    // A theme the store already counts as owned takes the same path as a bought one, but logs no
    // coins as spent.
    case RolesThemesStore::Purchase::AlreadyOwned: break;
  }
  items_[size_t(selected_)].unlocked = true;
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (TokensUIPanel* bar = root ? root->GetTokensUIPanel() : nullptr) bar->UpDateCurrencyData();
  Used();
}

void NewRoleUIPanel::AdUnlockButtonClick() {
  const Item* item = Centred();
  if (!item) return;
  // Only the id is captured: the player may page on, or the items may be rebuilt, before the video
  // ends, and the pointer could then be wrong.
  const int32_t id = item->id;
  RewardedOffer::Play<NewRoleUIPanel>(
      *this, {RewardADScene::Skin_Store, "AdSceneStore", Song(), "NewRoleUIPanel", "for the theme"},
      {[id](NewRoleUIPanel& p) { p.AdvertWatched(id); }, [](NewRoleUIPanel& p) { p.Replay(p.goAdTap); }, {}, {}, {}});
}

// Credits the theme the video was started for, which need not be the centred one by now; that is
// why theme and item are looked up by id and selected_ is not used.
void NewRoleUIPanel::AdvertWatched(int32_t id) {
  GameCacheData* cache = GameCacheData::Instance();
  const NewThemeData* theme = nullptr;
  for (const NewThemeData& t : allNewThemeData)
    if (t.id == id) theme = &t;
  if (!cache || !theme) return;
  // Counted (and, at the last video, unlocked and selected) on disk before the page says so.
  RolesThemesStore::AdvertProgress progress = cache->WatchThemeAdvert(*theme);
  if (progress.unlocked)
    for (Item& item : items_)
      if (item.id == id) item.unlocked = true;
  if (progress.unlocked)
    Used();
  else
    ShowData();
}

// The common last step once a theme was used or unlocked. The store must already be up to date,
// since the checks, the buttons and the home screen all read the worn theme from it.
void NewRoleUIPanel::Used() {
  UpdateAllChecks();
  ShowData();
  if (internalStartPlayUIPanel) {
    internalStartPlayUIPanel->InitGameData();
    internalStartPlayUIPanel->SetBgImageColor();
  }
  // The theme set-up above puts the worn theme on the background; the shop keeps previewing the
  // centred one.
  if (const Item* item = Centred()) PreviewBackground(item->id);
}

void NewRoleUIPanel::CloseButton() {
  gameObject()->SetActive(false);
  // Takes the preview off the background; otherwise a theme the player only looked at would stay
  // on.
  RoleDestroy();
  items_.clear();
  selected_ = -1;
  // Comes after items_ is cleared, so the list reloads against the emptied shop and not the old
  // themes.
  if (list_) list_->ReloadData({0, 0});
  if (internalStartPlayUIPanel) internalStartPlayUIPanel->ShowUI();
  GameCacheData* cache = GameCacheData::Instance();
  if (cache && cache->RoleUnlockRedPoint() != 0) {
    cache->RoleUnlockRedPoint(0);
    if (internalStartPlayUIPanel) internalStartPlayUIPanel->HideRedPoint(2);
  }
}

// Without a store the background goes back to theme 0, the same fallback that Init uses.
void NewRoleUIPanel::RoleDestroy() {
  GameCacheData* cache = GameCacheData::Instance();
  PreviewBackground(cache ? cache->PlayerDefaultTheme() : 0);
}

void NewRoleUIPanel::SetTrialText(const std::string& text) {
  SetOn(goTrial, true);
  if (goTrialText) goTrialText->text = text;
}

// Also reached while the shop is closed, when the home screen's countdown stops. items_ is empty
// then, so the checks change nothing and ShowData only switches the buttons off.
void NewRoleUIPanel::SetTrialTextHide() {
  SetOn(goTrial, false);
  UpdateAllChecks();
  ShowData();
}

void NewRoleUIPanel::Replay(GameObject* tip) {
  if (!tip) return;
  // Switching the tip off and on again makes it activate afresh even if it is still showing from
  // the last tap.
  tip->SetActive(false);
  tip->SetActive(true);
}

void NewRoleUIPanel::ShowDots() {
  // The old dots are destroyed before new ones are built, so reopening the shop does not add a
  // second row.
  for (GameObject* dot : dots_) GameObject::Destroy(dot);
  dots_.clear();
  if (!pageDots) return;
  for (size_t i = 0; i < items_.size(); ++i) {
    UILayoutBinding none;
    if (GameObject* dot = UILayoutBuilder::BuildPart(kDescription.layout, "pageDot", pageDots, none)) dots_.push_back(dot);
  }
}

// ---- Pages ----

float NewRoleUIPanel::CellSize(int) {
  // A page is as wide as the visible area, so one theme fills it at a time; 1080 stands in when
  // there is no scroll view.
  return scrollView ? engine::RectTransform::Require(scrollView)->rect().width : 1080.0f;
}

GameObject* NewRoleUIPanel::MakeCell(int, GameObject* parent) {
  Cell cell;
  UILayoutBinding binding;
  binding.Bind("cellName", cell.cellName);
  binding.Bind("goCheck", cell.goCheck);
  binding.Bind("goLocked", cell.goLocked);
  GameObject* view = UILayoutBuilder::BuildPart(kDescription.layout, "themeCell", parent, binding);
  if (view) {
    if (scrollView) {
      engine::RectTransform* rect = engine::RectTransform::Require(view);
      rect->SetSizeDelta({CellSize(0), engine::RectTransform::Require(scrollView)->rect().height});
    }
    // The binding fills the local cell while the part is built, so the copy is stored only
    // afterwards; stored earlier, its pointers would still be empty.
    cells_[view] = cell;
  }
  return view;
}

void NewRoleUIPanel::BindCell(int index, GameObject* view) {
  auto found = cells_.find(view);
  if (found == cells_.end() || index < 0 || index >= int(items_.size())) return;
  Cell& cell = found->second;
  // Remembered so that UpdateAllChecks can later refresh this view without being told its page.
  cell.index = index;
  if (cell.cellName) cell.cellName->text = ThemeName(GameCacheData::Instance(), items_[size_t(index)].id);
  UpdateCheck(cell);
}

void NewRoleUIPanel::UnbindCell(int, GameObject* view) {
  auto found = cells_.find(view);
  // The record stays, as the view can be bound again; -1 makes UpdateCheck pass over it, so a
  // waiting view is not marked for a page it no longer shows.
  if (found != cells_.end()) found->second.index = -1;
}

void NewRoleUIPanel::UpdateCheck(Cell& cell) {
  // Besides unbound cells, this skips an index left from a longer list: after closing, items_ is
  // empty and 2 is already out of range.
  if (cell.index < 0 || cell.index >= int(items_.size())) return;
  const Item& item = items_[size_t(cell.index)];
  GameCacheData* cache = GameCacheData::Instance();
  SetOn(cell.goCheck, cache && item.id == cache->PlayerDefaultTheme());
  SetOn(cell.goLocked, !item.unlocked);
}

void NewRoleUIPanel::UpdateAllChecks() {
  for (auto& [view, cell] : cells_) UpdateCheck(cell);
}

}  // namespace trilane
