/*
 * Drives the HUD of a level: hearts, score strip, pause button, caught coins and the shield's
 * timer. Build makes the parts once; Init then clears the last run, subscribes to the new one and
 * hands the song to the home panel. During play the runner's signals do most of the work: a
 * judgment goes through ShowJudgment to the score, the theme and the hearts, while Update keeps
 * only what depends on time. The counters kept here (energy, misses, duration) also fill the
 * analytics reports.
 */
#include "game/ui/level/InternalUIController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/data/GameCacheData.h"
#include "game/data/store/MilestoneRule.h"
#include "game/play/LevelRun.h"
#include "game/services/AnalyticsUtility.h"
#include "game/themes/GameThemeController.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/StartupHooks.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/common/LoadUI.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/EarlyLateIndicator.h"
#include "game/ui/level/GoldMoveAnimator.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
#include "game/ui/level/StopUIPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;

namespace {
const Color kWhite = Color::Hex(0xffffff, 1);

// The coin picture where the art is there (drawn in its own colours), else the gold disc.
void UseCoinPicture(engine::Image* image) {
  if (image && image->UseSprite("ui/coin")) image->color = kWhite;
}

engine::Image* FrameOf(const GameObject* heart) { return heart ? heart->GetComponent<engine::Image>() : nullptr; }
// The fill is the first child of a heart, so a heart's child order matters. A missing heart or one
// without children gives null.
engine::Image* FillOf(const GameObject* heart) {
  GameObject* fill = heart && heart->childCount() > 0 ? heart->GetChild(0) : nullptr;
  return fill ? fill->GetComponent<engine::Image>() : nullptr;
}
void SetScale(GameObject* o, float s) {
  if (o) o->transform.localScale = {s, s, 1};
}
}  // namespace

const UIPanelDescription InternalUIController::kDescription = {
    .typeName = "InternalUIController",
    .slot = 0,
    .order = 1,
    .templateName = "UI/InternalUIController",
    .layout = "InternalUIController",
    .layer = UIPanelType::Normal,
    .leaveRank = 2,
};

// The wait after the last heart comes before a running song; an empty name means there is no page
// to report.
const char* InternalUIController::LeavePage() const {
  if (isStay) return "Stay";
  if (isInsertScreen && ILevelRun::Current()) return "inter";
  return "";
}

// Parts only needed while building are bound to locals, the rest to members. Most later uses test
// for null, so a layout that lacks a part costs that part and not the HUD.
void InternalUIController::Build() {
  GameObject* strip = nullptr;
  GameObject* stop = nullptr;
  GameObject* stopIcon = nullptr;
  GameObject* stopLabel = nullptr;
  UILayoutBinding binding;
  binding.Bind("progressScoreUIPanel", strip);
  binding.Bind("stopButton", stop);
  binding.Bind("stopButtonIcon", stopIcon);
  binding.Bind("stopButtonText", stopLabel);
  TRILANE_BIND(binding, stopButton);
  TRILANE_BIND(binding, goParentHp);
  TRILANE_BIND(binding, goSkill);
  TRILANE_BIND(binding, goInvincibleTime);
  TRILANE_BIND(binding, invincibleTimeText);
  TRILANE_BIND(binding, goHappyGold);
  TRILANE_BIND(binding, goHappyCoinsText);
  TRILANE_BIND(binding, goGoldEndPosition);
  TRILANE_BIND(binding, goCoins);
  TRILANE_BIND(binding, goCoinsText);
  TRILANE_BIND(binding, goMiss);
  BuildLayout(binding);

  if (strip) {
    progressScoreUIPanel = strip->AddComponent<ProgressScoreUIPanel>();
    progressScoreUIPanel->Build();
  }

  // The pause picture, or the "II" label when the art is not there.
  if (stopIcon && stopLabel) {
    engine::Image* icon = stopIcon->GetComponent<engine::Image>();
    // The picture is looked up before it is used, so exactly one of icon and label ends up
    // visible.
    const bool pauseIcon = icon && engine::Engine::Instance() && engine::Engine::Instance()->sprites().Find("ui/icon_pause");
    if (pauseIcon) icon->UseSprite("ui/icon_pause");
    stopIcon->SetActive(pauseIcon);
    stopLabel->SetActive(!pauseIcon);
  }
  if (stopButton) stopButton->onClick.AddListener([this] { StopButtonClick(); });
  // Off until StopButtonHide offers it.
  if (stop) stop->SetActive(false);

  if (goGoldEndPosition) UseCoinPicture(goGoldEndPosition->GetComponent<engine::Image>());
  if (goHappyGold) {
    goGoldAnimator = goHappyGold->AddComponent<engine::Animator>();
    // The counter's pulse keeps its pace even when the game's time is slowed or stopped.
    goGoldAnimator->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    engine::AnimationClip glow;
    // The counter swells to 1.12 at 0.1 s and is back to 1 at 0.25 s. X and Y share the curve, so
    // it keeps its shape; the empty path is the animated object itself.
    auto pulse = engine::AnimationCurve::Through({{0, 1}, {0.1f, 1.12f}, {0.25f, 1}},
                                                 engine::AnimationCurve::Interpolation::Smooth);
    glow.Add("", engine::AnimatedProperty::LocalScaleX, pulse).Add("", engine::AnimatedProperty::LocalScaleY, pulse);
    goGoldAnimator->AddState("UI_Glow", glow);
    goHappyGold->SetActive(false);
  }
  if (goMiss) {
    goMissAnimator = goMiss->AddComponent<engine::Animator>();
    goMiss->SetActive(false);
  }
  // Early/late under the grade, made switched off.
  earlyLate = gameObject()->AddComponent<EarlyLateIndicator>();
  earlyLateWord_ = MakePart("earlyLate", gameObject())->GetComponent<engine::Text>();
  // No run yet: this call only hands over the word and switches it off. Init calls it again with
  // the run.
  earlyLate->Follow(nullptr, earlyLateWord_);

  // A run that is already open gave its signal before this HUD could listen, so it is picked up
  // directly; later ones come through Opened.
  FollowPlayClock(ILevelRun::Current());
  runOpened_ = ILevelRun::Opened().Connect([this](ILevelRun& run) { FollowPlayClock(&run); });
}

// isStop is the opposite of the runner's play clock, and Update adds to the played time only while
// it is false. Without a run isStop keeps its last value.
void InternalUIController::FollowPlayClock(ILevelRun* run) {
  playClock_ = run ? run->playClockChanged.Connect([this](bool running) { isStop = !running; }) : Subscription();
}

void InternalUIController::Start() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (root && root->UICanvas) canvasTransform = root->UICanvas->rectTransform();
  if (root) uiCamera = root->UICamera;
}

GameObject* InternalUIController::MakePart(const char* part, GameObject* parent) {
  UILayoutBinding none;
  GameObject* made = UILayoutBuilder::BuildPart(kDescription.layout, part, parent, none);
  // Without its layout the part is still made, plain, so that the counts and paths of a run hold.
  if (!made) {
    made = GameObject::Create(part, parent);
    engine::RectTransform::Require(made);
  }
  return made;
}

// Returns a heart with both images switched off, so the caller decides whether it starts full or
// as an empty frame. Callers may use FrameOf and FillOf on it without a null test.
GameObject* InternalUIController::MakeHeart() {
  GameObject* heart = MakePart("goHp", goParentHp);
  engine::Image* frame = FrameOf(heart);
  engine::Image* fillImage = FillOf(heart);
  // Every heart has both images, as IsHeartFull and the refills expect.
  if (!frame) frame = heart->AddComponent<engine::Image>();
  if (!fillImage) fillImage = GameObject::Create("fill", heart)->AddComponent<engine::Image>();
  // Heart pictures where the art is there (a lost heart keeps its outline), else round dots.
  if (frame->UseSprite("ui/heart_empty")) frame->color = Color::Hex(0xffffff, 0.5f);
  fillImage->UseSprite("ui/heart_full");
  frame->SetEnabled(false);
  fillImage->SetEnabled(false);
  return heart;
}

GameObject* InternalUIController::MakeFlyingCoin() {
  GameObject* coin = MakePart("goHappyCoins", goHappyGold);
  UseCoinPicture(coin->GetComponent<engine::Image>());
  coin->AddComponent<GoldMoveAnimator>()->owner = this;
  return coin;
}

GameObject* InternalUIController::MakeFlyingHeart() {
  GameObject* love = MakePart("goLove", gameObject());
  if (engine::Image* loveImage = love->GetComponent<engine::Image>()) loveImage->UseSprite("ui/heart_full");
  love->AddComponent<GoldMoveAnimator>()->owner = this;
  return love;
}

// A heart counts as full only with frame and fill both on; an empty one still shows its frame.
bool InternalUIController::IsHeartFull(const GameObject* heart) {
  engine::Image* frame = FrameOf(heart);
  engine::Image* fill = FillOf(heart);
  return frame && fill && frame->enabled() && fill->enabled();
}

// Indexes outside the list are ignored, and SetPlayerHPUI relies on that when it gives or takes
// more hearts than there are. Emptying a heart leaves its frame on, so the outline stays.
void InternalUIController::SetHeartFull(int index, bool full) {
  if (index < 0 || index >= static_cast<int>(HPList.size())) return;
  if (engine::Image* frame = FrameOf(HPList[index]); frame && full) frame->SetEnabled(true);
  if (engine::Image* fill = FillOf(HPList[index])) fill->SetEnabled(full);
}

void InternalUIController::HpAnimatorShow(int index) { SetHeartFull(index, true); }

// Order matters here: Hide removes the last run's hearts and coins, the subscriptions move to the
// new run, Show resets the display, and only then does the home panel get the song.
void InternalUIController::Init(ILevelRun* run) {
  // Also switches the HUD off; Show below switches it on again.
  Hide();
  levelRun = run;
  getGold = 0;
  numberHp = 0;
  comboValue = 0;
  deathAudioCount = reviveCount = 0;
  judged_ = run ? run->judged.Connect([this](const RunJudgment& judgment) { ShowJudgment(judgment); })
                : Subscription();
  Follow(run);
  if (earlyLate) earlyLate->Follow(run, earlyLateWord_);
  isStay = false;
  isEnergy = false;
  // A placeholder above 0 until HPInit sets the real number of hearts.
  energy = 1;
  lastProgress_ = 0;
  if (progressScoreUIPanel) progressScoreUIPanel->ScoreInit(0);
  Show();
  SetStarUI(0);
  happyGoldNumber = 0;
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  startPlayUIPanel = root ? root->GetInternalStartUIPanel() : nullptr;
  GameCacheData* cache = GameCacheData::Instance();
  const datatable_level* song = cache ? cache->GetPlayMusicInfoItem() : nullptr;
  if (startPlayUIPanel)
    startPlayUIPanel->Init(song, false);
  else
    engine::Log::Error("InternalUIController: no home panel; the song cannot be started");
}

// Adds hearts to the list. At the start of a song they are full at once; a bought heart begins as
// a frame, and a flying heart fills it on landing.
void InternalUIController::HPInit(int number, bool isAddHp) {
  if (number < 0) {
    engine::Log::Warningf("InternalUIController: {0} hearts asked for; none made", number);
    number = 0;
  }
  for (int i = 0; i < number; ++i) {
    GameObject* heart = MakeHeart();
    heart->transform.localScale = engine::Vector3::one();
    if (!isAddHp) {
      FrameOf(heart)->SetEnabled(true);
      FillOf(heart)->SetEnabled(true);
    } else {
      // The bought heart shows its frame at once and fills when the flying heart lands.
      FrameOf(heart)->SetEnabled(true);
    }
    HPList.push_back(heart);
  }
  energy = number;
  if (!isAddHp) return;
  // The bought heart goes first, so it is the first to be lost.
  std::reverse(HPList.begin(), HPList.end());
  // Runs on unscaled time, so the heart also flies while the game's time is stopped.
  StartSequence(engine::TimeMode::Unscaled, {engine::Step::Wait(0.2), engine::Step::Do([this] {
                                               GameObject* love = MakeFlyingHeart();
                                               flyingHearts_.push_back(love);
                                               if (startPlayUIPanel) {
                                                 love->transform.SetPosition(startPlayUIPanel->GetStartLovePos());
                                                 startPlayUIPanel->PlayVideoButtonHide();
                                               }
                                               // Tested after the wait, since Hide can empty the
                                               // list in the meantime. The bought heart is at index
                                               // 0 after the reversal.
                                               if (!HPList.empty())
                                                 love->GetComponent<GoldMoveAnimator>()->InternalLoveMove(
                                                     HPList[0]->transform.position(), 0);
                                             })});
}

// number is the change in hit points and hp what the run has left. numberHp counts the hearts lost
// so far, from the front: of 3 hearts a miss empties index 0 and leaves numberHp at 1, the next
// empties index 1, and a revive then refills index 1 and brings numberHp back to 1.
void InternalUIController::SetPlayerHPUI(int number, int hp, const HPNote* note) {
  GameCacheData* cache = GameCacheData::Instance();
  // While the in-level guide is at 0, its song changes no hearts and reports no misses.
  if (cache && cache->InternalGuide() == 0 && cache->PlayerPlayMusicID() == cache->GuideMusicName) return;
  // Comes before the hearts are changed, so the wait is already marked when the miss is reported.
  if (hp <= 0) {
    isStay = true;
    DeathAudio();
    energy = 0;
  }
  int hearts = static_cast<int>(HPList.size());
  if (number > 0) {
    for (int k = 1; k <= number; ++k) SetHeartFull(numberHp - k, true);
    numberHp = std::max(0, numberHp - number);
    energy = hearts - numberHp;
    // A gain with no note behind it is a revive.
    if (!note) ++reviveCount;
    return;
  }
  // Once all hearts are gone, further misses are neither counted nor reported.
  if (number < 0 && numberHp < hearts) {
    int lost = -number;
    for (int j = 0; j < lost; ++j) SetHeartFull(numberHp + j, false);
    numberHp = std::min(hearts, numberHp + lost);
    if (note && note->isDouble) ++missDouble;
    ++missTimes;
    energy = hearts - numberHp;
    // The run's own hit points decide: at 0 the energy is 0, even if the list still holds a full
    // heart.
    if (hp <= 0) energy = 0;

    LevelMissReport report;
    report.name = cache ? cache->PlayerPlayMusicID() : std::string();
    // The strip's cycle less one is passed as the count of passes, so cycle 2 counts as 1.
    report.star = ReportStars(lastProgress_, progressScoreUIPanel ? progressScoreUIPanel->endlessCycle - 1 : 0);
    report.energy = energy;
    report.isEnergy = isEnergy;
    report.duration = duration;
    // Whole percent, cut and not rounded: 0.579 gives 57.
    report.rate = static_cast<int>(lastProgress_ * 100);
    if (note) {
      using Kind = HPNote::Kind;
      // Short notes report 1 and long ones 2; as part of a double they become 3 and 4. A note of
      // another kind reports 0.
      report.type = note->kind == Kind::Long ? (note->isDouble ? 4 : 2)
                    : note->kind == Kind::Short ? (note->isDouble ? 3 : 1)
                                                : 0;
      report.isDouble = note->isDouble;
    }
    report.missTimes = missTimes;
    report.inType = cache ? cache->playLevelType : std::string();
    AnalyticsUtility::Track_Level_MIss(report);
  }
}

int InternalUIController::ReportStars(float progress, int ifiniteCount) {
  return MilestoneRule::ForRun(progress, ifiniteCount);
}

// Ties the HUD to a run's signals, or cuts it off from all nine when there is none. A revive is
// passed on as one heart with hp 1 and no note, which keeps it out of the death branch and adds to
// reviveCount.
void InternalUIController::Follow(ILevelRun* run) {
  if (!run) {
    for (Subscription* s : {&revived_, &progressed_, &pauseOffered_, &endlessCycle_, &reviveSettled_, &invincibility_,
                            &coinShower_, &coinShowerEnded_, &failReported_})
      s->Cancel();
    return;
  }
  // A revive gives one heart back.
  revived_ = run->revived.Connect([this] { SetPlayerHPUI(1, 1, nullptr); });
  progressed_ = run->progressed.Connect([this](float progress) { SetStarUI(progress); });
  pauseOffered_ = run->pauseOffered.Connect([this](bool offered) { StopButtonHide(offered); });
  endlessCycle_ = run->endlessCycleStarted.Connect([this](int cycle) {
    if (progressScoreUIPanel) progressScoreUIPanel->InitEndlessMode(cycle);
  });
  reviveSettled_ = run->reviveSettled.Connect([this] { ShutBG(); });
  invincibility_ = run->invincibilityStarted.Connect([this] { ShowInvincibleTime(); });
  coinShower_ = run->coinShowerStarted.Connect([this] { HappyGoldShow(); });
  coinShowerEnded_ = run->coinShowerEnded.Connect([this] { Hide(); });
  // The runner's report comes by reference, and the HUD writes in the figures that it keeps
  // itself.
  failReported_ = run->failReported.Connect([this](LevelFailReport& report) {
    report.energy = energy;
    report.isEnergy = isEnergy;
    report.duration = duration;
    report.missTimes = missTimes;
    report.missDouble = missDouble;
  });
}

// One judgment can touch score, combo, theme and hearts, in that order, and each early return
// leaves out the steps after it. A judgment without a record changes nothing.
void InternalUIController::ShowJudgment(const RunJudgment& judgment) {
  if (!judgment.record) return;
  if (judgment.grade != ComboType::Miss) SetScoresUI(judgment.record->score, false);
  // An ungraded judgment may still move the score, but it shows no grade and costs no heart.
  if (judgment.grade == ComboType::None) return;
  comboValue = judgment.record->combo;
  // The theme's items show the grade, the tap effect, the streak milestones (their "STREAK  N")
  // and the Perfect flash.
  if (GameThemeController* theme = GameThemeController::Instance())
    theme->OnJudged(judgment.grade, comboValue, judgment.lane, judgment.posZ);
  if (judgment.hpChange == 0) return;
  HPNote note;
  note.kind = judgment.shortNote ? HPNote::Kind::Short : HPNote::Kind::Long;
  note.isDouble = judgment.isDouble;
  // A null note tells SetPlayerHPUI that no note caused the change. The note is a local, so its
  // pointer is good for this call only.
  SetPlayerHPUI(judgment.hpChange, judgment.record->hp, judgment.hasNote ? &note : nullptr);
}

void InternalUIController::SetScoresUI(int scoreValue, bool isStart) {
  if (!progressScoreUIPanel) return;
  if (isStart)
    progressScoreUIPanel->ScoreInit(0);
  else
    progressScoreUIPanel->ScoreUpDate(scoreValue);
}

void InternalUIController::SetStarUI(float progress) {
  // std::clamp doesn't catch a value that is not a number, so it is turned into 0 first.
  if (!std::isfinite(progress)) progress = 0;
  lastProgress_ = std::clamp(progress, 0.0f, 1.0f);
  if (progressScoreUIPanel) progressScoreUIPanel->ProgressUpDate(lastProgress_);
}

bool InternalUIController::PausePanelExists() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  return root && root->GetStopUIPanel() != nullptr;
}

void InternalUIController::StopButtonHide(bool isShow) {
  if (!stopButton) return;
  // A pause button that opens nothing is not offered.
  stopButton->gameObject()->SetActive(isShow && PausePanelExists());
}

void InternalUIController::StopButtonClick() {
  // The button is shown only when a pause panel exists (StopButtonHide).
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  StopUIPanel* pause = root ? root->GetStopUIPanel() : nullptr;
  if (!pause) {
    engine::Log::Error("InternalUIController: pause pressed without a pause panel");
    return;
  }
  // false marks a pause the player chose, unlike the one forced when the focus is lost.
  pause->Show(levelRun ? levelRun->CurrentGameData() : GameData{}, false);
}

// Starts the shield's timer, or starts it over if it is running. The full time is written at once;
// Update counts it down and takes the display away.
void InternalUIController::ShowInvincibleTime() {
  isInvincible = true;
  numberInvincibleTime = 0;
  if (goInvincibleTime) goInvincibleTime->SetActive(true);
  GameCacheData* cache = GameCacheData::Instance();
  if (invincibleTimeText) invincibleTimeText->text = std::to_string(cache ? cache->InvincibleTime : 0);
}

void InternalUIController::InternalUIStartAnimatorStart() {
  if (progressScoreUIPanel) progressScoreUIPanel->InitShow();
  if (goParentHp) goParentHp->SetActive(true);
  if (stopButton) SetScale(stopButton->gameObject(), 1);
  SetScale(goSkill, 1);
}

void InternalUIController::InternalUIStartAnimatorDeath(float progress, bool isShow) {
  if (goParentHp) goParentHp->SetActive(true);
  if (stopButton) SetScale(stopButton->gameObject(), 1);
  SetScale(goSkill, 1);
  if (progressScoreUIPanel) progressScoreUIPanel->Show(progress, isShow);
}

void InternalUIController::InternalUIStartAnimator() {
  if (progressScoreUIPanel) SetScale(progressScoreUIPanel->gameObject(), 1);
  GameCacheData* cache = GameCacheData::Instance();
  // The pause button is offered here only once the guide value is no longer 0.
  if (cache && cache->ExternalGuide() != 0) StopButtonHide(true);
}

// The button and goSkill are hidden by scale and not switched off. Whether the pause button is
// active is StopButtonHide's decision, and it survives this way until the scale goes back to 1.
void InternalUIController::HpHide() {
  if (goParentHp) goParentHp->SetActive(false);
  if (stopButton) SetScale(stopButton->gameObject(), 0);
  SetScale(goSkill, 0);
}

void InternalUIController::Show() {
  // The strip stays at scale 0 until InternalUIStartAnimator opens it.
  if (progressScoreUIPanel) SetScale(progressScoreUIPanel->gameObject(), 0);
  if (goHappyCoinsText) goHappyCoinsText->text = "0";
  if (goHappyGold) goHappyGold->SetActive(false);
  if (goMiss) goMiss->SetActive(false);
  if (goCoins) goCoins->SetActive(false);
  if (goCoinsText) goCoinsText->text = "0";
  ShowHideLoad(false);
  missDouble = 0;
  missTimes = 0;
  timeNumber = 0;
  duration = 0;
  // The phase and its flag are reset together; if they differed, Update would miss the next change
  // of tide.
  if (progressScoreUIPanel) progressScoreUIPanel->DefaultPhase();
  highTidePhase_ = false;
  gameObject()->SetActive(true);
  if (stopButton) stopButton->gameObject()->SetActive(false);
  isInvincible = false;
  numberInvincibleTime = 0;
  if (goInvincibleTime) goInvincibleTime->SetActive(false);
}

void InternalUIController::ShowHideLoad(bool isShow) {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (LoadUI* load = root ? root->GetloadUI() : nullptr) load->ShowHide(isShow);
}

// Ends what a run put on the screen. The lists are emptied along with their objects, so no later
// call reaches a destroyed heart or coin through them.
void InternalUIController::Hide() {
  HpHide();
  if (stopButton) stopButton->gameObject()->SetActive(false);
  for (GameObject* heart : HPList) GameObject::Destroy(heart);
  HPList.clear();
  for (GameObject* coin : coinsListPooling) GameObject::Destroy(coin);
  coinsListPooling.clear();
  for (GameObject* love : flyingHearts_) GameObject::Destroy(love);
  flyingHearts_.clear();
  gameObject()->SetActive(false);
}

void InternalUIController::HappyGoldShow() {
  if (goHappyGold) goHappyGold->SetActive(true);
}

// Goes from the lanes' world through the main camera to a screen point, and from there into the
// coin counter's rectangle. Without a camera or counter, or when the point can't be mapped, the
// result is the zero point.
engine::Vector2 InternalUIController::CanvasPointOfWorld(engine::Vector3 world) const {
  engine::Camera* main = engine::Camera::main();
  if (!main || !goHappyGold) return {};
  engine::Vector3 screen = main->WorldToScreenPoint(world);
  engine::Vector2 local;
  engine::RectTransform* parent = engine::RectTransform::Require(goHappyGold);
  if (!parent->ScreenPointToLocalPoint({screen.x, screen.y}, local)) return {};
  return local;
}

// getGold counts the tap at once, while the number on screen follows when the coin lands. With
// three coins in the air getGold is already three ahead of happyGoldNumber.
void InternalUIController::GoldMove(engine::Vector3 worldPosition) {
  ++getGold;
  GameObject* coin = nullptr;
  if (!coinsListPooling.empty()) {
    coin = coinsListPooling.front();
    coinsListPooling.erase(coinsListPooling.begin());
  } else {
    coin = MakeFlyingCoin();
  }
  coin->SetParent(goHappyGold, false);
  coin->transform.localScale = engine::Vector3::one();
  // The coin starts where it was tapped on the lanes, as a point of the counter's rectangle
  // (relative to its pivot, so the coin is anchored at that pivot).
  engine::RectTransform* rect = engine::RectTransform::Require(coin);
  engine::Vector2 pivot = engine::RectTransform::Require(goHappyGold)->pivot();
  rect->SetAnchors(pivot, pivot);
  rect->SetAnchoredPosition(CanvasPointOfWorld(worldPosition));
  coin->SetActive(true);
  coin->GetComponent<GoldMoveAnimator>()->HappyTimeGoldMove(goGoldEndPosition->transform.position());
}

void InternalUIController::HappyGoldUpdata(int value, GameObject* coin) {
  happyGoldNumber += value;
  if (goHappyCoinsText) goHappyCoinsText->text = std::to_string(happyGoldNumber);
  // Played only while the counter is visible; a coin that lands after it was hidden still counts.
  if (goGoldAnimator && goGoldAnimator->gameObject()->activeInHierarchy()) goGoldAnimator->Play("UI_Glow");
  if (coin) {
    coin->SetActive(false);
    // Back in the pool for the next tap: GoldMove takes coins from the front and makes a new one
    // only when none is free.
    coinsListPooling.push_back(coin);
  }
}

void InternalUIController::ShutBG() {
  if (startPlayUIPanel) startPlayUIPanel->ShutBG();
}

void InternalUIController::DeathAudio() {
  // The death sound has no clip in this build; the request is counted so that a run's single
  // death sound can be checked.
  ++deathAudioCount;
}

void InternalUIController::Update() {
  // The song's high-tide look, from a theme mark to the next, is the score pill's phase.
  if (GameThemeController* theme = GameThemeController::Instance()) {
    const bool high = theme->ThemeNumber() != -1 && !theme->IsLowTide();
    // Acts on a change only, so the strip is not told its phase each frame. The flag waits for the
    // strip, which keeps the two in step.
    if (high != highTidePhase_ && progressScoreUIPanel) {
      highTidePhase_ = high;
      if (high) progressScoreUIPanel->PhaseTransformation();
      else progressScoreUIPanel->DefaultPhase();
    }
  }
  float dt = engine::Time::deltaTime();
  if (isInvincible) {
    numberInvincibleTime += dt;
    GameCacheData* cache = GameCacheData::Instance();
    float total = cache ? static_cast<float>(cache->InvincibleTime) : 0;
    // Without a store the total is 0, so the shield display closes on the first frame.
    if (numberInvincibleTime >= total) {
      isInvincible = false;
      numberInvincibleTime = 0;
      if (goInvincibleTime) goInvincibleTime->SetActive(false);
    } else if (invincibleTimeText) {
      // Rounded up, so the last second reads 1 and not 0: with 3 s in all and 0.4 gone it shows 3.
      invincibleTimeText->text = std::to_string(static_cast<int>(std::ceil(total - numberInvincibleTime)));
    }
  }
  if (!isStop) {
    timeNumber += dt;
    // Whole seconds rounded up: 12.1 s of play is reported as 13.
    duration = static_cast<int>(std::ceil(timeNumber));
  }
}

// Pauses the song when the app loses the focus. An advert takes the focus as well, so that case is
// left out, and so is a HUD that is not on screen or a run that is not playing.
void InternalUIController::OnApplicationFocus(bool focused) {
  if (focused) return;
  if (StartupHooks::Current().IsInAD()) return;
  if (!gameObject()->activeInHierarchy()) return;
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (!root || !RunnerPlaying() || !root->GetAllInternalUIPanelIsShow()) return;
  // Forced: without its quit button.
  if (StopUIPanel* pause = root->GetStopUIPanel()) {
    pause->Show(levelRun ? levelRun->CurrentGameData() : GameData{}, true);
    return;
  }
  // Logged once per HUD, so switching between apps doesn't fill the log.
  if (!warnedNoPause_) engine::Log::Info("InternalUIController: focus lost during play; no pause panel to open");
  warnedNoPause_ = true;
}

// ---- The level runner's side ----

bool InternalUIController::RunnerPlaying() const { return levelRun && levelRun->Playing(); }

}  // namespace trilane
