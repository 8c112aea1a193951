#pragma once
// The card flip (panel slot 13): nine face-down cards, each holding gold or a locked song. The
// first pick after the panel opens is free; each further pick costs one rewarded video, until all
// nine are taken. The first pick's prize is drawn when it is made (a song while the first-pick
// prize has never been won, "FirstDailyReward_", otherwise gold below the table's largest amount);
// that pick deals the other eight cards from the deal built at opening: eight gold prizes before
// the first-pick prize was won, afterwards every song row and seven gold prizes. Draws are uniform
// over the rows (a row listed twice is twice as likely) from the engine's seeded source.
//
// Opened by the pop-up sequence (Show(true)), which it asks for the next panel when closed.
// Every pick is paid and committed before its card shows the prize. Main thread only.
#include <optional>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/ui/UIPanel.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Sequence.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace trilane {

class NewRewardItem;

class DailyRewardUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  static constexpr int kPlayNumber = 9;
  static constexpr float kTipsDelay = 0.2f;   // seconds from a pick to the next offer
  static constexpr float kTimerSeconds = 1.0f;  // how long the "pick one" timer shows after a video

  void Build();

  // Opens with a fresh set of face-down cards; `isAuto`: opened by the pop-up sequence, which
  // records the results count it opened at.
  void Show(bool isAuto);
  // A card was picked: counts it, deals the other cards on the first pick, and offers the next
  // pick (or the end when all nine are taken). Returns the new pick count.
  int UpdateRewardNumber();
  // The first pick's prize once the first-pick prize has been won: a gold row below the largest
  // amount, left in the list. None (logged) when the table has no such row.
  std::optional<RewardData> FirstRewradData();
  // The first pick's prize before that: a song row, taken out of the list. None when empty.
  std::optional<RewardData> GameFirstRewradData();
  // The next dealt prize, taken out of the deal. None when the deal is used up.
  std::optional<RewardData> LastRewardData();
  // The prize a song card gives when no special song is left: the table's row third from the end.
  std::optional<RewardData> FallbackRewardData() const;
  int RewardNumber() const { return rewardNumber; }

  void PlayVideoButtonClick();
  void CloseButtonClick();

  // Where a card's coins start: its position on the canvas, raised by 95 units.
  engine::Vector2 CoinStart(const engine::GameObject* card) const;

  std::vector<NewRewardItem*> goList;
  int playNumber = kPlayNumber;
  int rewardNumber = 0;
  bool isStart = false;
  bool isAuto = false;
  int goldMaxNumber = 0;
  std::vector<RewardData> goldRewardDataList;
  std::vector<RewardData> freeFirstDataList;
  std::vector<RewardData> gameFirstDataList;
  std::vector<RewardData> musicRoleRewardData;

  engine::GameObject* goWindow = nullptr;
  engine::GameObject* goCards = nullptr;
  engine::Button* playVideoButton = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Text* numberText = nullptr;
  engine::GameObject* goPicksLeft = nullptr;  // the plate of numberText, shown with the video button
  engine::GameObject* goText = nullptr;
  engine::GameObject* OverText = nullptr;
  engine::GameObject* goTap = nullptr;
  engine::GameObject* goTimer = nullptr;
  engine::Animator* startAnimator = nullptr;

 private:
  // Builds the deal lists from the table (see the class comment).
  void RewradData();
  void OfferNextPick();
  void VideoReward();
  void NoVideo();
  // A uniform index in [0, count).
  static int Draw(int count);

  engine::SequenceId tipsDelay_ = 0;
  engine::SequenceId timerHide_ = 0;
};

}  // namespace trilane
