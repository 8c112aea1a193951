#include "game/ui/level/SettlementUIPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/data/GameCacheData.h"
#include "game/play/RhythmGameController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/startup/GameBoot.h"
#include "game/startup/GameManager.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UIFactory.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

using engine::Color;
using engine::FontStyle;
using engine::GameObject;
using engine::TextAnchor;

namespace {
constexpr int kMaxCountedCycles = 2;

InternalUIController* Hud() { return InternalUIRootUIPanel::CurrentHud(); }

bool IsDayNew() { return GameManager::Instance() && GameManager::Instance()->isDayNew(); }
}  // namespace

std::string SettlementUIPanel::ResultLine(const ResultLineData& d) {
  float progress = std::isfinite(d.progress) ? std::clamp(d.progress, 0.0f, 1.0f) : 0.0f;
  char p[32];
  std::snprintf(p, sizeof p, "%.3f", progress);
  return engine::Format("RESULT song={0} score={1} perfect={2} great={3} miss={4} maxCombo={5} progress={6} "
                        "success={7} revives={8}",
                        d.song, d.score, d.perfect, d.great, d.miss, d.maxCombo, std::string(p),
                        std::string(d.success ? "true" : "false"), d.revives);
}

void SettlementUIPanel::Build() {
  GameObject* root = gameObject();
  UIFactory::AddImage(root, Color::Hex(0x05060d, 0.82f), 0);

  GameObject* card = UIFactory::At("goResultCard", root, {0.5f, 0.56f}, {0, 0}, {940, 1040});
  UIFactory::AddImage(card, Color::Hex(0x1b1140, 0.97f), 60)->raycastTarget = false;
  // Parts are placed by their top edges, in canvas units from the card's top.
  UIFactory::AddImage(UIFactory::At("goCardAccent", card, {0.5f, 1}, {0, -26}, {180, 12}), Color::Hex(0xffc93c, 1), 6)
      ->raycastTarget = false;
  UIFactory::AddText(UIFactory::At("resultTitle", card, {0.5f, 1}, {0, -64}, {860, 70}), "RESULT", 48,
                     Color::Hex(0xffc93c, 1), TextAnchor::MiddleCenter, FontStyle::Bold);
  musicNameText = UIFactory::AddText(UIFactory::At("musicNameText", card, {0.5f, 1}, {0, -146}, {860, 110}), "", 74,
                                     Color::Hex(0xffffff, 1), TextAnchor::MiddleCenter, FontStyle::Bold);
  musicNameText->resizeTextForBestFit = true;
  musicNameText->resizeTextMinSize = 40;
  musicNameText->resizeTextMaxSize = 74;
  artName = UIFactory::AddText(UIFactory::At("artName", card, {0.5f, 1}, {0, -262}, {860, 64}), "", 44,
                               Color::Hex(0xc9c2ff, 1), TextAnchor::MiddleCenter, FontStyle::Regular);

  // The milestones earned, three gems in a row.
  allGoStar = UIFactory::At("allGoStar", card, {0.5f, 1}, {0, -356}, {480, 130});
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = UIFactory::At("goStar" + std::to_string(i), allGoStar, {0.5f, 0.5f}, {(i - 1) * 160.0f, 0},
                                     {116, 116});
    GameObject* gem = UIFactory::Fill("gem", slot, 12);
    gem->transform.localRotationZ = 45;
    UIFactory::AddImage(gem, Color::Hex(0xffc93c, 1), 12)->raycastTarget = false;
    goStarList[i] = gem;
  }

  UIFactory::AddText(UIFactory::At("scoreLabel", card, {0.5f, 1}, {0, -510}, {860, 60}), "SCORE", 40,
                     Color::Hex(0xffffff, 0.7f), TextAnchor::MiddleCenter, FontStyle::Bold);
  scoreText = UIFactory::AddText(UIFactory::At("scoreText", card, {0.5f, 1}, {0, -566}, {860, 140}), "0", 130,
                                 Color::Hex(0xffffff, 1), TextAnchor::MiddleCenter, FontStyle::Bold);
  goBest = UIFactory::At("goBest", card, {0.5f, 1}, {0, -712}, {320, 64});
  UIFactory::AddImage(goBest, Color::Hex(0xff4fa3, 1), 32)->raycastTarget = false;
  UIFactory::AddText(UIFactory::Fill("goBestText", goBest, 0), "NEW BEST", 38, Color::Hex(0xffffff, 1),
                     TextAnchor::MiddleCenter, FontStyle::Bold);
  goBest->SetActive(false);

  GameObject* gold = UIFactory::At("goReward", card, {0.5f, 0}, {0, 70}, {520, 110});
  UIFactory::AddImage(gold, Color::Hex(0x05060d, 0.55f), 55)->raycastTarget = false;
  UIFactory::AddImage(UIFactory::At("coinIcon", gold, {0, 0.5f}, {70, 0}, {64, 64}), Color::Hex(0xffc93c, 1), 32)
      ->raycastTarget = false;
  playGoldText = UIFactory::AddText(UIFactory::Rect("playGoldText", gold, {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0},
                                                    {-120, 0}),
                                    "+0", 60, Color::Hex(0xffc93c, 1), TextAnchor::MiddleCenter, FontStyle::Bold);

  GameObject* next = UIFactory::At("nextButton", root, {0.5f, 0.12f}, {0, 0}, {600, 190});
  nextButton = UIFactory::AddButton(next, Color::Hex(0x35d0ff, 1), "NEXT", 90, Color::Hex(0x05060d, 1));
  next->GetComponent<engine::Image>()->cornerRadius = 95;
  nextButton->onClick.AddListener([this] { NextButtonClick(); });

  root->SetActive(false);
}

int SettlementUIPanel::RewardCoins() const { return std::max(0, gameData.ScoreNoConver) + std::max(0, gameData.Coin); }

void SettlementUIPanel::Show(const GameData& data) {
  GameCacheData* cache = GameCacheData::Instance();
  InternalUIController* hud = Hud();
  RunnerGameStop();
  if (engine::Engine* engine = engine::Engine::Instance()) engine->time().timeScale = 1;
  if (cache) cache->isSettlement = true;
  gameObject()->SetActive(true);
  isRewards = false;
  isFirst = false;
  songPath_ = cache ? cache->PlayerPlayMusicID() : std::string();

  isFirst = cache && cache->GetMusicStarCrownCount(songPath_) <= 2;
  AnalyticsUtility::UserAdd_NewUserLevelsWin(songPath_);
  AnalyticsUtility::UserAdd_LevelsWin(songPath_);

  if (hud) hud->Hide();
  if (cache) cache->PlayLevelNumber(cache->PlayLevelNumber() + 1);

  gameData = data;
  // The shower's coins are counted by the HUD as they are caught (the runner's record is only
  // read here), so the larger of the two counts is the run's.
  if (hud) gameData.Coin = std::max(gameData.Coin, hud->getGold);
  score = gameData.Score;
  gameData.ScoreNoConver = kBaseReward;
  if (hud) {
    hud->isStop = true;
    if (hud->progressScoreUIPanel) hud->progressScoreUIPanel->InitHide();
  }
  if (cache && cache->InternalGuide() == 0) cache->InternalGuide(1);

  StoreResult();
  SetScore();
  if (playGoldText) playGoldText->text = engine::Format("+{0}", RewardCoins());

  LevelVictoryReport report;
  report.name = songPath_;
  report.star = getStarCrownCount + 3 * gameData.IfiniteCount;
  report.revive = RunnerRevives();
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
    if (cache->ExternalGuide() == 0) {
      cache->ExternalGuide(4);
      cache->ExternalResurrectionGuide(1);
      cache->GuideInternalStart(1);
    } else if (cache->GuideInternalStart() == 1) {
      cache->GuideInternalStart(2);
    }
    cache->nextPlayMusicInfoItemID = FollowingSong(songPath_);
    int scored = 0;
    for (const datatable_level& row : cache->allMusicInfoItmes)
      if (cache->GetMaxScore(row.musicPath) > 0) ++scored;
    if (scored == 2) cache->CompleteLevelNumbers(1);
    if (scored == 3) cache->CompleteLevelNumbers(2);
  }
  ++showCount;
  AnnounceResult();
}

void SettlementUIPanel::StoreResult() {
  GameCacheData* cache = GameCacheData::Instance();
  if (musicNameText) musicNameText->text.clear();
  if (artName) artName->text.clear();
  if (const datatable_level* row = cache ? cache->GetMusicInfo(songPath_) : nullptr) {
    if (musicNameText) musicNameText->text = row->musicName;
    if (artName) artName->text = row->artName;
  }
  int m = ProgressScoreUIPanel::MilestonesAt(std::clamp(gameData.Progress, 0.0f, 1.0f));
  getStarCrownCount = m;
  int cycles = std::clamp(gameData.IfiniteCount, 0, kMaxCountedCycles);
  sumStarCrownCount = gameData.IsIfiniteMode ? m + 3 * cycles : m;
  for (int i = 0; i < 3; ++i)
    if (goStarList[i]) goStarList[i]->GetComponent<engine::Image>()->color = Color::Hex(0xffc93c, i < m ? 1 : 0.18f);
  if (!cache) return;
  if (gameData.IsIfiniteMode)
    cache->SetEndlessPatternStar(songPath_, sumStarCrownCount);
  else
    cache->SetNormalPatternStar(songPath_, sumStarCrownCount);
  cache->SetMusicStarCrownCount(songPath_, sumStarCrownCount);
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
  isNewBest = cache && cache->SetMaxScore(songPath_, score);
  if (cache && gameData.IsIfiniteMode) cache->SetEndlessPatternScore(songPath_, score);
  scoreTween_.Kill(false);
  tween::TweenManager* tweens = tween::TweenManager::Instance();
  auto done = [this] {
    if (scoreText) scoreText->text = std::to_string(score);
    if (goBest) goBest->SetActive(isNewBest);
  };
  if (!tweens) {
    done();
    return;
  }
  if (scoreText) scoreText->text = "0";
  scoreTween_ = tweens->FromTo(0, static_cast<float>(score), uiSpeed, [this](float v) {
    if (scoreText) scoreText->text = std::to_string(static_cast<int>(std::floor(v)));
  });
  scoreTween_.SetUpdate(engine::TimeMode::Unscaled).SetLink(gameObject(), tween::LinkMode::KillOnDestroy).OnComplete(done);
}

void SettlementUIPanel::AnnounceResult() {
  if (engine::Engine* engine = engine::Engine::Instance()) engine->Mark("result");
  const GameBoot* boot = GameBoot::Instance();
  if (!boot || !boot->settings().headless) return;
  ResultLineData line;
  line.song = songPath_;
  line.score = score;
  line.progress = gameData.Progress;
  line.success = gameData.IsSuccess;
  line.revives = RunnerRevives();
  if (InternalUIController* hud = Hud()) {
    line.perfect = hud->perfectCount;
    line.great = hud->greatCount;
    line.miss = hud->missCount;
    line.maxCombo = hud->maxCombo;
  }
  std::string text = ResultLine(line);
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void SettlementUIPanel::NextButtonClick() {
  if (isRewards) return;
  isRewards = true;
  GameCacheData* cache = GameCacheData::Instance();
  int reward = RewardCoins();
  if (cache) {
    int total = cache->PlayerGoldUpdate(IncreaseOrDecrease::Increase, reward);
    AnalyticsUtility::Track_Coins_Get(total, reward, "Victory", songPath_, false);
    cache->isSettlement = false;
  }
  if (LoadingUIPanel* loading = LoadingUIPanel::Instance()) loading->Show(false);
  NextButtonCilck("-1", "next");
}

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
  if (settlementMusicName != "-1") cache->nextPlayMusicInfoItemID = settlementMusicName;
  cache->SetNextMusicInfo("");
  AnalyticsUtility::Track_Level_In(cache->PlayerPlayMusicID(), IsDayNew(), "next", "Normal");
  RunnerGoNextLevel();
}

void SettlementUIPanel::Hide() {
  scoreTween_.Kill(false);
  gameObject()->SetActive(false);
}

std::string SettlementUIPanel::FollowingSong(const std::string& current) {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return current;
  std::vector<const datatable_level*> ordinary;
  for (const datatable_level& row : cache->allMusicInfoItmes)
    if (row.id < 900 && !row.disable) ordinary.push_back(&row);
  if (ordinary.empty()) return current;
  for (size_t i = 0; i < ordinary.size(); ++i)
    if (ordinary[i]->musicPath == current) return ordinary[(i + 1) % ordinary.size()]->musicPath;
  return ordinary.front()->musicPath;
}

// ---- The level runner's side ----

RhythmGameController* SettlementUIPanel::Runner() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  return root ? root->rhythmGameController : nullptr;
}

void SettlementUIPanel::RunnerGameStop() {
  if (RhythmGameController* runner = Runner()) runner->GameStop(true);
}

void SettlementUIPanel::RunnerGoNextLevel() {
  if (RhythmGameController* runner = Runner())
    runner->GoNextLevel();
  else
    engine::Log::Error("SettlementUIPanel: no level runner to load the next song");
}

int SettlementUIPanel::RunnerRevives() const {
  if (RhythmGameController* runner = Runner()) return runner->FuHuoNumber();
  InternalUIController* hud = Hud();
  return hud ? hud->reviveCount : 0;
}

}  // namespace trilane
