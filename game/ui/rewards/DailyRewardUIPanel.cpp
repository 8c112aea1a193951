/*
 * Runs a card-picking game: one free pick, then further picks unlocked by rewarded videos until
 * playNumber is reached. Show resets the panel and has RewradData sort the reward table into
 * pools, from which the prize methods draw. Each pick is counted by UpdateRewardNumber, which
 * after the first one deals prizes to the other cards, then locks them all and, after a delay, has
 * OfferNextPick show the video button. VideoReward unlocks the cards for the next pick. Show must
 * come before any pick, since it resets the count, the cards and the isStart flag.
 */
#include "game/ui/rewards/DailyRewardUIPanel.h"

#include <algorithm>
#include <string>

#include "game/data/GameCacheData.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/RewardedOffer.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/framework/UIShow.h"
#include "game/ui/framework/XTimer.h"
#include "game/ui/home/AutoUIPanelController.h"
#include "game/ui/rewards/NewRewardItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::GameObject;

const UIPanelDescription DailyRewardUIPanel::kDescription = {
    .typeName = "DailyRewardUIPanel",
    .slot = 13,
    .templateName = "UI/DailyRewardUIPanel",
    .layout = "DailyRewardUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = true,
    // Auto-play takes the free pick (the middle card) and closes; it never buys a pick.
    .autoPress = {"closeButton", "NewRewardItem5"},
};

namespace {

std::string Song() {
  GameCacheData* cache = GameCacheData::Instance();
  return cache ? cache->PlayerPlayMusicID() : std::string();
}

}  // namespace

void DailyRewardUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, goWindow);
  TRILANE_BIND(binding, goCards);
  TRILANE_BIND(binding, playVideoButton);
  TRILANE_BIND(binding, closeButton);
  TRILANE_BIND(binding, numberText);
  TRILANE_BIND(binding, goPicksLeft);
  TRILANE_BIND(binding, goText);
  TRILANE_BIND(binding, OverText);
  TRILANE_BIND(binding, goTap);
  TRILANE_BIND(binding, goTimer);
  BuildLayout(binding);
  goList.clear();
  for (int n = 1; n <= kPlayNumber; ++n) {
    GameObject* card = goCards ? goCards->FindChild("NewRewardItem" + std::to_string(n)) : nullptr;
    if (!card) {
      engine::Log::Errorf("DailyRewardUIPanel: the layout has no card NewRewardItem{0}", n);
      // A missing card leaves goList shorter but the panel usable; the deal is still sized by
      // kPlayNumber, so it then holds spare prizes.
      continue;
    }
    goList.push_back(NewRewardItem::Attach(card));
  }
  if (playVideoButton) playVideoButton->onClick.AddListener([this] { PlayVideoButtonClick(); });
  if (closeButton) closeButton->onClick.AddListener([this] { CloseButtonClick(); });
  if (goWindow) {
    startAnimator = goWindow->AddComponent<engine::Animator>();
    startAnimator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    AnimationClip in;
    AnimationCurve pop = AnimationCurve::Through({{0, 0.86f}, {0.18f, 1.03f}, {0.28f, 1}}, AnimationCurve::Interpolation::Smooth);
    in.Add("", AnimatedProperty::LocalScaleX, pop).Add("", AnimatedProperty::LocalScaleY, pop);
    startAnimator->AddState("In", in);
  }
  gameObject()->SetActive(false);
}

void DailyRewardUIPanel::Show(bool byItself) {
  GameCacheData* cache = GameCacheData::Instance();
  isAuto = byItself;
  rewardNumber = 0;
  // Timers left from an earlier opening would otherwise bring up the video offer or hide the timer
  // in the middle of this one.
  StopSequence(tipsDelay_);
  StopSequence(timerHide_);
  SetOn(goTimer, false);
  SetOn(goTap, false);
  AnalyticsUtility::Track_Ads_Show("AdFlop", Song());
  if (cache) cache->ShowBanner("Other", Song());
  for (NewRewardItem* card : goList) card->Init(this);
  // Over whatever opened it.
  gameObject()->SetAsLastSibling();
  gameObject()->SetActive(true);
  if (startAnimator) startAnimator->Play("In");
  // With the close button hidden too, the free pick has to be taken before the panel can be left
  // by its own button; UpdateRewardNumber or OfferNextPick brings it back.
  SetOn(playVideoButton, false);
  SetOn(goPicksLeft, false);
  SetOn(closeButton, false);
  SetOn(OverText, false);
  SetOn(goText, true);
  RewradData();
  // Marks the deal as still to be done; the first pick that is not also the last one clears it.
  isStart = true;
  AnalyticsUtility::Track_Flop_Page_Open(0);
  if (isAuto && cache) {
    // Only an opening that came by itself is recorded, and it is committed at once rather than
    // left for a later save.
    cache->DailyRewardOpenedByItself();
    cache->CommitNow();
  }
}

void DailyRewardUIPanel::RewradData() {
  GameCacheData* cache = GameCacheData::Instance();
  const int32_t f = cache ? cache->FirstDailyReward() : 0;
  // Gives the reference below something to bind to when there is no cache; it has to live as long
  // as rows does.
  const std::vector<RewardData> none;
  const std::vector<RewardData>& rows = cache ? cache->dailyRewards : none;
  // The largest gold amount needs a pass of its own, because the next loop compares each row with
  // it. With gold rows of 50, 100 and 200, the free pick draws from 50 and 100 only; if all
  // amounts were equal, its pool would be empty.
  goldMaxNumber = 0;
  for (const RewardData& row : rows)
    if (row.rweardType == RweardType::Gold) goldMaxNumber = std::max(goldMaxNumber, row.goldNumber);
  goldRewardDataList.clear();
  musicRoleRewardData.clear();
  freeFirstDataList.clear();
  for (const RewardData& row : rows) {
    if (row.rweardType == RweardType::Gold) {
      goldRewardDataList.push_back(row);
      if (row.goldNumber < goldMaxNumber) freeFirstDataList.push_back(row);
    } else if (row.rweardType == RweardType::MusicItem && f != 0) {
      musicRoleRewardData.push_back(row);
    }
  }
  if (!goldRewardDataList.empty()) {
    // One card goes to the first pick, so the deal has to cover kPlayNumber - 1 others. While
    // FirstDailyReward is 0 gold covers them all; afterwards one place is left for the song rows
    // added above. With 9 cards that would be 8 or 7 golds. The rows are drawn with replacement,
    // so the same amount can turn up on several cards.
    const int golds = f == 0 ? kPlayNumber - 1 : kPlayNumber - 2;
    for (int i = 0; i < golds; ++i)
      musicRoleRewardData.push_back(goldRewardDataList[static_cast<size_t>(Draw(static_cast<int>(goldRewardDataList.size())))]);
  } else {
    engine::Log::Error("DailyRewardUIPanel: the table has no gold row; the cards after the first hold no gold");
  }
  if (f == 0)
    for (const RewardData& row : rows)
      if (row.rweardType == RweardType::MusicItem) gameFirstDataList.push_back(row);
}

int DailyRewardUIPanel::Draw(int count) {
  engine::Engine* engine = engine::Engine::Instance();
  // Without an engine or with nothing to draw from the result is 0, which is no valid index into
  // an empty list, so callers check for emptiness first.
  return engine && count > 0 ? engine->random().Range(0, count) : 0;
}

std::optional<RewardData> DailyRewardUIPanel::FirstRewradData() {
  if (freeFirstDataList.empty()) {
    engine::Log::Error("DailyRewardUIPanel: the table has no gold below its largest amount; the free pick pays nothing");
    return std::nullopt;
  }
  // The row stays in its pool, unlike in the two draws below, which remove what they hand out.
  return freeFirstDataList[static_cast<size_t>(Draw(static_cast<int>(freeFirstDataList.size())))];
}

std::optional<RewardData> DailyRewardUIPanel::GameFirstRewradData() {
  if (gameFirstDataList.empty()) {
    engine::Log::Error("DailyRewardUIPanel: the table has no song row for the first pick; it pays nothing");
    return std::nullopt;
  }
  const auto at = gameFirstDataList.begin() + Draw(static_cast<int>(gameFirstDataList.size()));
  // Copied before the erase, which invalidates the iterator.
  RewardData row = *at;
  gameFirstDataList.erase(at);
  return row;
}

// Takes one random prize out of the deal, so each entry goes to one card at most; an empty result
// means the deal is used up.
std::optional<RewardData> DailyRewardUIPanel::LastRewardData() {
  if (musicRoleRewardData.empty()) return std::nullopt;
  const auto at = musicRoleRewardData.begin() + Draw(static_cast<int>(musicRoleRewardData.size()));
  RewardData row = *at;
  musicRoleRewardData.erase(at);
  return row;
}

std::optional<RewardData> DailyRewardUIPanel::FallbackRewardData() const {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache || cache->dailyRewards.size() < 3) return std::nullopt;
  // The third row from the end: index 7 of a table of 10. The size check above keeps the
  // subtraction from wrapping round.
  return cache->dailyRewards[cache->dailyRewards.size() - 3];
}

// Counts a pick and moves the panel on. With a playNumber of 3, the first and second calls lock
// the cards and schedule another offer, while the third only leaves the closing state.
int DailyRewardUIPanel::UpdateRewardNumber() {
  rewardNumber += 1;
  if (rewardNumber >= playNumber) {
    StopSequence(tipsDelay_);
    SetOn(playVideoButton, false);
    SetOn(goPicksLeft, false);
    SetOn(closeButton, true);
    SetOn(OverText, true);
    SetOn(goText, false);
    return rewardNumber;
  }
  if (isStart) {
    isStart = false;
    // Cards with isReward set are passed over, so the picked card must carry it before this call,
    // or the deal would overwrite its prize.
    for (NewRewardItem* card : goList)
      if (!card->isReward) {
        if (std::optional<RewardData> prize = LastRewardData())
          card->SetRewardData(*prize);
        else
          engine::Log::Error("DailyRewardUIPanel: the deal ran out; a card holds no prize");
      }
  }
  // No card can be taken between picks; VideoReward sets the flag again.
  for (NewRewardItem* card : goList) card->isUnlock = false;
  StopSequence(tipsDelay_);
  // The id is cleared when the timer fires, so a later StopSequence does not work with one that
  // has run out.
  tipsDelay_ = XTimer::Timing(*this, engine::TimeMode::Unscaled, kTipsDelay, [this] {
    tipsDelay_ = 0;
    OfferNextPick();
  });
  AnalyticsUtility::Track_Flop_Page_Open(rewardNumber);
  return rewardNumber;
}

void DailyRewardUIPanel::OfferNextPick() {
  // The picks still to be had: with a playNumber of 3 and one pick taken it reads X2.
  if (numberText) numberText->text = engine::Format("X{0}", playNumber - rewardNumber);
  SetOn(playVideoButton, true);
  SetOn(goPicksLeft, true);
  SetOn(closeButton, true);
  SetOn(goText, false);
  SetOn(OverText, false);
  for (NewRewardItem* card : goList)
    if (!card->isReward) card->ShowAnimator();
}

void DailyRewardUIPanel::PlayVideoButtonClick() {
  RewardedOffer::Play<DailyRewardUIPanel>(
      *this, {RewardADScene::Daily_Reward, "AdFlop", Song(), "DailyRewardUIPanel", "for another card"},
      {[](DailyRewardUIPanel& p) { p.VideoReward(); }, [](DailyRewardUIPanel& p) { p.NoVideo(); }, {}, {}, {}});
}

void DailyRewardUIPanel::VideoReward() {
  // A reward that arrives after the last pick must not unlock the cards again.
  if (rewardNumber >= playNumber) return;
  SetOn(playVideoButton, false);
  SetOn(goPicksLeft, false);
  SetOn(closeButton, false);
  SetOn(goText, true);
  for (NewRewardItem* card : goList) {
    card->isUnlock = true;
    if (!card->isReward) card->HideAnimator();
  }
  SetOn(goTimer, true);
  // Stops an earlier countdown, which would otherwise hide the timer too soon for this pick.
  StopSequence(timerHide_);
  timerHide_ = XTimer::Timing(*this, engine::TimeMode::Unscaled, kTimerSeconds, [this] {
    timerHide_ = 0;
    SetOn(goTimer, false);
  });
  AnalyticsUtility::Track_Flop_Page_Open(rewardNumber);
}

void DailyRewardUIPanel::NoVideo() {
  if (!goTap) return;
  // Switching it off first makes the hint start afresh when it is already showing; activating an
  // active object would change nothing.
  goTap->SetActive(false);
  goTap->SetActive(true);
}

void DailyRewardUIPanel::CloseButtonClick() {
  gameObject()->SetActive(false);
  // Only an opening that came by itself is a step of the automatic sequence; after a manual one,
  // advancing it would bring up a panel nobody asked for.
  if (isAuto)
    if (AutoUIPanelController* sequence = AutoUIPanelController::Instance()) sequence->NextAutoUIPanel();
}

engine::Vector2 DailyRewardUIPanel::CoinStart(const GameObject* card) const {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (!root || !card) return {0, 0};
  // The card's position is converted by the root panel first, so the offset of 95 is in the
  // converted units: a y of 100 becomes 195.
  engine::Vector2 at = root->GetPosition(card->transform.position());
  return {at.x, at.y + 95};
}

}  // namespace trilane
