#pragma once
// The results panel (panel slot 6), opened with a copy of the run's result record after the
// coin shower, after a death that followed an endless speed-up, or on quitting after one (the level
// run's finished event, or Show by hand without a run). Opening
// it stores the run's outcome in the save store at once (best score, milestones, counters, the
// next song), then shows the song, counts the score up and reveals the milestones one by one,
// while a needle swings over the multipliers x2..x5. The reward is 100 coins plus those caught
// in the shower: multiplied by the needle for a rewarded video, or as it is with "No, thanks".
// When the paid coins have flown into the currency bar the panel hands over to the next song.
//
// Each opening also marks "result" with the engine (the program's --until result counts these).
// Times are unscaled seconds.
#include <array>
#include <string>

#include "game/play/GameData.h"
#include "game/play/LevelRun.h"
#include "platform/engine/audio/AudioSource.h"
#include "game/ui/UIPanel.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class StarCrownShowAnimator;

class SettlementUIPanel : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  // The base of every coin reward.
  static constexpr int kBaseReward = 100;
  // The needle swings between these anchored x positions, one way in kNeedleSeconds.
  static constexpr float kNeedleReach = 400;
  static constexpr double kNeedleSeconds = 0.8;
  // The multiplier under the needle at anchored x `p`: 5 in the middle down to 2 at the ends.
  static int MultipleAt(float p);

  // Builds the panel from its layout under this behaviour's object and switches it off.
  void Build();
  void OnDestroy() override;

  void Show(const GameData& gameData);
  // A pass ended with its results: the panel opens on them, behind the interstitial of a won pass
  // (its count-up waits until the interstitial's flow is over, shown or not).
  void OnFinished(const RunResult& result);
  // An interstitial in front of the results: Show stores and announces the result at once but
  // holds the count-up, the reveals, the needle and the plain reward's delay until Present (which
  // may also come first, when no interstitial shows). Show without a hold presents at once.
  void HoldPresentation();
  void Present();
  // Leaves the results and starts the next song: `settlementMusicName` a song to play next, or
  // "-1" for the one already chosen; `sqType` the leave reason for analytics.
  void NextButtonCilck(const std::string& settlementMusicName, const std::string& sqType);
  void Hide();

  // Buttons.
  void Ad_ButtonClcik();
  void NoThanksButtonClick();
  // Advert callbacks of the reward video.
  void PlayVideoAdRewards();
  void NewFilailTap();
  void AdDisplay() {}
  void AdHide() {}
  void AdDisplayFilail();

  // The plain reward: the base plus the coins caught in the shower (plus the extra share).
  int PlainReward() const;
  // What the video pays with the needle where it is.
  int VideoReward() const { return multiple * PlainReward(); }
  // Moves the needle to anchored x `p` and updates the multiplier and the offer's text.
  void SetNeedle(float p);

  GameData gameData;
  int score = 0;
  int getStarCrownCount = 0;
  int sumStarCrownCount = 0;
  int multiple = 5;
  float coinAddPercent = 0;
  bool isRewards = false;
  bool isFirst = false;
  bool isChallengeLevel = false;
  bool isNewBest = false;
  float uiSpeed = 1.5f;
  float showTime = 0.5f;
  int showCount = 0;  // times the panel was opened
  int paidCoins = 0;  // what the last reward paid

  engine::Text* musicNameText = nullptr;
  engine::Text* artName = nullptr;
  engine::Text* scoreText = nullptr;
  engine::GameObject* goBest = nullptr;
  std::array<engine::GameObject*, 3> allGoStar{};            // the star, crown and trophy rows
  std::array<StarCrownShowAnimator*, 9> goStarList{};        // 0-2 stars, 3-5 crowns, 6-8 trophies
  std::array<StarCrownShowAnimator*, 3> starCrownTrophyList{};  // the row being revealed
  engine::GameObject* goVictoryParticle = nullptr;
  engine::GameObject* rewardsImage = nullptr;  // the needle
  engine::Text* multipleText = nullptr;
  engine::Text* playGoldText = nullptr;
  engine::Text* plainGoldText = nullptr;
  engine::Button* ad_Button = nullptr;
  engine::Button* noThanksButton = nullptr;
  engine::GameObject* goGoldStartPosition = nullptr;
  engine::GameObject* goNewTips = nullptr;
  engine::GameObject* musicIcon = nullptr;
  engine::GameObject* noMusicIcon = nullptr;
  engine::GameObject* goNewMusicIcon = nullptr;
  // The correction of the audio offset a run's steadily early or late hits suggest, when they do.
  engine::Button* offsetButton = nullptr;
  engine::Text* offsetButtonText = nullptr;
  void OffsetButtonClick();
  std::unique_ptr<engine::AudioSource> mainAudioSource = std::make_unique<engine::AudioSource>();

  int revealedCount() const { return revealed_; }
  bool needleRunning() const { return dtweenOne.IsPlaying(); }

 private:
  void OfferOffsetCorrection(const RunRecord* record);
  int proposedOffsetMs_ = 0;
  void ResultData();
  void StarCrownSettlementMethods(float progress);
  void SetScore();
  void CountScoreUp();
  void NewNewStarCrownTrophyAnimator(int m);
  void RevealMilestones();
  void HeadShow();
  void StartNeedle();
  void PauseNeedle();
  void ResumeNeedle();
  void Pay(int coins, const char* reason, bool isDouble);
  void SkinUIPanelShow();
  // A locked song offered after the coins: the offer counted (on disk) and its panel opened,
  // which goes on to the next song itself. False when no song is offered.
  bool OfferSong();

  void Flash(engine::GameObject* hint);

  // The level run's side, kept together.
  void RunnerGoNextLevel();
  static const RunRecord* RunnerRecord();

  std::string songPath_;
  tween::Tween tweener;   // the score count-up
  tween::Tween dtweenOne;  // the needle, swinging both ways for ever
  int revealed_ = 0;
  int toReveal_ = 0;
  bool held_ = false;       // waiting for Present
  bool released_ = false;   // Present has come
  bool shown_ = false;      // Show has stored this result
  bool presented_ = false;  // the presentation has started
};

}  // namespace trilane
