/*
 * Each Update reads the spectrum, averages a range of bins into level_ and writes that level,
 * times the rates, into the listed materials. Level returns the same value until the next Update.
 */
#include "game/themes/MusicEffect.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

void MusicEffect::Update() {
  if (audioSource) audioSource->GetSpectrumData(spectrum_.data(), kBins, 0, engine::FFTWindow::Hamming);
  else spectrum_.fill(0);

  int from = std::clamp(m_sampleOffset, 0, kBins - 1);
  // m_sampleRate is the end of the range, not a count: 5 and 10 read the five bins 5 to 9. Keeping
  // the end above the start also keeps the division below from being by zero.
  int to = std::clamp(m_sampleRate, from + 1, kBins);
  if ((from != m_sampleOffset || to != m_sampleRate) && !rangeWarned_) {
    engine::Log::Warningf("MusicEffect {0}: bins {1} .. {2} are not a range of the {3} bins; reading {4} .. {5}",
                          gameObject()->name, m_sampleOffset, m_sampleRate - 1, kBins, from, to - 1);
    rangeWarned_ = true;
  }
  float sum = 0;
  for (int i = from; i < to; ++i) sum += spectrum_[static_cast<size_t>(i)];
  level_ = sum / static_cast<float>(to - from);

  for (const std::shared_ptr<Material>& material : m_materialList) {
    if (!material) continue;
    if (m_isScale) material->SetFloat("_Scale", level_ * m_scaleRate + 1);
    material->SetFloat("_Emission", level_ * m_emissionRate);
    material->SetFloat("_Blend", level_ * m_blendRate);
  }
}

}  // namespace trilane
