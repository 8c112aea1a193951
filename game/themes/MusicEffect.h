#pragma once
// A pulse of the music on materials: each frame the spectrum of the audio source's first channel
// (64 bins, Hamming window) is read and v = the mean of bins m_sampleOffset .. m_sampleRate − 1;
// every material of m_materialList then gets "_Scale" = v × m_scaleRate + 1 (when m_isScale),
// "_Emission" = v × m_emissionRate and "_Blend" = v × m_blendRate. A silent or missing source
// reads zero, which settles the materials back to rest. A bin range that is empty or outside the
// 64 bins is logged once and clamped.
#include <array>
#include <memory>
#include <vector>

#include "game/themes/Material.h"
#include "platform/engine/core/Behaviour.h"

namespace engine {
class AudioSource;
}

namespace trilane {

class MusicEffect : public engine::Behaviour {
 public:
  static constexpr int kBins = 64;

  int m_sampleOffset = 5;
  int m_sampleRate = 10;
  bool m_isScale = false;
  float m_scaleRate = 1;
  float m_emissionRate = 20;
  float m_blendRate = 20;
  std::vector<std::shared_ptr<Material>> m_materialList;
  engine::AudioSource* audioSource = nullptr;

  void Update() override;

  // The value of the last frame.
  float Level() const { return level_; }

 private:
  std::array<float, kBins> spectrum_{};
  float level_ = 0;
  bool rangeWarned_ = false;
};

}  // namespace trilane
