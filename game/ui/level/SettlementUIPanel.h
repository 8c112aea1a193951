#pragma once
// The results panel (panel slot 6), opened with a copy of the run's result record after the
// coin shower. Opening it stores the run's outcome in the save store (best score, milestones,
// counters), shows the song, the counted-up score and the milestones earned, and offers the coin
// reward (100 plus the coins caught in the shower). Next pays that reward and moves on to the
// next song through the level runner.
//
// Each opening also marks "result" with the engine (the program's --until result counts these)
// and, in a headless run, prints the RESULT line on stdout.
//
// This form pays the plain reward with Next; the multiplier needle with its rewarded video, the
// milestone reveal animations and the song offer join it later.
#include <string>

#include "game/play/GameData.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace trilane {

class RhythmGameController;

class SettlementUIPanel : public engine::Behaviour {
 public:
  // What the RESULT line says of one run.
  struct ResultLineData {
    std::string song;
    int score = 0;
    int perfect = 0;
    int great = 0;
    int miss = 0;
    int maxCombo = 0;
    float progress = 0;
    bool success = false;
    int revives = 0;
  };
  // "RESULT song=<musicPath> score=<n> perfect=<n> great=<n> miss=<n> maxCombo=<n>
  // progress=<0..1, three decimals> success=<true|false> revives=<n>", without a line end.
  static std::string ResultLine(const ResultLineData& data);

  // The base of every coin reward.
  static constexpr int kBaseReward = 100;

  // Builds the panel's widgets under this behaviour's object and switches it off.
  void Build();

  void Show(const GameData& gameData);
  // Leaves the results and starts the next song: `settlementMusicName` a song to play next, or
  // "-1" for the one already chosen; `sqType` the leave reason for analytics.
  void NextButtonCilck(const std::string& settlementMusicName, const std::string& sqType);
  void Hide();

  // The coins Next pays: the base plus the coins caught in the shower.
  int RewardCoins() const;

  GameData gameData;
  int score = 0;
  int getStarCrownCount = 0;
  int sumStarCrownCount = 0;
  bool isRewards = false;
  bool isFirst = false;
  bool isNewBest = false;
  float uiSpeed = 1.5f;
  int showCount = 0;  // times the panel was opened

  engine::Text* musicNameText = nullptr;
  engine::Text* artName = nullptr;
  engine::Text* scoreText = nullptr;
  engine::GameObject* goBest = nullptr;
  engine::GameObject* allGoStar = nullptr;
  engine::GameObject* goStarList[3] = {nullptr, nullptr, nullptr};
  engine::Text* playGoldText = nullptr;
  engine::Button* nextButton = nullptr;

 private:
  void StoreResult();
  void SetScore();
  void NextButtonClick();
  void AnnounceResult();
  // The song that follows `current` among the enabled ordinary songs, in the store's song order
  // (wrapping); `current` itself when it is the only one.
  static std::string FollowingSong(const std::string& current);

  // The level runner's side, kept together.
  static RhythmGameController* Runner();
  void RunnerGameStop();
  void RunnerGoNextLevel();
  int RunnerRevives() const;
  std::string songPath_;
  tween::Tween scoreTween_;
};

}  // namespace trilane
