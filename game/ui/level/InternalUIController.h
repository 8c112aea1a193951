#pragma once
// The in-level HUD (panel slot 0 of the panel root): the score and progress strip, the hearts,
// the pause button, the invincibility countdown, the coin counter of the end-of-song coin shower
// and the skill area (the grade and streak words are the theme's items, laid over the HUD). The
// level runner drives it; it draws and counts and decides only two things itself: opening the
// pause panel when the application loses focus during play, and the per-run counters that
// analytics read. The run's score, combo and tallies are the level run's record; the HUD shows
// them as the run reports each judgment.
//
// Times are seconds of frame time (the play-time counter and the invincibility countdown use the
// scaled frame time, so they stop while the game is paused). Main thread only.
#include <vector>

#include "game/data/GameEnums.h"
#include "game/play/LevelRun.h"
#include "game/ui/UIPanel.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Animator;
class Button;
class Camera;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace trilane {

class InternalStartPlayUIPanel;
class ProgressScoreUIPanel;
class EarlyLateIndicator;

class InternalUIController : public UIPanel {
 public:
  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }
  // "Stay" once the hit points have run out, "inter" while an interstitial advert plays.
  const char* LeavePage() const override;

  // What the HUD needs to know of the note behind a change of hit points.
  struct HPNote {
    enum class Kind { Other, Short, Long };
    Kind kind = Kind::Other;
    bool isDouble = false;
  };

  // Builds the HUD from its layout under this behaviour's object (the panel template calls it).
  void Build();

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

  // Full reset at every level start and restart; shows the home panel for the current song, and
  // follows `run` from now on (its judgments, hearts, progress, pause offer, endless cycles,
  // revives and coin shower; none: no run).
  void Init(ILevelRun* run);
  void HPInit(int number, bool isAddHp);
  // `number` the change (+ gain, - loss), `hp` the new total, `note` the note that caused it
  // or null (a revive passes (1, 1, null)).
  void SetPlayerHPUI(int number, int hp, const HPNote* note);
  // Shows a judgment of the run: the score after every award, the streak after every judgment
  // (a hold's second award leaves it as it is), and the heart a miss costs.
  void ShowJudgment(const RunJudgment& judgment);
  void SetScoresUI(int scoreValue, bool isStart);
  void SetStarUI(float progress);
  void StopButtonHide(bool isShow);
  void ShowInvincibleTime();
  void InternalUIStartAnimatorStart();
  // `progress`: the run record's progress; with `isShow` the strip shows 0 instead.
  void InternalUIStartAnimatorDeath(float progress, bool isShow);
  void InternalUIStartAnimator();
  void HpHide();
  void Show();
  void Hide();
  // The small spinner over play while an advert is on its way.
  void ShowHideLoad(bool isShow);
  void HappyGoldShow();
  void GoldMove(engine::Vector3 worldPosition);
  void HappyGoldUpdata(int value, engine::GameObject* coin);
  void HpAnimatorShow(int index);
  void ShutBG();
  void DeathAudio();

  // Milestones of a report: by the thresholds at `progress`, plus 3 per completed endless cycle.
  static int ReportStars(float progress, int ifiniteCount);
  // A heart is full when its frame and its fill (first child) images are both enabled.
  static bool IsHeartFull(const engine::GameObject* heart);

  ILevelRun* levelRun = nullptr;  // the run followed since Init
  InternalStartPlayUIPanel* startPlayUIPanel = nullptr;
  ProgressScoreUIPanel* progressScoreUIPanel = nullptr;
  EarlyLateIndicator* earlyLate = nullptr;
  std::vector<engine::GameObject*> HPList;
  int numberHp = 0;
  int energy = 1;
  bool isEnergy = false;
  int comboValue = 0;
  int missTimes = 0;
  int missDouble = 0;
  float timeNumber = 0;
  int duration = 0;
  // The play-time counter is stopped: it follows the current level run's play clock.
  bool isStop = true;
  bool isStay = false;
  bool isInsertScreen = false;
  bool isInvincible = false;
  float numberInvincibleTime = 0;
  int getGold = 0;  // the results read it as the run's shower coins
  int happyGoldNumber = 0;
  std::vector<engine::GameObject*> coinsListPooling;
  engine::RectTransform* canvasTransform = nullptr;
  engine::Camera* uiCamera = nullptr;

  // Reset by Init: the times the death sound was asked for, and the heart refills of revives the
  // HUD has shown (the run's own count of revives is its record's).
  int deathAudioCount = 0;
  int reviveCount = 0;

  engine::Button* stopButton = nullptr;
  engine::GameObject* goParentHp = nullptr;
  engine::GameObject* goInvincibleTime = nullptr;
  engine::Text* invincibleTimeText = nullptr;
  engine::GameObject* goHappyGold = nullptr;
  engine::Text* goHappyCoinsText = nullptr;
  engine::Animator* goGoldAnimator = nullptr;
  engine::GameObject* goGoldEndPosition = nullptr;
  engine::GameObject* goCoins = nullptr;
  engine::Text* goCoinsText = nullptr;
  engine::GameObject* goMiss = nullptr;
  engine::Animator* goMissAnimator = nullptr;
  engine::GameObject* goSkill = nullptr;

 private:
  // A part of the HUD's layout ("goHp", "goHappyCoins", "goLove") under `parent`.
  engine::GameObject* MakePart(const char* part, engine::GameObject* parent);
  engine::GameObject* MakeHeart();
  engine::GameObject* MakeFlyingCoin();
  engine::GameObject* MakeFlyingHeart();
  void SetHeartFull(int index, bool full);
  void StopButtonClick();
  bool PausePanelExists();
  engine::Vector2 CanvasPointOfWorld(engine::Vector3 world) const;

  // Hears the run's events (none without a run).
  void Follow(ILevelRun* run);
  // The run's side: whether a pass plays.
  bool RunnerPlaying() const;
  // Follows the play clock of `run` (the current run when the HUD is built, then each one opened).
  void FollowPlayClock(ILevelRun* run);

  std::vector<engine::GameObject*> flyingHearts_;
  Subscription judged_;
  engine::Text* earlyLateWord_ = nullptr;
  Subscription revived_;
  Subscription progressed_;
  Subscription pauseOffered_;
  Subscription endlessCycle_;
  Subscription reviveSettled_;
  Subscription invincibility_;
  Subscription coinShower_;
  Subscription coinShowerEnded_;
  Subscription failReported_;
  Subscription runOpened_;
  Subscription playClock_;
  float lastProgress_ = 0;
  bool warnedNoPause_ = false;
  bool highTidePhase_ = false;  // the score pill wears the high-tide phase colour
};

}  // namespace trilane
