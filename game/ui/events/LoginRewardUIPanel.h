#pragma once
// The seven-day login reward (panel slot 14). One day of the week is claimed per local calendar
// day, in order; a gold day can be doubled with a rewarded video; after seven claims the next
// opening on a new day starts the next week, and past the last configured week the last one
// repeats. Opened by the home screen's login button (Show(false)) and by the pop-up sequence
// (Show(true)), which is told through `nextAutoPanel` when an automatic opening closes.
//
// The day rules are the save store's (RewardRule): opening writes nothing but the automatic
// opening's date, so opening the panel any number of times on one day claims and counts nothing.
// A claim and its prize are written together and committed to the disk before the card shows the
// day as paid and the coins fly, so a process killed at any moment never pays a day twice nor
// loses a day it showed as paid. Main thread only; the panel root owns the panel.
#include <array>
#include <functional>

#include "game/data/ConfigRecords.h"
#include "game/ui/UIPanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace trilane {

class LoginRewardItem;

class LoginRewardUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }
  static constexpr int kDays = 7;

  // Builds the panel from its layout (the panel template calls it).
  void Build();

  // Shows this week with today's day claimable when a new day has begun since the last claim.
  void Show(bool isAuto);
  // Day `index` (0 to 6) of the week shown; null for any other index.
  const LandReward* LoginBonusData(int index) const;
  bool IsReward() const { return isReward; }

  // Claims today's day once; the prize is paid, the card ticked, and the panel closes (after the
  // coins reach the bar, for gold).
  void RewardButtonClick();
  // A video doubles today's gold; without one the tip shows and the day stays claimable.
  void DoubleRewardButtonClick();
  void CloseButtonClick();

  // What the pop-up sequence runs when a panel it opened closes; empty: nothing.
  std::function<void()> nextAutoPanel;

  // Days 1 to 6 and whichever day-7 card the week shows.
  std::array<LoginRewardItem*, kDays> alItem{};
  LoginRewardItem* loginBonusOne = nullptr;  // day 7 giving a song
  LoginRewardItem* loginBonusTwo = nullptr;  // day 7 giving gold, and every week past the last
  LoginBonus loginBonus;
  LoginRewardItem* loginRewardItem = nullptr;  // today's card
  bool isReward = false;
  bool isAuto = false;
  bool isClose = false;  // a claim is being paid out

  engine::Button* rewardButton = nullptr;
  engine::Button* doubleRewardButton = nullptr;
  engine::Button* closeButton = nullptr;
  engine::GameObject* goTips = nullptr;
  engine::GameObject* goBG = nullptr;

 private:
  // Claims today's day and pays its prize `times` over (2: the video's double).
  void Claim(int times, bool doubled);
  void NoVideo();
  void Close();
  // The claim and double buttons while a claim is on offer, else the close button.
  void ShowButtons(bool claimable, bool doubleOffered);

  std::array<engine::GameObject*, kDays - 1> daySlot{};
};

}  // namespace trilane
