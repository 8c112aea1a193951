#pragma once
// A small notice near the bottom of every screen while the player's progress cannot be saved,
// saying why in plain words ("The disk is full: progress cannot be saved until space is
// freed."), from the preference store's Status(). It stands in the boot scene, which stays
// loaded for the whole game, on a canvas of its own drawn over the loading screen and every
// panel (adverts still cover it), and it takes no touches, so it never keeps the player from a
// button. It goes away by itself once the store saves again. Main thread only.
#include <string>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/prefs/PlayerPrefs.h"

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace trilane {

class SaveNotice : public engine::Behaviour {
 public:
  // Over the loading screen's canvas (100), under the simulated adverts.
  static constexpr int kSortingOrder = 200;

  // A root object "SaveNotice" in scene with the canvas and the (hidden) notice.
  static SaveNotice* Create(engine::Scene& scene);
  // What the player is told for a status; empty when all is saved as it should be.
  static std::string TextFor(const engine::PlayerPrefs::SaveStatus& status);

  void Update() override;

  // The text on screen, or empty while the notice is hidden.
  const std::string& shown() const { return shown_; }

 private:
  void Build(engine::GameObject* canvas);

  engine::GameObject* noticeBox_ = nullptr;
  engine::Text* noticeText_ = nullptr;
  std::string shown_;
  engine::PlayerPrefs::SaveStatus lastStatus_;
  bool statusSeen_ = false;
};

}  // namespace trilane
