#pragma once
// CellViewRow: one visible row of the song list, on an object tagged "MusicLevelItem" made from
// the song list layout's part of that name. The list recycles rows: SetData binds a row to one
// song, and everything the row shows is set by the binding, so a recycled row never keeps a
// look of the song it showed before. Its buttons: play (an unlocked song), unlock by gold (the
// price) or by a video, favourite, and preview.
//
// Unlocking by gold takes the gold and marks the song unlocked in the same frame, so the store
// commits both together before the row (or the run it starts) shows the song as unlocked.
#include <array>
#include <cstdint>
#include <string>

#include "game/data/RowData.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class RawWaveImage;

class CellViewRow : public engine::Behaviour {
 public:
  static constexpr const char* kTag = "MusicLevelItem";

  // Builds the row's look (the song list layout's part "MusicLevelItem") under its object, binds
  // the fields and connects the buttons.
  void Build();
  void OnDestroy() override;

  void SetData(const RowData& data, int dataIndex);
  void UnlockData(int32_t musicUnlockType);
  void StarShow(int32_t starNumber);
  void LabelTypeShow(int32_t type);
  void DifficultyTypeShow(int32_t type);
  // The preview look: selected when this row's song is the one being previewed, and then the
  // only row that draws the song list's picture of the wave.
  void MusicPlayShow();
  void ShowPlayAnimator();
  void HidePlayAnimator();
  void Release();

  void CollectionButtonClick();
  void PlayButtonClick() { PlayGame(false); }
  void MusicPlayButtonClick();
  void TokenUnlockButtonClick(bool gold, int32_t price);
  void PlayVideoAdvertisementClick();
  void PlayVideoRewards();
  void FilailTap();
  void DisplayFilail();
  // Starts this row's song (unlocking it first when `unlock`), closing the list.
  void PlayGame(bool unlock);

  const RowData& rowData() const { return _rowData; }
  int dataIndex() const { return dataIndex_; }

  engine::Text* musicNameText = nullptr;
  engine::Text* authorNameText = nullptr;
  engine::Text* scoreText = nullptr;
  engine::GameObject* goBG = nullptr;
  engine::GameObject* goNewBG = nullptr;
  engine::GameObject* goActivitesBg = nullptr;
  std::array<engine::GameObject*, 3> goStarCrownTrophyList{};
  std::array<engine::GameObject*, 9> goStarList{};
  std::array<engine::GameObject*, 2> goLabelType{};
  std::array<engine::GameObject*, 2> goDifficultyType{};
  engine::Button* collectionButton = nullptr;
  engine::Image* collectionHeart = nullptr;
  engine::GameObject* goLcok = nullptr;
  engine::GameObject* goUnlock = nullptr;
  engine::Button* playButton = nullptr;
  engine::Button* musicPlayButton = nullptr;
  engine::GameObject* goMusicPlay = nullptr;
  engine::Button* videoUnlockButton = nullptr;
  engine::Button* tokenUnlockButton = nullptr;
  engine::Text* tokenUnlockText = nullptr;
  engine::Image* iconImage = nullptr;
  engine::GameObject* goTips = nullptr;
  engine::GameObject* goGoldTips = nullptr;
  engine::GameObject* goSelect = nullptr;
  engine::GameObject* goLoadAniamtor = nullptr;
  // Round the cover while this row's song is previewed: the song list's picture of the wave.
  RawWaveImage* PlayMusicRawImage = nullptr;

  std::string musicID;
  bool isGold = false;
  int32_t tokenNumber = 0;
  int32_t labelType = 0;
  int32_t difficultyType = 0;
  std::string playMusicNameID;
  int32_t initMusicItemType = 0;
  bool isUnlock = false;

 private:
  void ShowFavourite(bool favourite);
  static void Restart(engine::GameObject* tip);

  RowData _rowData;
  int dataIndex_ = -1;
  std::string iconAddress_;
};

}  // namespace trilane
