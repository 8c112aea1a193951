#pragma once
// One face-down card of the card flip (DailyRewardUIPanel). A card holds no prize until the
// panel deals it one (SetRewardData) or it is picked first after the panel opened, when the panel
// draws its prize on the spot. A pick pays the prize (gold, or a locked song unlocked) and puts it
// on disk before the card turns over to show it, so a process killed at any moment has either
// paid and shown the card, or neither.
//
// The card's parts are children of its object, made by the panel's layout: the button that takes
// the pick, the back `goBack` and the face `goFace` with the gold picture `headImage`, the song
// group `goMusic` with its icon `musicHead`, `roleHead` and the amount or song name
// `goldNumberText`. Its animator `rewardAnimator` plays "DailyReward_Pick" (the card turns over),
// "DailyReward_Tips" (a card left to pick by video bobs) and "DailyReward_Normal" (at rest).
// Main thread only; lives as long as the panel.
#include <optional>
#include <string>

#include "game/data/ConfigRecords.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class DailyRewardUIPanel;

class NewRewardItem : public engine::Behaviour {
 public:
  // Takes the parts under `card` and gives it the card; binds the button once.
  static NewRewardItem* Attach(engine::GameObject* card);

  // Face down with no prize, selectable, nothing shown on its face.
  void Init(DailyRewardUIPanel* panel);
  // Deals the card its prize: gold shows its picture and amount; a song prize becomes one of the
  // locked special songs (or, with none left, the table's fallback gold row).
  void SetRewardData(const RewardData& data);
  // The card invites a pick by video / stands at rest.
  void ShowAnimator();
  void HideAnimator();
  // The pick: ignored unless the card may be picked now and has not been.
  void RewardButtonClick();

  void OnDestroy() override;

  std::optional<RewardData> rewardData;  // the card's prize; none before the deal
  bool isReward = false;                 // picked
  bool isUnlock = false;                 // may be picked now
  std::string musicName;                 // a song card's song (its musicPath)

  engine::Button* button = nullptr;
  engine::GameObject* goBack = nullptr;
  engine::GameObject* goFace = nullptr;
  engine::Image* headImage = nullptr;
  engine::GameObject* goMusic = nullptr;
  engine::Image* musicHead = nullptr;
  engine::Image* roleHead = nullptr;
  engine::Text* goldNumberText = nullptr;
  engine::Animator* rewardAnimator = nullptr;

 private:
  void HidePictures();
  void ShowGold(const RewardData& data);
  // A song prize: a special song drawn at random, or the fallback gold row when none is left.
  void ShowSong();
  // Pays the card's prize and commits it; false when it holds nothing payable.
  bool Pay();
  void RewardGold(int32_t gold);
  void RewardMusic();
  void LoadIcon(const std::string& key);

  DailyRewardUIPanel* panel_ = nullptr;
  std::string iconKey_;
};

}  // namespace trilane
