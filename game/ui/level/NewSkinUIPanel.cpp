/*
 * Offers the player one song, which rewarded videos bring closer step by step and a last video
 * unlocks. Show picks the state from the count stored for the song's path: below kSteps it offers
 * a video for progress, from kSteps on it offers the unlock itself. A rewarded progress video
 * raises the stored count and starts a fill that Update plays, ending in the unlock offer once the
 * count is full. Every button that leaves, and a rewarded unlock, ends in NoThanksClick, which
 * hands the results screen either the song's path or "-1". From then until the next Show, leaving_
 * makes button presses and late video answers do nothing.
 */
#include "game/ui/level/NewSkinUIPanel.h"

#include <algorithm>

#include "game/data/AssetUtility.h"
#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/RewardedOffer.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/StartupHooks.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/common/SongIconCache.h"
#include "game/ui/framework/UIShow.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::GameObject;

const UIPanelDescription NewSkinUIPanel::kDescription = {
    .typeName = "NewSkinUIPanel",
    .slot = 12,
    .templateName = "UI/NewSkinUIPanel",
    .layout = "NewSkinUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = true,
    // A player who does not want the song goes on: "No, thanks" at 100 %, else the next song.
    .autoPress = {"noThanks", "nextLevelButton"},
};

namespace {

// Length of the fill after a rewarded video, in unscaled seconds.
constexpr float kFillSeconds = 0.5f;

}  // namespace

void NewSkinUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, unLock);
  TRILANE_BIND(binding, noThanks);
  TRILANE_BIND(binding, adButton);
  TRILANE_BIND(binding, nextLevelButton);
  TRILANE_BIND(binding, musicIcon);
  TRILANE_BIND(binding, musicIconProgressImage);
  TRILANE_BIND(binding, musicProgressRing);
  TRILANE_BIND(binding, musicProgressText);
  TRILANE_BIND(binding, musicNameText);
  TRILANE_BIND(binding, goTapAd);
  TRILANE_BIND(binding, goTapUnLock);
  TRILANE_BIND(binding, goSkill);
  BuildLayout(binding);
  // The cover turns back from where the ring's fill ends, so the icon shows under the filled part.
  if (musicIconProgressImage) musicIconProgressImage->fillClockwise = false;
  // The listeners are added once here and not in Show, so showing the panel again never makes one
  // press count twice.
  if (unLock) unLock->onClick.AddListener([this] { UnLockButtonClick(); });
  if (noThanks) noThanks->onClick.AddListener([this] { NoThanksButtonClick(); });
  if (adButton) adButton->onClick.AddListener([this] { AdButtonClick(); });
  if (nextLevelButton) nextLevelButton->onClick.AddListener([this] { NextLevelButtonClick(); });
  gameObject()->SetActive(false);
}

// Gives back the icons still held in this panel's name, also when it is destroyed without having
// gone through NoThanksClick.
void NewSkinUIPanel::OnDestroy() {
  if (SongIconCache* icons = SongIconCache::Instance()) icons->ReleaseAll(*this);
}

// Reads the stored count afresh at each call. Without a cache it is 0, which keeps the panel in
// the progress state.
int NewSkinUIPanel::Count() const {
  GameCacheData* cache = GameCacheData::Instance();
  return cache ? cache->GetSettlementMusicUnlockNumber(datatableLevel.musicPath) : 0;
}

// Clears what an earlier showing left behind (tips, buttons, a running fill, leaving_) before it
// chooses the state.
void NewSkinUIPanel::Show(const datatable_level& song) {
  GameCacheData* cache = GameCacheData::Instance();
  SetOn(goTapAd, false);
  SetOn(goTapUnLock, false);
  // Must be set before Count(), which looks the number up by this song's path.
  datatableLevel = song;
  leaving_ = false;
  tweenSeconds_ = -1;
  HideButtons();
  if (musicProgressText) musicProgressText->gameObject()->SetActive(false);
  if (musicNameText) musicNameText->text = song.musicName.empty() ? song.musicPath : song.musicName;
  gameObject()->SetActive(true);
  musicID = cache ? cache->PlayerPlayMusicID() : std::string();
  if (cache) cache->ShowBanner("AdSettle", musicID);
  gameObject()->SetAsLastSibling();

  const int c = Count();
  IconImage(song.musicPath, musicIcon);
  // The same key that IconImage shows the icon under; NoThanksClick releases it by this name.
  imageName = AssetUtility::GetMusicIconPath(song.musicPath);
  // The steps were all gathered in an earlier showing, so the ring starts full and the unlock is
  // offered at once, without a fill.
  if (c >= kSteps) {
    ShowUnlock();
    ShowProgress(1, c);
    AnalyticsUtility::Track_Ads_Show("AdSceneReward", musicID);
  } else {
    SetOn(nextLevelButton, true);
    SetOn(adButton, true);
    if (musicProgressText) musicProgressText->gameObject()->SetActive(true);
    ShowProgress(kStep * float(c), c);
    AnalyticsUtility::Track_Ads_Show("AdSongRate", musicID);
  }
  SetOn(goSkill, false);
}

void NewSkinUIPanel::Hide() {
  tweenSeconds_ = -1;
  gameObject()->SetActive(false);
}

// `value` drives the ring and its cover, `count` the text: 0.4 with a count of 2 fills the ring to
// 0.4, leaves the cover at 0.6 and writes "40%". During a fill the text therefore shows the new
// percentage from the first frame while the ring catches up.
void NewSkinUIPanel::ShowProgress(float value, int count) {
  shownProgress_ = std::clamp(value, 0.0f, 1.0f);
  if (musicIconProgressImage) musicIconProgressImage->fillAmount = 1 - shownProgress_;
  if (musicProgressRing) musicProgressRing->fillAmount = shownProgress_;
  if (musicProgressText) musicProgressText->text = engine::Format("{0}%", 20 * std::min(count, kSteps));
}

void NewSkinUIPanel::HideButtons() {
  SetOn(unLock, false);
  SetOn(noThanks, false);
  SetOn(adButton, false);
  SetOn(nextLevelButton, false);
}

void NewSkinUIPanel::ShowUnlock() {
  HideButtons();
  SetOn(unLock, true);
  SetOn(noThanks, true);
  if (musicProgressText) musicProgressText->gameObject()->SetActive(false);
}

// Plays the fill; a negative tweenSeconds_ means none is running. Halfway through kFillSeconds, a
// fill from 0.2 to 0.4 stands at 0.3. Capping t at 1 keeps a long frame from overshooting the
// target.
void NewSkinUIPanel::Update() {
  if (tweenSeconds_ < 0) return;
  tweenSeconds_ += engine::Time::unscaledDeltaTime();
  const float t = std::min(1.0f, tweenSeconds_ / kFillSeconds);
  ShowProgress(tweenFrom_ + (tweenTo_ - tweenFrom_) * t, tweenCount_);
  if (t < 1) return;
  tweenSeconds_ = -1;
  // The unlock offer waits for the ring to finish filling.
  if (tweenCount_ >= kSteps) ShowUnlock();
}

// A reward goes to ProgressRewarded; the second callback only replays the tip and leaves the count
// as it is.
void NewSkinUIPanel::AdButtonClick() {
  if (leaving_) return;
  RewardedOffer::Play<NewSkinUIPanel>(*this, {RewardADScene::Settle_Skin, "AdSongRate", musicID, "NewSkinUIPanel", "for the song's progress"},
                                      {[](NewSkinUIPanel& p) { p.ProgressRewarded(); },
                                       [](NewSkinUIPanel& p) { p.Replay(p.goTapAd); }, {}, {}, {}});
}

void NewSkinUIPanel::ProgressRewarded() {
  GameCacheData* cache = GameCacheData::Instance();
  // One video a showing: a second answer (or one after the button went) counts nothing.
  if (!cache || leaving_ || !adButton || !adButton->gameObject()->activeSelf()) return;
  // Also what makes the check above turn down a second answer.
  SetOn(adButton, false);
  cache->SetSettlementMusicUnlockNumber(datatableLevel.musicPath);
  cache->CommitNow();
  const int c = Count();
  // Starts one step below the count just read back, so it relies on the cache having raised the
  // number by one.
  tweenFrom_ = kStep * float(c - 1);
  tweenTo_ = std::min(1.0f, kStep * float(c));
  tweenCount_ = c;
  // Zero starts the fill in Update.
  tweenSeconds_ = 0;
}

void NewSkinUIPanel::UnLockButtonClick() {
  if (leaving_) return;
  RewardedOffer::Play<NewSkinUIPanel>(*this, {RewardADScene::Settle_Skin, "AdSceneReward", musicID, "NewSkinUIPanel", "for the song"},
                                      {[](NewSkinUIPanel& p) { p.UnlockRewarded(); },
                                       [](NewSkinUIPanel& p) { p.Replay(p.goTapUnLock); }, {}, {}, {}});
}

// Checks leaving_ and the count again, because the answer comes after the press and the panel may
// have been left meanwhile.
void NewSkinUIPanel::UnlockRewarded() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache || leaving_ || Count() < kSteps) return;
  cache->HideBanner();
  cache->SetMusicUnlock(datatableLevel.musicPath, 1);
  // The song is the player's on disk before the panel leaves for it.
  cache->CommitNow();
  AnalyticsUtility::Unclock_Suc(datatableLevel.musicPath, "Ticket", 1);
  NoThanksClick(datatableLevel.musicPath);
}

// Leaves as NextLevelButtonClick does, but also calls RoleUnlockRedPoint.
void NewSkinUIPanel::NoThanksButtonClick() {
  if (leaving_) return;
  GameCacheData* cache = GameCacheData::Instance();
  if (cache) {
    cache->HideBanner();
    cache->RoleUnlockRedPoint(1);
  }
  NoThanksClick("-1");
}

void NewSkinUIPanel::NextLevelButtonClick() {
  if (leaving_) return;
  if (GameCacheData* cache = GameCacheData::Instance()) cache->HideBanner();
  NoThanksClick("-1");
}

// The shared way out. leaving_ is set first, since the panel stays up until the next frame and
// could still be pressed.
void NewSkinUIPanel::NoThanksClick(const std::string& name) {
  leaving_ = true;
  // Kept in a member because the step below runs a frame later, when the string behind `name` may
  // be gone.
  settlementMusicName = name;
  ReleaseLoadIcon(imageName);
  StartupHooks::Current().ShowSongLoading();
  // Unscaled, so a stopped time scale can't hold up the exit; the song loading is asked for a
  // frame before the panel hides.
  StartSequence(engine::TimeMode::Unscaled, {engine::Step::NextFrame(), engine::Step::Do([this] {
                  Hide();
                  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
                  if (SettlementUIPanel* results = root ? root->GetSettlementUIPanel() : nullptr)
                    results->NextButtonCilck(settlementMusicName, "next");
                  else
                    engine::Log::Error("NewSkinUIPanel: no results screen to go on from");
                })});
}

// Off and on again, so that whatever the tip starts on being enabled runs from its beginning, even
// if it is already showing.
void NewSkinUIPanel::Replay(GameObject* tip) {
  if (!tip) return;
  tip->SetActive(false);
  tip->SetActive(true);
}

// The icon is requested with this panel as owner, the same owner that ReleaseLoadIcon and
// OnDestroy release it for.
void NewSkinUIPanel::IconImage(const std::string& name, engine::Image* image) {
  if (SongIconCache* icons = SongIconCache::Instance())
    icons->Show(AssetUtility::GetMusicIconPath(name), image, *this, "NewSkinUIPanel");
  else
    engine::Log::Warning("NewSkinUIPanel: no song icon cache; the offer shows no icon");
}

void NewSkinUIPanel::ReleaseLoadIcon(const std::string& key) {
  if (key.empty()) return;
  if (SongIconCache* icons = SongIconCache::Instance()) icons->Release(key, *this);
}

}  // namespace trilane
