/*
 * Draws the playing music's spectrum as two mirrored rings of bars. Init takes the source to
 * follow, builds the rings the first time, flattens them and places the wave among its siblings.
 * Update then reads the spectrum, scales it by a gain that follows the recent loudness, and eases
 * each bar towards its new height. audioSource_ is a plain pointer, so whoever owns the source
 * must call Forget before the source goes.
 */
#include "game/ui/common/SoundWaveUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace trilane {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kSpectrumChannel = 1;
}  // namespace

const UIPanelDescription SoundWaveUI::kDescription = {
    .typeName = "SoundWaveUI",
    .slot = 7,
    .templateName = "UI/SoundWaveUI",
    .layout = "SoundWaveUI",
    .layer = UIPanelType::Null,
};

void SoundWaveUI::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, parentLeft);
  TRILANE_BIND(binding, parentRight);
  BuildLayout(binding);
  // The left ring mirrors the right one.
  if (parentLeft) parentLeft->transform.localScale.x = -1;
}

void SoundWaveUI::Init(engine::AudioSource* audioSource) {
  audioSource_ = audioSource;
  if (uIType != UIType::ExternalUI) {
    engine::Log::Errorf("SoundWaveUI: the look {0} is not built; the two rings are shown", static_cast<int>(uIType));
    uIType = UIType::ExternalUI;
  }
  if (!built_) {
    built_ = true;
    // Fixed before the buffer and the rings are sized from it. Both are built only once, so a
    // later change to iconCount resizes neither.
    iconCount = std::clamp(iconCount, 2, 512);
    spectrumData.assign(static_cast<size_t>(2 * iconCount), 0.0f);
    BuildRing(parentLeft, 0, allSoundWaveItemLeft);
    BuildRing(parentRight, 1, allSoundWaveItemRigth);
  }
  iCount = iconCount / 2;
  // Makes LevelGain start afresh from the new music's loudness instead of easing over from the
  // last one's.
  levelSeen_ = false;
  Flatten(allSoundWaveItemLeft);
  Flatten(allSoundWaveItemRigth);
  LieOverTheList();
  gameObject()->SetActive(true);
}

void SoundWaveUI::LieOverTheList() {
  // Right after the normal layer among the root's children: over the song list, under the
  // currency bar and the pop-ups (a gold panel opened from the list covers the wave too).
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  engine::GameObject* normal = root ? root->normalUIPanelParent : nullptr;
  if (!normal || normal->parent() != gameObject()->parent()) return;
  const int layer = normal->GetSiblingIndex();
  // Moving the wave up from below the layer shifts the layer down by one. With the layer at 3, a
  // wave at 6 goes to 4, while a wave at 1 goes to 3 as the layer drops to 2.
  gameObject()->SetSiblingIndex(gameObject()->GetSiblingIndex() > layer ? layer + 1 : layer);
}

void SoundWaveUI::Hide() { gameObject()->SetActive(false); }

void SoundWaveUI::HideShown() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (SoundWaveUI* wave = root ? root->Existing<SoundWaveUI>() : nullptr) wave->Hide();
}

void SoundWaveUI::Forget(const engine::AudioSource* audioSource) {
  // Ignores a source that is no longer followed, so a screen closing late does not cut off the
  // music another screen has since passed to Init.
  if (audioSource_ == audioSource) audioSource_ = nullptr;
}

void SoundWaveUI::BuildRing(engine::GameObject* parent, int first, std::vector<engine::GameObject*>& bars) {
  if (!parent) return;
  // In degrees, as the kPi / 180 below shows. The right ring begins one step further round than
  // the left.
  const double step = radian / iconCount;
  for (int k = 0; k < iconCount; ++k) {
    const int p = first + k;
    UILayoutBinding none;
    engine::GameObject* bar = UILayoutBuilder::BuildPart("SoundWaveUI", "obj", parent, none);
    if (!bar) return;  // logged by the builder
    bar->name = "obj" + std::to_string(p);
    const double angle = p * step;
    bar->transform.localPosition = {static_cast<float>(fRadius * std::sin(angle * kPi / 180)),
                                    static_cast<float>(fRadius * std::cos(angle * kPi / 180)), 0};
    // For angles up to 360 this is 360 - angle: a bar at 90 is turned by 270, the same as -90, so
    // it points outward along the radius.
    bar->transform.localRotationZ = static_cast<float>(std::abs(angle - 360));
    bars.push_back(bar);
  }
}

void SoundWaveUI::Flatten(std::vector<engine::GameObject*>& bars) {
  for (engine::GameObject* bar : bars) bar->transform.localScale = {0, 0, 0};
}

void SoundWaveUI::Update() {
  // When the music pauses or ends, the bars stay at the height they last had.
  if (!audioSource_ || !audioSource_->clip() || !audioSource_->isPlaying() || spectrumData.empty()) return;
  audioSource_->GetSpectrumData(spectrumData.data(), static_cast<int>(spectrumData.size()), kSpectrumChannel,
                                engine::FFTWindow::Rectangular);
  const float cap = maxLength + phaseValue - 1;
  // Uses the middle half of the buffer: with 64 bars it has 128 entries, iCount is 32, and 32 to
  // 95 give one entry per bar.
  const int last = static_cast<int>(spectrumData.size()) - iCount - 1;
  float loudest = 0;
  for (int i = iCount; i <= last; ++i) loudest = std::max(loudest, spectrumData[static_cast<size_t>(i)]);
  const float gain = LevelGain(loudest);
  for (int i = iCount; i <= last; ++i) {
    const float level = spectrumData[static_cast<size_t>(i)] * gain;
    const float target = level * intensityValue * phaseValue + length;
    const size_t bar = static_cast<size_t>(i - iCount);
    for (std::vector<engine::GameObject*>* ring : {&allSoundWaveItemLeft, &allSoundWaveItemRigth}) {
      // An odd iconCount gives one entry too many: 65 bars read 32 to 97, which is 66 entries. A
      // ring that was not fully built is also covered.
      if (bar >= ring->size()) continue;
      engine::Vector3& scale = (*ring)[bar]->transform.localScale;
      // Goes halfway to the target each frame: from 0 towards 8 a bar stands at 4, 6, then 7. The
      // width and depth are set again because Flatten zeroed them.
      scale = {3, std::min(cap, (scale.y + target) / 2), 1};
    }
  }
}

// Returns a gain of at least 1, which lifts quiet music towards levelReference and never turns
// loud music down.
float SoundWaveUI::LevelGain(float loudest) {
  if (!std::isfinite(loudest) || loudest < 0) loudest = 0;
  if (!levelSeen_) {
    levelSeen_ = true;
    recentLoudest_ = loudest;
  } else {
    const float dt = std::max(0.0f, engine::Time::unscaledDeltaTime());
    // The older loudness fades to about 37% of its weight after levelSeconds. Zero or less
    // switches the smoothing off, so only the current frame counts.
    const float keep = levelSeconds > 0 ? std::exp(-dt / levelSeconds) : 0.0f;
    recentLoudest_ = keep * recentLoudest_ + (1 - keep) * loudest;
  }
  if (!(levelReference > 0)) return 1;
  const float most = std::max(1.0f, levelMaxGain);
  // Comparing by product keeps silence out of the division below. With a reference of 0.1 and a
  // most of 8, a loudness of 0.01 gets 8, 0.02 gets 5 and 0.5 gets 1.
  if (recentLoudest_ * most <= levelReference) return most;
  return std::max(1.0f, levelReference / recentLoudest_);
}

}  // namespace trilane
