/*
 * Runs the panel that pays gold for a rewarded video. Build binds the layout's parts and connects
 * the two buttons, and Init asks the save store whether the panel may open and whether a video can
 * still be offered. A tap on the video button goes through RewardedOffer, which comes back either
 * to Reward, where the gold is counted, paid and committed, or to NoVideo, which shows a hint. The
 * save store holds the day's count, so the panel keeps no tally of its own and reads the number
 * left each time.
 */
#include "game/ui/home/GoldUIPanel.h"

#include <string>

#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/RewardedOffer.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/framework/UIShow.h"
#include "game/ui/home/TokensUIPanel.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::GameObject;

const UIPanelDescription GoldUIPanel::kDescription = {
    .typeName = "GoldUIPanel",
    .slot = 23,
    .templateName = "UI/GoldUIPanel",
    .layout = "GoldUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = true,
    .autoPress = {"getButton", "closeButton"},
};

namespace {

std::string Song() {
  GameCacheData* cache = GameCacheData::Instance();
  return cache ? cache->PlayerPlayMusicID() : std::string();
}

}  // namespace

// BuildLayout fills the bound fields, so the listeners and the gold text can only be set after it.
// The panel ends switched off and waits for Init.
void GoldUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, goBG);
  TRILANE_BIND(binding, goldText);
  TRILANE_BIND(binding, getButton);
  TRILANE_BIND(binding, closeButton);
  TRILANE_BIND(binding, goTips);
  TRILANE_BIND(binding, goRed);
  TRILANE_BIND(binding, redText);
  TRILANE_BIND(binding, startVec);
  BuildLayout(binding);
  if (getButton) getButton->onClick.AddListener([this] { GetButtonClick(); });
  if (closeButton) closeButton->onClick.AddListener([this] { CloseButton(); });
  GameCacheData* cache = GameCacheData::Instance();
  if (goldText) goldText->text = engine::Format("{0}", cache ? cache->goldUINumber : 0);
  gameObject()->SetActive(false);
}

// Everything is prepared while the panel may still be hidden; a refusal from OpenGoldPanel returns
// before SetActive, so an unwanted automatic opening shows nothing.
void GoldUIPanel::Init(bool isAuto) {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) {
    engine::Log::Warning("GoldUIPanel: no save store; the panel stays closed");
    return;
  }
  if (goBG) engine::RectTransform::Require(goBG)->SetAnchoredPosition({0, cache->isSettlement ? 190.0f : 60.0f});
  SetOn(goTips, false);
  AdsRule::GoldPanel day = cache->OpenGoldPanel(isAuto);
  if (!day.opens) return;
  // The offer is reported only when the panel opens with its video button showing.
  if (day.advertOffered) AnalyticsUtility::Track_Ads_Show("AdGold", Song());
  SetOn(getButton ? getButton->gameObject() : nullptr, day.advertOffered);
  ShowLeft(day.left);
  // Over whichever panel it was opened from.
  gameObject()->SetAsLastSibling();
  gameObject()->SetActive(true);
}

void GoldUIPanel::ShowLeft(int left) {
  SetOn(goRed, left > 0);
  if (redText) redText->text = engine::Format("{0}", left);
}

void GoldUIPanel::GetButtonClick() {
  RewardedOffer::Play<GoldUIPanel>(*this, {RewardADScene::GoldUI, "AdGold", Song(), "GoldUIPanel", "for the gold"},
                                   {[](GoldUIPanel& p) { p.Reward(); }, [](GoldUIPanel& p) { p.NoVideo(); }, {}, {}, {}});
}

// Off and then on, so that a hint still up from an earlier try starts afresh.
void GoldUIPanel::NoVideo() {
  if (!goTips) return;
  goTips->SetActive(false);
  goTips->SetActive(true);
}

void GoldUIPanel::Reward() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return;
  // The count and the gold change together and are committed before the coins fly.
  if (!cache->WatchGoldAdvert()) {
    engine::Log::Warning("GoldUIPanel: the day's gold videos are used up; this one pays nothing");
    return;
  }
  const int32_t total = cache->PlayerGoldUpdate(IncreaseOrDecrease::Increase, cache->goldUINumber);
  cache->CommitNow();
  AnalyticsUtility::Track_Coins_Get(total, cache->goldUINumber, "Gold", Song(), false);

  // Read after this video was counted: with five a day, the third one leaves 5 - 3 = 2.
  const int left = AdsRule::kGoldAdvertsPerDay - cache->GoldAdNumber();
  ShowLeft(left);
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  TokensUIPanel* bar = root ? root->GetTokensUIPanel() : nullptr;
  if (left <= 0) {
    SetOn(getButton ? getButton->gameObject() : nullptr, false);
    if (bar) bar->RedPointShowHide(false);
  }
  gameObject()->SetActive(false);
  if (!bar) return;
  // Without a start marker the coins fly from the origin.
  engine::Vector2 from = startVec && root ? root->GetPosition(startVec->transform.position()) : engine::Vector2{0, 0};
  bar->GoldAnimator(from, {});
}

void GoldUIPanel::CloseButton() { gameObject()->SetActive(false); }

}  // namespace trilane
