#pragma once
// The sound wave around the song list's preview (panel slot 7): rings of bars that pulse with
// the spectrum of the preview's audio source. The root makes it on first request and keeps it
// out of the display layers, at the root itself; Init puts it right over the normal layer, so it
// draws over the song list and under the currency bar and the pop-ups. The song list binds it to
// its source when it opens (Init) and switches it off when it closes (Hide).
//
// Each frame, while the source has a clip and plays, the spectrum of its right channel (2 ×
// iconCount bins, rectangular window) moves every bar halfway towards spectrum × intensityValue
// × phaseValue + length, capped at maxLength + phaseValue − 1; a paused or silent source leaves
// the bars where they are. Heights are in multiples of the bar part's own height.
//
// The bars read the upper half of the bins (about 6 to 18 kHz), where our songs carry little: the
// read bins are first raised together, never lowered, by at most levelMaxGain, until the loudest
// of them, on average over the last second or so (levelSeconds), stands at levelReference (a
// target of 3 with the gains above, a little over half the cap). Music that loud is shown as it
// comes; quieter music keeps its proportions, its sharper moments reaching the cap.
#include <vector>

#include "game/ui/UIPanel.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace trilane {

class SoundWaveUI : public UIPanel {
 public:
  // InternalUI: four half rings; ExternalUI: two rings (the song list's); NewExternalUI: a row.
  enum class UIType { InternalUI = 0, ExternalUI = 1, NewExternalUI = 2 };

  static const UIPanelDescription kDescription;
  const UIPanelDescription& description() const override { return kDescription; }

  void Build();

  // Follows `audioSource` (null: shows still bars); builds the rings the first time, flattens
  // them every time, and shows the display.
  void Init(engine::AudioSource* audioSource);
  void Hide();
  // Hides the root's sound wave if it has been made (the screens that leave the song list call it).
  static void HideShown();
  // Stops following `audioSource` (its owner is going); still bars until the next Init.
  void Forget(const engine::AudioSource* audioSource);

  void Update() override;

  engine::GameObject* parentLeft = nullptr;
  engine::GameObject* parentRight = nullptr;
  float radian = 360;  // degrees spread over iconCount bars
  int iconCount = 64;
  float fRadius = 190;
  UIType uIType = UIType::ExternalUI;
  float intensityValue = 50;
  float maxLength = 3.5f;
  float phaseValue = 3;
  float length = 0;
  float levelReference = 0.02f;
  float levelMaxGain = 32;
  float levelSeconds = 1;  // time constant of the average loudest bin
  std::vector<float> spectrumData;
  int iCount = 32;
  std::vector<engine::GameObject*> allSoundWaveItemLeft;
  std::vector<engine::GameObject*> allSoundWaveItemRigth;

  engine::AudioSource* audioSource() const { return audioSource_; }

 private:
  void LieOverTheList();
  void BuildRing(engine::GameObject* parent, int first, std::vector<engine::GameObject*>& bars);
  static void Flatten(std::vector<engine::GameObject*>& bars);

  // The gain that raises the read bins, from this frame's loudest of them and the average before.
  float LevelGain(float loudest);

  engine::AudioSource* audioSource_ = nullptr;
  bool built_ = false;
  float recentLoudest_ = 0;
  bool levelSeen_ = false;  // the average starts from the first frame read after Init
};

}  // namespace trilane
