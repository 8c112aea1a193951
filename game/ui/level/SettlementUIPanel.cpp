/*
 * Runs the results screen: it stores the run's milestones and score, reveals them, pays the coins
 * and leaves for the next song. Show saves the result and prepares the widgets, while Present
 * starts the sound, the counting and the needle; with an interstitial in between either may come
 * first, and four flags make the later one start the presentation once. The player then takes the
 * multiplied reward for a video or the plain one. Both go through Pay, whose coin flight leads to
 * SkinUIPanelShow and on to a song offer or NextButtonCilck. isRewards admits one payment a
 * showing.
 */
#include "game/ui/level/SettlementUIPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/audio/SoundEffects.h"
#include "game/data/GameCacheData.h"
#include "game/data/store/MilestoneRule.h"
#include "game/data/store/OffsetRule.h"
#include "game/services/AdvertisingVideoController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/RewardedOffer.h"
#include "game/services/NativeAdPanel.h"
#include "game/services/ServiceHooks.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/StartupHooks.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/home/AutoUIPanelController.h"
#include "game/ui/common/SoundWaveUI.h"
#include "game/ui/home/TokensUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
#include "game/ui/level/StarCrownShowAnimator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Sequence.h"
#include "platform/engine/prefs/PlayerPrefs.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

using engine::Color;
using engine::GameObject;

namespace {
constexpr float kNoThanksDelay = 1.0f;

// The needle's zones, left to right: the lower edge of each and its multiplier.
struct Zone {
  float from;
  int multiple;
};
// An edge belongs to the zone it opens: -351 pays 3 times, -351.5 still 2 times. The first edge
// lies far below the needle's travel, so it acts as no lower limit at all.
constexpr Zone kZones[] = {{-1e9f, 2}, {-351, 3}, {-230, 4}, {-80, 5}, {81, 4}, {233, 3}, {355, 2}};

InternalUIController* Hud() { return InternalUIRootUIPanel::CurrentHud(); }

TokensUIPanel* CurrencyBar() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  return root ? root->GetTokensUIPanel() : nullptr;
}

bool IsDayNew() { return StartupHooks::Current().IsDayNew(); }

bool IsDebug() { return ServiceHooks::Current().IsDebug(); }

// The stored sound switch serves directly as the volume; without a store the sound plays at full
// volume.
float SoundVolume() {
  GameCacheData* store = GameCacheData::Instance();
  return store ? static_cast<float>(store->SoundSwitch()) : 1.0f;
}
}  // namespace

// The last zone whose edge lies at or left of `p` wins, so kZones must stay sorted by edge. At 100
// the edges up to 81 match and the answer is 4; at 0 the last match is -80 and the answer is 5.
int SettlementUIPanel::MultipleAt(float p) {
  int m = kZones[0].multiple;
  for (const Zone& z : kZones)
    if (p >= z.from) m = z.multiple;
  return m;
}

// ---- Layout ----

const UIPanelDescription SettlementUIPanel::kDescription = {
    .typeName = "SettlementUIPanel",
    .slot = 6,
    .order = 5,
    .templateName = "UI/SettlementUIPanel",
    .layout = "SettlementUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = false,  // it hides itself once built
    .holdsPlay = true,
    .leavePage = "settle",
    .leaveRank = 3,
    .autoPress = {"noThanksButton"},  // the plain reward
};

// Binds the layout's named parts to the members, then adds what the layout does not carry: the
// glow's animation, the milestone icons' animators and the button listeners. Parts may be missing,
// so they are tested for null here and where they are used later.
void SettlementUIPanel::Build() {
  GameObject* root = gameObject();
  std::array<GameObject*, 3> stars{}, crowns{}, trophies{};
  GameObject* native = nullptr;
  engine::Image* coinIcon = nullptr;
  UILayoutBinding binding;
  TRILANE_BIND(binding, goVictoryParticle);
  TRILANE_BIND(binding, musicIcon);
  TRILANE_BIND(binding, noMusicIcon);
  TRILANE_BIND(binding, goNewMusicIcon);
  TRILANE_BIND(binding, musicNameText);
  TRILANE_BIND(binding, artName);
  binding.Bind("goStarRow", allGoStar[0]);
  binding.Bind("goCrownRow", allGoStar[1]);
  binding.Bind("goTrophyRow", allGoStar[2]);
  binding.BindAll("goStar", stars);
  binding.BindAll("goCrown", crowns);
  binding.BindAll("goTrophy", trophies);
  TRILANE_BIND(binding, scoreText);
  TRILANE_BIND(binding, goBest);
  TRILANE_BIND(binding, multipleText);
  TRILANE_BIND(binding, rewardsImage);
  TRILANE_BIND(binding, ad_Button);
  TRILANE_BIND(binding, coinIcon);
  TRILANE_BIND(binding, playGoldText);
  TRILANE_BIND(binding, goGoldStartPosition);
  TRILANE_BIND(binding, noThanksButton);
  TRILANE_BIND(binding, plainGoldText);
  TRILANE_BIND(binding, goNewTips);
  TRILANE_BIND(binding, offsetButton);
  TRILANE_BIND(binding, offsetButtonText);
  binding.Bind("NativeAdPanel", native);
  BuildLayout(binding);

  // A warm glow behind the card when a milestone was earned, pulsing slowly.
  if (goVictoryParticle) {
    auto* glow = goVictoryParticle->AddComponent<engine::Animator>();
    glow->updateMode = engine::Animator::UpdateMode::UnscaledTime;
    engine::AnimationClip pulse;
    pulse.loop = true;
    engine::AnimationCurve breathe = engine::AnimationCurve::Through({{0, 0.92f}, {1.2f, 1.06f}, {2.4f, 0.92f}},
                                                                     engine::AnimationCurve::Interpolation::Smooth);
    pulse.Add("", engine::AnimatedProperty::LocalScaleX, breathe).Add("", engine::AnimatedProperty::LocalScaleY, breathe);
    glow->AddState("Victory", pulse);
    // The glow waits switched off until Present finds at least one milestone earned.
    goVictoryParticle->SetActive(false);
  }

  // The milestones: one row of three shows, stars, crowns or trophies by how far the run went.
  const std::array<GameObject*, 3>* rows[] = {&stars, &crowns, &trophies};
  const StarCrownShowAnimator::Kind kinds[] = {StarCrownShowAnimator::Kind::Star, StarCrownShowAnimator::Kind::Crown,
                                               StarCrownShowAnimator::Kind::Trophy};
  // The nine icons lie in one list, row by row: the middle crown (r = 1, i = 1) is entry 4.
  // NewNewStarCrownTrophyAnimator picks its row with the same arithmetic, so the two must change
  // together.
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 3; ++i)
      if (GameObject* icon = (*rows[r])[i]) goStarList[r * 3 + i] = StarCrownShowAnimator::Attach(kinds[r], icon);

  if (ad_Button) ad_Button->onClick.AddListener([this] { Ad_ButtonClcik(); });
  if (coinIcon && coinIcon->UseSprite("ui/coin")) coinIcon->color = Color::Hex(0xffffff, 1);
  if (noThanksButton) noThanksButton->onClick.AddListener([this] { NoThanksButtonClick(); });
  if (offsetButton) offsetButton->onClick.AddListener([this] { OffsetButtonClick(); });
  // The native advert of the results screen: a sponsored strip at the top, shown when one comes.
  if (native) native->AddComponent<NativeAdPanel>();

  mainAudioSource->SetClip(sfx::VictoryChime());
  root->SetActive(false);
  SoundWaveUI::HideShown();
}

// Both tweens call back into this panel, so they must not outlive it.
void SettlementUIPanel::OnDestroy() {
  tweener.Kill(false);
  dtweenOne.Kill(false);
}

// Negative amounts count as zero, and the bonus is rounded down: a base of 20 with 15 coins gives
// 35, and a coinAddPercent of 0.1 would add 3 for a total of 38. HeadShow sets that percentage to
// 0 for each showing.
int SettlementUIPanel::PlainReward() const {
  int b = std::max(0, gameData.ScoreNoConver) + std::max(0, gameData.Coin);
  return b + static_cast<int>(std::floor(coinAddPercent * static_cast<float>(b)));
}

// ---- Opening ----

void SettlementUIPanel::Show(const GameData& data) {
  GameCacheData* cache = GameCacheData::Instance();
  InternalUIController* hud = Hud();
  if (engine::Engine* engine = engine::Engine::Instance()) engine->time().timeScale = 1;
  if (cache) cache->isSettlement = true;
  if (TokensUIPanel* bar = CurrencyBar()) bar->ShowHide(true);
  gameObject()->SetActive(true);
  gameObject()->SetAsLastSibling();
  // The same panel object serves one result after another, so the state of the last showing is
  // cleared first. held_ and released_ are left alone on purpose: OnFinished sets them before it
  // calls Show, and clearing them here would lose the hold or an advert's end that has already
  // come.
  isRewards = false;
  isFirst = false;
  paidCoins = 0;
  revealed_ = 0;
  shown_ = false;
  presented_ = false;
  // Steps still waiting from an earlier showing would otherwise reveal icons or the button in this
  // one.
  StopAllSequences();
  // Kept for the whole showing, so that the later reports still name the song just played after
  // the next one has been chosen.
  songPath_ = cache ? cache->PlayerPlayMusicID() : std::string();

  // Has to be read before ResultData stores this run's count for the song, or the run would be
  // judged against its own result.
  isFirst = cache && cache->GetMusicStarCrownCount(songPath_) <= 2;
  AnalyticsUtility::UserAdd_NewUserLevelsWin(songPath_);
  AnalyticsUtility::UserAdd_LevelsWin(songPath_);

  // The HUD's shower counter is the run's record of the coins caught; the runner's copy is read
  // here, so the larger of the two is the run's.
  int caught = hud ? hud->getGold : 0;
  if (hud) hud->Hide();
  if (cache) cache->rewards().ResultCounted();
  if (AutoUIPanelController* popups = AutoUIPanelController::Instance()) popups->LevelNumber(popups->LevelNumber() + 1);

  // The panel works on its own copy, because the coin count and the base reward are changed below.
  gameData = data;
  gameData.Coin = std::max(gameData.Coin, caught);
  if (cache) cache->UnlockAllMusic();
  score = gameData.Score;
  if (goVictoryParticle) goVictoryParticle->SetActive(false);
  // Whatever the run delivered in this field is replaced by the fixed base reward; PlainReward
  // adds the coins caught to it.
  gameData.ScoreNoConver = kBaseReward;
  if (hud && hud->progressScoreUIPanel) hud->progressScoreUIPanel->InitHide();
  if (cache && cache->InternalGuide() == 0) cache->InternalGuide(1);

  AnalyticsUtility::Track_Ads_Show("AdSettleReward", songPath_);
  // Sets getStarCrownCount and sumStarCrownCount, which the victory report, the challenge branch
  // and Present read afterwards.
  ResultData();
  HeadShow();
  mainAudioSource->SetVolume(SoundVolume());

  LevelVictoryReport report;
  report.name = songPath_;
  report.star = getStarCrownCount + MilestoneRule::RunPassBonus(gameData.IfiniteCount);
  const RunRecord* record = RunnerRecord();
  // Without a level runner there is no record, and the report goes out with no revives.
  report.revive = record ? record->revives : 0;
  if (record) report.miss = record->missTimes;
  OfferOffsetCorrection(record);
  if (hud) {
    report.energy = hud->energy;
    report.isEnergy = hud->isEnergy;
    report.duration = hud->duration;
    report.missTimes = hud->missTimes;
    report.missDouble = hud->missDouble;
  }
  report.isFirst = isFirst;
  AnalyticsUtility::Track_Level_Victory(report);

  if (cache) {
    // The guide moves one stage a result. The first result sets GuideInternalStart to 1 and a
    // later one raises it to 2; without the else, the first result would run through both stages
    // at once.
    if (cache->ExternalGuide() == 0) {
      cache->ExternalGuide(4);
      cache->ExternalResurrectionGuide(1);
      cache->GuideInternalStart(1);
    } else if (cache->GuideInternalStart() == 1) {
      cache->GuideInternalStart(2);
    }
    // A challenge's own result panel is not part of this build: a challenge result goes on to the
    // song played before it, like one taken from that panel.
    isChallengeLevel = cache->ChallengeLevelPattern() == 1;
    // Remembered in the member because NextButtonCilck asks again on leaving, to choose the next
    // song in the challenge's own way.
    if (isChallengeLevel) {
      cache->SetChallengeLevelMusicStar(sumStarCrownCount);
      engine::Log::Warning("SettlementUIPanel: no challenge panel in this build; the challenge result is stored");
    } else {
      cache->NextMusicInfo();
    }
    int scored = cache->CompleteLevelNumber();
    if (scored == 2) cache->CompleteLevelNumbers(1);
    if (scored == 3) cache->CompleteLevelNumbers(2);
  }
  if (NativeAdPanel* native = NativeAdPanel::Instance()) native->ShowNativeAD();
  ++showCount;
  if (engine::Engine* engine = engine::Engine::Instance()) engine->Mark("result");
  shown_ = true;
  // With no advert holding the screen the presentation starts at once. If the advert ended before
  // this point, Present has already set released_ and returned, so it is called again here.
  if (!held_ || released_) Present();
}

// The order matters: the milestones are counted and stored first, SetScore then resets the icons,
// and the last call chooses the row from the count.
void SettlementUIPanel::ResultData() {
  GameCacheData* cache = GameCacheData::Instance();
  // Cleared first, so a song without a table row shows blank texts and not the names from the last
  // result.
  if (musicNameText) musicNameText->text.clear();
  if (artName) artName->text.clear();
  if (const datatable_level* row = cache ? cache->GetMusicInfo(songPath_) : nullptr) {
    if (musicNameText) musicNameText->text = row->musicName;
    if (artName) artName->text = row->artName;
  }
  StarCrownSettlementMethods(gameData.Progress);
  SetScore();
  NewNewStarCrownTrophyAnimator(getStarCrownCount);
}

// Works out two numbers: getStarCrownCount is what this pass earned, and sumStarCrownCount adds
// the bonus for endless passes already completed. It adds to running totals in the store, so
// calling it twice for one result would count the run twice.
void SettlementUIPanel::StarCrownSettlementMethods(float progress) {
  GameCacheData* cache = GameCacheData::Instance();
  int m = MilestoneRule::AtProgress(progress);
  sumStarCrownCount = m + MilestoneRule::StoredPassBonus(gameData.IsIfiniteMode, gameData.IfiniteCount);
  getStarCrownCount = m;
  // The two counts are set even without a store, so the icons can still be shown.
  if (!cache) return;
  if (gameData.IsIfiniteMode)
    cache->SetEndlessPatternStar(songPath_, sumStarCrownCount);
  else
    cache->SetNormalPatternStar(songPath_, sumStarCrownCount);
  cache->SetMusicStarCrownCount(songPath_, sumStarCrownCount);
  cache->GetSumStarNumber();
  // The lifetime total grows by this pass's milestones alone, without the pass bonus, and is
  // updated before Track_Star_Get reports it.
  cache->PlayGameStarSum(cache->PlayGameStarSum() + m);
  if (m >= cache->DailySongDeliveryCompleteStar)
    cache->SetDailySongDeliveryComplete(cache->GetDailySongDeliveryComplete() + 1);
  if (m >= cache->newSongNumberStar) ++cache->playNumber;
  AnalyticsUtility::Track_Star_Get(cache->PlayGameStarSum(), sumStarCrownCount,
                                   gameData.IsSuccess ? "Victory" : "Fail", IsDayNew(), songPath_);
}

void SettlementUIPanel::SetScore() {
  GameCacheData* cache = GameCacheData::Instance();
  if (goBest) goBest->SetActive(false);
  // The store's answer is kept for later: the mark for a new best stays hidden until CountScoreUp
  // has reached the final figure.
  isNewBest = cache && cache->SetMaxScore(songPath_, score);
  if (cache && gameData.IsIfiniteMode) cache->SetEndlessPatternScore(songPath_, score);
  for (StarCrownShowAnimator* icon : goStarList)
    if (icon) icon->SettlementEnd();
  tweener.Kill(false);
  if (scoreText) scoreText->text = "0";
}

// Counts from 0 to the score in uiSpeed seconds of unscaled time, and only then shows the mark for
// a new best. Without a tween manager the end state is set directly.
void SettlementUIPanel::CountScoreUp() {
  tweener.Kill(false);
  tween::TweenManager* tweens = tween::TweenManager::Instance();
  // Writes the integer itself at the end, because the tween counts in floats, which hold whole
  // numbers exactly only up to 16,777,216.
  auto done = [this] {
    if (scoreText) scoreText->text = std::to_string(score);
    if (goBest) goBest->SetActive(isNewBest);
  };
  if (!tweens) {
    done();
    return;
  }
  tweener = tweens->FromTo(0, static_cast<float>(score), uiSpeed, [this](float v) {
    if (scoreText) scoreText->text = std::to_string(static_cast<int>(std::floor(v)));
  });
  tweener.SetEase(tween::Ease::Linear)
      .SetUpdate(engine::TimeMode::Unscaled)
      .SetLink(gameObject(), tween::LinkMode::KillOnDestroy)
      .OnComplete(done);
}

// Turns the total of 0 to 9 into a row and a number of icons to light. A total of 5 gives row (5 +
// 2) / 3 = 2, the crowns, with 5 - 3 = 2 to light; 3 stays in row 1 with all three lit.
void SettlementUIPanel::NewNewStarCrownTrophyAnimator(int m) {
  int v = m + MilestoneRule::StoredPassBonus(gameData.IsIfiniteMode, gameData.IfiniteCount);
  v = std::clamp(v, 0, 9);
  // A total of 0 would give row 0, so the lower limit of 1 shows the star row with nothing to
  // light.
  int row = std::max(1, (v + 2) / 3);
  for (int i = 0; i < 3; ++i) starCrownTrophyList[i] = goStarList[(row - 1) * 3 + i];
  for (int r = 0; r < 3; ++r)
    if (allGoStar[r]) allGoStar[r]->SetActive(r == row - 1);
  toReveal_ = v - 3 * (row - 1);
}

// The waits run one after another, so icon i lights (i + 1) * showTime seconds after the start.
// With nothing to reveal no sequence is started.
void SettlementUIPanel::RevealMilestones() {
  std::vector<engine::Step> steps;
  for (int i = 0; i < toReveal_; ++i) {
    steps.push_back(engine::Step::Wait(showTime));
    steps.push_back(engine::Step::Do([this, i] {
      if (starCrownTrophyList[i]) starCrownTrophyList[i]->SettlementStart();
      // Counts the step even where the layout had no icon, so the count still arrives at
      // toReveal_.
      ++revealed_;
    }));
  }
  if (!steps.empty()) StartSequence(engine::TimeMode::Unscaled, std::move(steps));
}

// Puts the head and the reward area into their opening state: hints off, needle at its left end
// and the plain reward's button hidden until Present's delay has passed.
void SettlementUIPanel::HeadShow() {
  if (noMusicIcon) noMusicIcon->SetActive(true);
  if (goNewMusicIcon) goNewMusicIcon->SetActive(false);
  if (goNewTips) goNewTips->SetActive(false);
  coinAddPercent = 0;
  dtweenOne.Kill(false);
  SetNeedle(-kNeedleReach);
  if (noThanksButton) noThanksButton->gameObject()->SetActive(false);
}

// ---- Presentation ----

void SettlementUIPanel::HoldPresentation() {
  // Must come before Show, which looks at held_ to decide whether it may present the result
  // itself.
  held_ = true;
  released_ = false;
}

// Called by Show, or when the interstitial ends. A call before Show has finished only leaves
// released_ set for Show to find, and a second call in the same showing does nothing.
void SettlementUIPanel::Present() {
  released_ = true;
  if (!shown_ || presented_) return;
  presented_ = true;
  if (getStarCrownCount > 0 && goVictoryParticle) {
    goVictoryParticle->SetActive(true);
    if (auto* glow = goVictoryParticle->GetComponent<engine::Animator>()) glow->Play("Victory");
    mainAudioSource->SetVolume(SoundVolume());
    mainAudioSource->Play();
  }
  CountScoreUp();
  RevealMilestones();
  StartNeedle();
  // The delay counts from the presentation and not from Show, so time spent in an advert does not
  // use it up.
  StartSequence(engine::TimeMode::Unscaled, {engine::Step::Wait(kNoThanksDelay), engine::Step::Do([this] {
                  if (noThanksButton) noThanksButton->gameObject()->SetActive(true);
                })});
}

// ---- The needle ----

void SettlementUIPanel::SetNeedle(float p) {
  if (rewardsImage) engine::RectTransform::Require(rewardsImage)->SetAnchoredPosition({p, 0});
  multiple = MultipleAt(p);
  if (multipleText) multipleText->text = engine::Format("x{0}", multiple);
  if (playGoldText) playGoldText->text = std::to_string(VideoReward());
}

// The needle swings between its two ends without stopping until it is paused or killed, slowing
// down towards each end. Without a tween manager it stays at the left end, and the multiplier of
// that zone applies.
void SettlementUIPanel::StartNeedle() {
  dtweenOne.Kill(false);
  SetNeedle(-kNeedleReach);
  tween::TweenManager* tweens = tween::TweenManager::Instance();
  if (!tweens) return;
  dtweenOne = tweens->FromTo(-kNeedleReach, kNeedleReach, kNeedleSeconds, [this](float p) { SetNeedle(p); });
  dtweenOne.SetEase(tween::Ease::InOutSine)
      .SetLoops(-1, tween::LoopType::Yoyo)
      .SetUpdate(engine::TimeMode::Unscaled)
      .SetLink(gameObject(), tween::LinkMode::KillOnDestroy);
}

void SettlementUIPanel::PauseNeedle() { dtweenOne.Pause(); }

void SettlementUIPanel::ResumeNeedle() {
  // Once a reward is taken the needle stays put, also when an answer from the video arrives late.
  if (!isRewards) dtweenOne.Play();
}

// ---- The reward ----

void SettlementUIPanel::Ad_ButtonClcik() {
  if (isRewards) return;
  PauseNeedle();
  // In debug the reward is paid at once, without a video.
  if (IsDebug()) {
    PlayVideoAdRewards();
    return;
  }
  // Just the reward answer pays. After either failure the needle runs on and isRewards is still
  // false, so the player may try again or take the plain reward.
  RewardedOffer::Play<SettlementUIPanel>(
      *this, {RewardADScene::Unlock_Settle_Level, "AdSettleReward", songPath_, "SettlementUIPanel", "for the reward"},
      {[](SettlementUIPanel& p) { p.PlayVideoAdRewards(); }, [](SettlementUIPanel& p) { p.NewFilailTap(); },
       [](SettlementUIPanel& p) { p.AdDisplay(); }, [](SettlementUIPanel& p) { p.AdHide(); },
       [](SettlementUIPanel& p) { p.AdDisplayFilail(); }});
}

void SettlementUIPanel::NewFilailTap() {
  Flash(goNewTips);
  ResumeNeedle();
}

void SettlementUIPanel::AdDisplayFilail() { ResumeNeedle(); }

// Tests isRewards again, since the tap and the end of the video lie apart and the plain reward may
// have been taken in between.
void SettlementUIPanel::PlayVideoAdRewards() {
  if (isRewards) return;
  isRewards = true;
  PauseNeedle();
  Pay(VideoReward(), "VictoryReward", true);
  AnalyticsUtility::AttributionTrack_CoinsGetdouble();
}

void SettlementUIPanel::NoThanksButtonClick() {
  // Offered a second after the results open: the player first sees what the video would pay.
  if (isRewards || (noThanksButton && !noThanksButton->gameObject()->activeSelf())) return;
  isRewards = true;
  Pay(PlainReward(), "Victory", false);
}

// Adds the coins to the store, commits, reports, and only then starts the animation that leads out
// of the screen. Callers set isRewards first; Pay itself does not guard against a second call.
void SettlementUIPanel::Pay(int coins, const char* reason, bool isDouble) {
  paidCoins = coins;
  GameCacheData* cache = GameCacheData::Instance();
  int total = cache ? cache->PlayerGoldUpdate(IncreaseOrDecrease::Increase, coins) : 0;
  // The coins fly from here on: the payment is on disk before the player sees it.
  if (engine::PlayerPrefs* prefs = engine::PlayerPrefs::Instance()) prefs->CommitFrame();
  AnalyticsUtility::Track_Coins_Get(total, coins, reason, songPath_, isDouble);
  engine::Vector2 start = goGoldStartPosition ? engine::RectTransform::Require(goGoldStartPosition)->anchoredPosition()
                                              : engine::Vector2{0, 0};
  // The currency bar calls back when its last coin lands, frames from now.
  std::function<void()> next = engine::Ref<SettlementUIPanel>(this).Bind([](SettlementUIPanel& p) { p.SkinUIPanelShow(); });
  // Without a currency bar there is no flight to wait for, so the way out is taken directly and
  // the player is not left on a finished screen.
  if (TokensUIPanel* bar = CurrencyBar())
    bar->SettlementGoldAnimator(start, next);
  else
    next();
}

void SettlementUIPanel::SkinUIPanelShow() {
  GameCacheData* cache = GameCacheData::Instance();
  PauseNeedle();
  if (cache) cache->isSettlement = false;
  // When a song offer opens, it takes over from here and this panel does not leave for the next
  // song itself.
  if (OfferSong()) return;
  StartupHooks::Current().ShowSongLoading();
  // Leaves one frame after the loading screen was asked for, so that it can come up before Hide
  // takes this panel away. "-1" keeps the song already chosen.
  StartSequence(engine::TimeMode::Unscaled, {engine::Step::NextFrame(), engine::Step::Do([this] { NextButtonCilck("-1", "next"); })});
}

void SettlementUIPanel::Flash(GameObject* hint) {
  if (!hint) return;
  // Switched off first, because switching on a hint that is already on would change nothing; this
  // way a repeated failure activates it afresh.
  hint->SetActive(false);
  hint->SetActive(true);
}

// ---- Leaving ----

void SettlementUIPanel::NextButtonCilck(const std::string& settlementMusicName, const std::string& sqType) {
  GameCacheData* cache = GameCacheData::Instance();
  std::string inType = cache ? cache->playLevelType : std::string();
  AnalyticsUtility::Track_Settle_Quit(songPath_, sqType, inType, IsDayNew());
  AnalyticsUtility::Track_Level_Quit(songPath_, 2, inType);
  Hide();
  if (!cache) {
    engine::Log::Error("SettlementUIPanel: no save store; the next song cannot be chosen");
    return;
  }
  std::string entry = "next";
  // A challenge chooses its follow-up first, so a song named by the caller is written after it and
  // takes precedence.
  if (isChallengeLevel) {
    cache->SetChallengeLevelMextMusic();
    entry = "challengeend";
  }
  if (settlementMusicName != "-1") cache->nextPlayMusicInfoItemID = settlementMusicName;
  // Must precede the report below, which asks the store for the song now being entered.
  cache->SetNextMusicInfo("");
  AnalyticsUtility::Track_Level_In(cache->PlayerPlayMusicID(), IsDayNew(), entry, "Normal");
  RunnerGoNextLevel();
}

// Clears the four presentation flags together, so a hold from this result cannot keep the next one
// waiting. The needle's tween loops without end and would go on ticking if it were not killed
// here.
void SettlementUIPanel::Hide() {
  SoundWaveUI::HideShown();
  held_ = released_ = shown_ = presented_ = false;
  mainAudioSource->Stop();
  tweener.Kill(false);
  dtweenOne.Kill(false);
  if (NativeAdPanel* native = NativeAdPanel::Instance()) native->HideNativeAD();
  gameObject()->SetActive(false);
}

// ---- The level run's side ----

void SettlementUIPanel::OnFinished(const RunResult& result) {
  AdvertisingVideoController* ads = AdvertisingVideoController::Instance();
  // The hold is set before the advert starts, because the advert may end at once. Present then
  // only notes the release, and Show, called below in either case, starts the presentation.
  // Setting the hold afterwards would erase that release and leave the result unpresented.
  if (result.afterInterstitial && ads) {
    HoldPresentation();
    ads->PlayInsetScreenAdvertising(InterstitialADScene::Game_Success_Return_Settle, "AdSettleSuc",
                                    engine::Ref<SettlementUIPanel>(this).Bind([](SettlementUIPanel& panel) { panel.Present(); }));
  }
  Show(result.data);
}

void SettlementUIPanel::OfferOffsetCorrection(const RunRecord* record) {
  GameCacheData* cache = GameCacheData::Instance();
  const OffsetRule::Proposal p =
      record && cache ? OffsetRule::FromHits(record->hitOffsetsMs, cache->settings().AudioOffsetMs()) : OffsetRule::Proposal{};
  // Kept so that the button writes the very offset its text announces.
  proposedOffsetMs_ = p.offsetMs;
  if (offsetButton) offsetButton->gameObject()->SetActive(p.consistent);
  if (!p.consistent || !offsetButtonText) return;
  // The size is rounded without its sign, and the sign picks the word: -23.6 reads as 24 ms early,
  // 23.6 as 24 ms late.
  const long shown = std::lround(std::fabs(p.measuredMs));
  offsetButtonText->text = engine::Format("Your taps ran {0} ms {1}: set the audio offset to {2} ms", shown,
                                          p.measuredMs > 0 ? "late" : "early", p.offsetMs);
}

void SettlementUIPanel::OffsetButtonClick() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return;
  cache->settings().AudioOffsetMs(proposedOffsetMs_);
  engine::Log::Infof("SettlementUIPanel: audio offset set to {0} ms from the song's hits", proposedOffsetMs_);
  // Hidden after use; the next result decides anew whether there is a correction to offer.
  if (offsetButton) offsetButton->gameObject()->SetActive(false);
}

// The pointer leads into the runner's own record, so it is used within Show and not kept. It is
// null when no level runner exists.
const RunRecord* SettlementUIPanel::RunnerRecord() {
  ILevelRun* run = ILevelRun::Current();
  return run ? &run->Record() : nullptr;
}

void SettlementUIPanel::RunnerGoNextLevel() {
  if (ILevelRun* run = ILevelRun::Current())
    run->PlayNext();
  else
    engine::Log::Error("SettlementUIPanel: no level runner to load the next song");
}

}  // namespace trilane
