#pragma once
// The hit effect at the lanes. Perfect streaks climb through combo levels: each level has its
// own tap visual and a rotation of animators, so fast hits do not cut one another's animation
// short. At streak milestones (the save store's `comboCount`) the streak object shows for a
// second with its "Hold" animation. Both play at the lane of the hit (AtLane, before Show and
// ComboShow): a burst moves there when it starts, the streak object when a milestone fires.
#include <vector>

#include "game/data/GameEnums.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace trilane {

struct ComboLevelData {
  int comboNumber = 0;                       // the Perfect streak this level needs
  std::vector<engine::Animator*> animators;  // the level's tap animators, used in turn
};

class ThemeTapItem : public engine::Behaviour {
 public:
  engine::Animator* comboAnimator = nullptr;
  std::vector<ComboLevelData> comboLevelDatas;  // lowest streak first
  std::vector<engine::GameObject*> goAllTaps;   // one tap visual per combo level
  engine::GameObject* goCombos = nullptr;
  int shortNumber = 0;  // the rotation counter, shared by every level
  engine::Animator* currentAnimator = nullptr;
  std::vector<int> comboCount;   // streak milestones, from the save store
  // Each lane's centre along x, lane 0 first, in the space of the bursts' slots and of goCombos
  // (their parents sit at the item's origin).
  std::vector<float> laneX;
  float comboShowSeconds = 1;

  void Start() override;

  // The lane of the hit the next Show and ComboShow play for; a lane without a centre in laneX
  // leaves the effects where they are.
  void AtLane(int track) { lane_ = track; }

  // After a graded hit: on a Perfect, with the Perfect streak counting this hit, shows the
  // highest level the streak reaches (every other level hidden) and plays "Tap" on that level's
  // next animator, hiding the one used before it. Other grades show nothing.
  void Show(ComboType comboType, int perfectStreak);
  // After each Perfect: at a milestone of `comboCount` the streak object shows (again) for
  // comboShowSeconds (scaled time: the wait holds while the game is paused).
  void ComboShow(int streak);
  void HideAll();

  // The combo level shown last, -1 when none.
  int ShownLevel() const { return shownLevel_; }
  bool ComboShowing() const;

 private:
  void MoveToLane(engine::GameObject* effect) const;

  int lane_ = -1;
  int shownLevel_ = -1;
  engine::SequenceId comboHide_ = 0;  // the wait that hides the streak object; 0 when none
};

}  // namespace trilane
