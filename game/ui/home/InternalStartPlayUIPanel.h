#pragma once
// The home panel (panel slot 1): between songs it lies over the lanes of the song about to be
// played and shows that song (title, artist, best score) with the player's level, and its Play
// button starts the pass through the level runner. Play is ignored for 0.5 s (scaled time) after
// every show; while the panel is up the runner ignores touches on the lanes.
//
// This form carries the song card and Play; the continue state after a revive, the song list,
// shop, event and reward entries and the automatic pop-ups join it later.
#include <string>

#include "game/play/GameData.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

struct datatable_level;

class InternalStartPlayUIPanel : public engine::Behaviour {
 public:
  // Builds the panel's widgets under this behaviour's object (the panel template calls it).
  void Build();
  void Update() override;

  // Takes the song (a null row is logged and shows an empty card), then Show().
  void Init(const datatable_level* musicInfoItem, bool isResurrection);
  // The continue state after a granted revive: the song's card with Play behind a blocking
  // background until ShutBG; Play then resumes the song (the level runner's ReviveStart).
  void InitDeath(const datatable_level* musicInfoItem, const GameData& data, bool isResurrection);
  void Show();
  void Hide();
  void PlayButtonClick();
  void ShutBG();
  engine::Vector3 GetStartLovePos() const;
  void PlayVideoButtonHide();

  // Texts of the level strip and the card, for the panel and its tests.
  static std::string LevelText(int playLevelNumber);

  std::string musicName;
  std::string artMusicName;
  std::string musicPath;
  bool isResurrection = false;
  bool isInput = false;
  bool isGuide = false;
  float delay = 0;
  bool isPlayVideoButton = false;

  engine::Text* musicNameText = nullptr;
  engine::Text* musicArtNameText = nullptr;
  engine::Text* maxText = nullptr;
  engine::Text* lvText = nullptr;
  engine::GameObject* goStart = nullptr;
  engine::Button* playButton = nullptr;
  engine::GameObject* goBG = nullptr;
  engine::GameObject* loveTransform = nullptr;
  engine::Image* bgImage = nullptr;
  engine::GameObject* playVideoButton = nullptr;

  int playPressCount() const { return plays_; }

 private:
  // The level runner's side, kept together.
  void RunnerTouchEnable(bool on);
  void RunnerStartLevel();
  void RunnerReviveStart();

  int plays_ = 0;
  GameData deathData_;
};

}  // namespace trilane
