#pragma once
// The audio-offset calibration (panel slot 9): the player taps along to a steady click and the
// game proposes the offset that lines the music clock up with their taps.
//
// States: First (what it is for, the offset in use, Start), Collecting (the click plays through
// the mixer; every touch that goes down counts as a tap, each at its own time mapped onto the
// click's music clock; a mark per tap on the strip, the count, a flash on each click heard),
// Consistent (the taps agree: how early or late they ran, their spread, the proposed offset,
// Save / Try again / Cancel) and Scattered (the taps do not agree, or too few came: their spread,
// nothing to save, Try again / Cancel).
//
// The click plays at full volume whatever the sound setting: there is nothing to tap along to
// without it. The click's clock is read with the offset in use, so what the taps measure is what is left to
// correct. Only Save in the Consistent state writes the store ("AudioOffsetMs_", committed at
// once); Cancel, Stop and closing keep the stored value. With auto-play the panel taps each click
// the moment it is heard, through the input queue with that moment as the touch's time, as a
// player on time would; auto-play then presses Save (or Cancel). Main thread only.
#include <memory>
#include <vector>

#include "game/data/store/OffsetRule.h"
#include "game/ui/UIPanel.h"
#include "game/ui/calibration/ClickCalibration.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace trilane {

class AudioCalibrationUIPanel : public UIPanel {
 public:
  enum class State { First, Collecting, Consistent, Scattered };

  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  AudioCalibrationUIPanel();
  ~AudioCalibrationUIPanel() override;

  // Builds the panel from its layout (the panel template calls it).
  void Build();
  // Shows the panel in its first state, over whatever is shown.
  void Open();
  // Hides it; the click stops and the stored offset stays as it was.
  void Close();
  // The round's buttons.
  void StartRound();
  void StopRound();
  void Save();

  State state() const { return state_; }
  const OffsetRule::Proposal& proposal() const { return proposal_; }

  void Update() override;
  void OnDisable() override;

  engine::GameObject* calibrationWindow = nullptr;
  engine::Text* hintText = nullptr;
  engine::GameObject* tapPad = nullptr;
  engine::GameObject* beatFlash = nullptr;
  engine::Text* countText = nullptr;
  engine::GameObject* tapStrip = nullptr;
  engine::Text* resultText = nullptr;
  engine::Text* spreadText = nullptr;
  engine::Text* offsetText = nullptr;
  engine::Button* startButton = nullptr;
  engine::Button* saveButton = nullptr;
  engine::Button* retryButton = nullptr;
  engine::Button* stopButton = nullptr;
  engine::Button* cancelButton = nullptr;

 private:
  void Show(State state);
  void Finish();
  void StopClick();
  void AddMark(double offsetMs);
  void ClearMarks();
  // Auto-play's taps: one for each click heard since the last frame.
  void AutoTap(double previousHeard, double heard, double now);
  int StoredOffsetMs() const;

  State state_ = State::First;
  ClickCalibration round_;
  OffsetRule::Proposal proposal_{};
  std::unique_ptr<engine::AudioSource> click_;
  std::shared_ptr<const engine::AudioClip> clip_;
  double lastHeard_ = 0;
  bool autoFingerDown_ = false;
  std::vector<engine::GameObject*> marks_;
};

}  // namespace trilane
