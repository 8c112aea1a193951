#pragma once
// The end-of-song coin shower: after a won song, 20 rows of coins travel down the lanes like
// notes (10 rows of three coins, 10 of two, in a random order from the engine's seeded source);
// every coin the player taps flies to the HUD's coin counter and counts one coin of the run. Each
// row is made when the first coin of the row before reaches the top of the screen; when a coin
// of the last row is taken back at the bottom, the shower hands over to the level runner's
// ShowResult, once. Distances are world units along the lanes (z up the screen).
//
// One per level scene; Instance() is set when it is made and cleared when it is destroyed. The
// coins share the shower's tap sound (one source, overlapping one-shots), not one voice each.
#include <memory>
#include <vector>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace trilane {

class GoldAwardItem;
class RhythmLine;

class GoldAward : public engine::Behaviour {
 public:
  GoldAward();
  ~GoldAward() override;
  static GoldAward* Instance() { return instance_; }

  int horizontalNumber = 20;
  int subtractionNumber = 10;
  int number = 3;
  float intervalNumber = 3.2f;
  std::vector<int> goldNumber;
  engine::GameObject* goParent = nullptr;  // where the coins hang; this object when unset
  RhythmLine* rhythmLine = nullptr;  // the run's judgment line, given with its coin shower
  int horizontalFrequency = 0;
  int frequency = -1;
  std::vector<GoldAwardItem*> goPool;
  bool isOver = false;
  std::unique_ptr<engine::AudioSource> audioSource = std::make_unique<engine::AudioSource>();
  std::shared_ptr<const engine::AudioClip> tapClip;

  // Starts a shower on the level runner's rhythm line.
  void Show();
  void Create(int horizontal);
  void RecoveryPool(GoldAwardItem* coin, int row);
  void GoldAwardEnd();
  // The caught-coin sound, at the save store's sound switch.
  void PlayTapSound();
  int tapSoundCount() const { return taps_; }

  // Coins made so far (pooled ones are reused), for tests.
  int madeCount() const { return made_; }
  int endCount() const { return ends_; }

 private:
  GoldAwardItem* TakeCoin();
  int made_ = 0;
  int ends_ = 0;
  int taps_ = 0;
  static inline GoldAward* instance_ = nullptr;
};

}  // namespace trilane
