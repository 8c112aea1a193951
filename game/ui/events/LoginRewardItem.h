#pragma once
// One day of the login panel's week: the day number and its prize (gold with its amount, or a song
// or role with its picture), lit when it is the day to claim and ticked once claimed. The panel
// makes seven of them and calls Init each time it opens. Main thread only.
#include <string>

#include "game/data/ConfigRecords.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace trilane {

class LoginRewardUIPanel;

class LoginRewardItem : public engine::Behaviour {
 public:
  // Builds the card from the layout part `part` of the login panel's layout under this object.
  void Build(const std::string& part);

  // Shows day `index` (0 to 6) of the week with `value` days claimed: claimed before it, today's
  // at it (lit while the panel has a claim to give), locked after it.
  void Init(int index, LoginRewardUIPanel* panel, int value, const LandReward& landReward, bool isLastWeek);
  // Ticks the card: its day is paid.
  void ShowClaimed();

  engine::GameObject* goOne = nullptr;       // the dim over a claimed card
  engine::GameObject* goComplete = nullptr;  // the tick over a claimed card
  engine::GameObject* goSelect = nullptr;    // today's light
  engine::GameObject* goGold = nullptr;
  engine::Image* headImage = nullptr;
  engine::Text* number = nullptr;
  engine::Text* dayNumber = nullptr;
  engine::GameObject* goRole = nullptr;
  engine::Image* roleHead = nullptr;
  engine::Text* roleNameText = nullptr;
  engine::Text* roleTextDay = nullptr;
  LandReward landReward;
  int index = -1;
};

}  // namespace trilane
