/*
 * Samples the right ring's bar heights as fractions of the tallest bar, and looks them up by
 * position round the ring.
 */
#include "game/ui/common/SoundWavePicture.h"

#include <algorithm>
#include <cmath>

#include "game/ui/common/SoundWaveUI.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

void SoundWavePicture::Refresh(const SoundWaveUI* wave, const engine::AudioSource* source) {
  if (!wave || !source || wave->audioSource() != source) {
    levels_.clear();
    return;
  }
  const std::vector<engine::GameObject*>& ring = wave->allSoundWaveItemRigth;
  // The same limit SoundWaveUI::Update puts on its bars, so the two must change together. With a
  // cap of 12, a bar of height 3 gives 0.25.
  const float cap = wave->maxLength + wave->phaseValue - 1;
  levels_.resize(ring.size());
  for (size_t i = 0; i < ring.size(); ++i) {
    const float height = ring[i]->transform.localScale.y;
    levels_[i] = cap > 0 && std::isfinite(height) ? std::clamp(height / cap, 0.0f, 1.0f) : 0.0f;
  }
}

float SoundWavePicture::LevelAt(float fraction) const {
  if (levels_.empty() || !std::isfinite(fraction)) return 0;
  const size_t i = static_cast<size_t>(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(levels_.size()));
  // With 64 levels, 0.5 picks level 32, while 1 works out as 64 and is held to 63.
  return levels_[std::min(i, levels_.size() - 1)];
}

}  // namespace trilane
