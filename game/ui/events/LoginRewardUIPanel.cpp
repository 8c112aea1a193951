/*
 * Shows the current login week and pays the day that is due. Build makes the cards and wires the
 * buttons once; Show reads the due day from the save store, copies its week into loginBonus, fills
 * the cards and chooses the buttons. Both claim buttons end in Claim, which asks the store again,
 * records the claim, pays, commits, and only then ticks the card. isReward says that a claim is on
 * offer, and isClose makes the three buttons do nothing while one is paid out. Closing passes
 * control to nextAutoPanel if the panel opened by itself.
 */
#include "game/ui/events/LoginRewardUIPanel.h"

#include <string>

#include "game/data/GameCacheData.h"
#include "game/data/LoginRewardTable.h"
#include "game/data/store/RewardRule.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/RewardedOffer.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/events/LoginRewardItem.h"
#include "game/ui/framework/UIShow.h"
#include "game/ui/home/TokensUIPanel.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"

namespace trilane {

using engine::GameObject;

const UIPanelDescription LoginRewardUIPanel::kDescription = {
    .typeName = "LoginRewardUIPanel",
    .slot = 14,
    .templateName = "UI/LoginRewardUIPanel",
    .layout = "LoginRewardUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = true,
    .autoPress = {"rewardButton", "closeButton"},
};

namespace {

// Anchored x of the claim button: centred when it stands alone, 215 units to the left when the
// double button is beside it.
constexpr float kClaimCentredX = 0;
constexpr float kClaimBesideDoubleX = -215;

std::string Song() {
  GameCacheData* cache = GameCacheData::Instance();
  return cache ? cache->PlayerPlayMusicID() : std::string();
}

// The analytics' word for a day's prize.
std::string TypeWord(LandRweardType type) {
  switch (type) {
    case LandRweardType::Diamond: return "Gold";
    case LandRweardType::Role: return "Skin";
    case LandRweardType::Music: return "Song";
    default: return "";
  }
}

// Whether the panel can pay a day (the tables' check leaves no other kind in the game).
bool Payable(const LandReward* day) {
  return day && (day->landRweardType == LandRweardType::Diamond || day->landRweardType == LandRweardType::Music ||
                 day->landRweardType == LandRweardType::Role);
}

}  // namespace

void LoginRewardUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, goBG);
  TRILANE_BIND(binding, rewardButton);
  TRILANE_BIND(binding, doubleRewardButton);
  TRILANE_BIND(binding, closeButton);
  TRILANE_BIND(binding, goTips);
  binding.BindAll("daySlot", daySlot);
  GameObject* one = nullptr;
  GameObject* two = nullptr;
  binding.Bind("loginBonusOne", one);
  binding.Bind("loginBonusTwo", two);
  BuildLayout(binding);

  auto item = [](GameObject* slot, const char* part) -> LoginRewardItem* {
    if (!slot) return nullptr;
    LoginRewardItem* made = slot->AddComponent<LoginRewardItem>();
    made->Build(part);
    return made;
  };
  for (size_t i = 0; i < daySlot.size(); ++i) alItem[i] = item(daySlot[i], "day");
  loginBonusOne = item(one, "dayWide");
  loginBonusTwo = item(two, "dayWide");
  // daySlot fills only alItem 0 to 5. Index 6 starts as the gold card, and Show swaps in
  // loginBonusOne for a configured week that ends with a song.
  alItem[kDays - 1] = loginBonusTwo;

  if (rewardButton) rewardButton->onClick.AddListener([this] { RewardButtonClick(); });
  if (doubleRewardButton) doubleRewardButton->onClick.AddListener([this] { DoubleRewardButtonClick(); });
  if (closeButton) closeButton->onClick.AddListener([this] { CloseButtonClick(); });
  gameObject()->SetActive(false);
}

const LandReward* LoginRewardUIPanel::LoginBonusData(int index) const { return LoginRewardTable::Day(loginBonus, index); }

// Claim and close exclude each other: while a claim is on offer, no close button is shown.
void LoginRewardUIPanel::ShowButtons(bool claimable, bool doubleOffered) {
  SetOn(rewardButton, claimable);
  SetOn(doubleRewardButton, claimable && doubleOffered);
  SetOn(closeButton, !claimable);
  // CLAIM stands alone in the middle when there is nothing to double.
  if (rewardButton)
    if (auto* rect = rewardButton->gameObject()->GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition({doubleOffered ? kClaimBesideDoubleX : kClaimCentredX, rect->anchoredPosition().y});
}

// On both early exits an automatic opening still runs nextAutoPanel, because Close will not run
// and the pop-up sequence would otherwise stop here. isAuto is set only after them, so a refused
// opening leaves it as it was.
void LoginRewardUIPanel::Show(bool byItself) {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) {
    engine::Log::Warning("LoginRewardUIPanel: no save store; the panel stays closed");
    if (byItself && nextAutoPanel) nextAutoPanel();
    return;
  }
  if (cache->landRewards.empty()) {
    // The tables' check gives every store at least one week; a store that was never set up has none.
    engine::Log::Error("LoginRewardUIPanel: no login week to show; the panel stays closed");
    if (byItself && nextAutoPanel) nextAutoPanel();
    return;
  }
  isAuto = byItself;
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (TokensUIPanel* bar = root ? root->GetTokensUIPanel() : nullptr) bar->CurrencyData();
  SetOn(goTips, false);
  gameObject()->SetAsLastSibling();
  gameObject()->SetActive(true);

  const RewardRule::LoginDay today = cache->LoginDay();
  const int d = today.day;
  // Set before the cards are filled, since their Init asks IsReward whether to light today's card.
  isReward = today.claimable;
  isClose = false;
  if (isAuto) cache->LoginOpenedByItself();

  // The week: past the last configured one the last repeats, its day 7 on the gold card.
  const std::vector<LoginBonus>& weeks = cache->landRewards;
  loginBonus = weeks[RewardRule::LoginWeekIndex(today.week, weeks.size())];
  // Weeks count from 0: with three configured, weeks 0 to 2 are shown as they are, and week 3 is
  // the first past the last.
  const bool pastLast = today.week >= static_cast<int32_t>(weeks.size());
  const bool songSeven = !pastLast && loginBonus.SevenDay.landRweardType == LandRweardType::Music;
  const bool isLastWeek = !songSeven;
  // Both wide cards go off before the chosen one goes on, or the other could stay visible from an
  // earlier opening. If the chosen card is missing, alItem keeps the one it had.
  if (LoginRewardItem* seven = songSeven ? loginBonusOne : loginBonusTwo) {
    SetOn(loginBonusOne ? loginBonusOne->gameObject() : nullptr, false);
    SetOn(loginBonusTwo ? loginBonusTwo->gameObject() : nullptr, false);
    alItem[kDays - 1] = seven;
    seven->gameObject()->SetActive(true);
  }

  // Cleared so that Claim cannot tick a card left from an earlier opening; Init sets it again on
  // the card whose index equals d.
  loginRewardItem = nullptr;
  for (int i = 0; i < kDays; ++i)
    if (alItem[i]) alItem[i]->Init(i, this, d, *LoginBonusData(i), isLastWeek);

  const LandReward* day = LoginBonusData(d);
  const LandRweardType kind = day ? day->landRweardType : LandRweardType::None;
  const bool doubleOffered = isReward && kind == LandRweardType::Diamond;
  ShowButtons(isReward, doubleOffered);
  if (doubleOffered) AnalyticsUtility::Track_Ads_Show("AdDailyDouble", Song());
  if (isAuto) AnalyticsUtility::Track_LoginUI(today.continuous, d + 1, TypeWord(kind));
}

void LoginRewardUIPanel::RewardButtonClick() {
  if (!isReward || isClose) return;
  Claim(1, false);
}

void LoginRewardUIPanel::DoubleRewardButtonClick() {
  if (!isReward || isClose) return;
  // Nothing is claimed at the press, so the callback tests both flags again: the state may have
  // changed while the video played.
  RewardedOffer::Play<LoginRewardUIPanel>(
      *this, {RewardADScene::Login_Reward, "AdDailyDouble", Song(), "LoginRewardUIPanel", "for the double gold"},
      {[](LoginRewardUIPanel& p) {
         if (p.isReward && !p.isClose) p.Claim(2, true);
       },
       [](LoginRewardUIPanel& p) { p.NoVideo(); }, {}, {}, {}});
}

void LoginRewardUIPanel::NoVideo() {
  if (!goTips) return;
  // Off and on again, so that a tip still showing from an earlier press is activated afresh.
  goTips->SetActive(false);
  goTips->SetActive(true);
}

// Works from the store's current day, not from the week Show copied. times multiplies gold alone:
// 50 with times 2 pays 100, while a song or role is unlocked once whatever times is.
void LoginRewardUIPanel::Claim(int times, bool doubled) {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return;
  // The day due now: the panel may have stayed open past midnight.
  const RewardRule::LoginDay due = cache->LoginDay();
  const std::vector<LoginBonus>& weeks = cache->landRewards;
  const LandReward* dueDay =
      weeks.empty() ? nullptr : LoginRewardTable::Day(weeks[RewardRule::LoginWeekIndex(due.week, weeks.size())], due.day);
  const bool pays = due.claimable && Payable(dueDay);
  if (!due.claimable)
    // Claimed already (another opening, or the clock went back): nothing is paid.
    engine::Log::Warning("LoginRewardUIPanel: today's login day is claimed already; nothing is paid");
  else if (!pays)
    engine::Log::Error("LoginRewardUIPanel: today's login day gives nothing the panel can pay; it stays unclaimed");
  // The store is asked to claim only when the prize can be paid; in the other order a day could be
  // used up for nothing.
  const RewardRule::LoginClaim claim = pays ? cache->ClaimLogin() : RewardRule::LoginClaim{};
  // isClose stays false here, so the close button that ShowButtons brings back works.
  if (!claim.claimed) {
    isReward = false;
    ShowButtons(false, false);
    return;
  }
  isReward = false;
  isClose = true;
  ShowButtons(false, false);
  // ShowButtons(false, false) has just turned the close button on; it goes off again because the
  // panel closes itself after paying.
  SetOn(closeButton, false);

  // dueDay is not null here: a claim needs pays, and Payable refuses null.
  const LandReward day = *dueDay;
  const int amount = day.diamondNumber * times;
  int32_t goldAfter = 0;
  switch (day.landRweardType) {
    case LandRweardType::Diamond: goldAfter = cache->PlayerGoldUpdate(IncreaseOrDecrease::Increase, amount); break;
    case LandRweardType::Music: cache->SetMusicUnlock(day.musicName, 1); break;
    case LandRweardType::Role: cache->SetRoleUnlock(day.roleIdName, 1); break;
    default: break;  // refused above
  }
  // The claim and its prize reach the disk together before the card shows them paid.
  if (!cache->CommitNow())
    engine::Log::Warning("LoginRewardUIPanel: the claim could not be written yet; it is kept and written with the frame");

  if (loginRewardItem) loginRewardItem->ShowClaimed();
  const std::string word = TypeWord(day.landRweardType);
  if (day.landRweardType != LandRweardType::Diamond) {
    if (day.landRweardType == LandRweardType::Music) AnalyticsUtility::Unclock_Suc(day.musicName, "LoginFree", 1);
    AnalyticsUtility::Track_Login_Bonus(claim.day.day + 1, word);
    Close();
    return;
  }
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  TokensUIPanel* bar = root ? root->GetTokensUIPanel() : nullptr;
  AnalyticsUtility::Track_Coins_Get(goldAfter, amount, "LoginFree", Song(), doubled);
  AnalyticsUtility::Track_Login_Bonus(claim.day.day + 1, word);
  if (!bar) {
    Close();
    return;
  }
  // root needs no test, as bar is null without it. The coins start at today's card, or at the
  // panel if no card was set.
  const engine::Vector2 from =
      root->GetPosition((loginRewardItem ? loginRewardItem->gameObject() : gameObject())->transform.position());
  // isClose stays true until the coins' callback runs Close, so a press in between does nothing.
  bar->GoldAnimator(from, engine::Ref<LoginRewardUIPanel>(this).Bind([](LoginRewardUIPanel& p) { p.Close(); }));
}

void LoginRewardUIPanel::CloseButtonClick() {
  if (isClose) return;
  Close();
}

void LoginRewardUIPanel::Close() {
  isClose = false;
  gameObject()->SetActive(false);
  // isAuto is cleared before the callback runs, since the callback may open this panel again and
  // set it anew.
  if (isAuto) {
    isAuto = false;
    if (nextAutoPanel) nextAutoPanel();
  }
}

}  // namespace trilane
