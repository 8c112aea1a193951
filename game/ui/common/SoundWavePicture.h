#pragma once
// SoundWavePicture: a still of the sound wave, the levels its bars stand at this frame as
// fractions (0 to 1) of the tallest a bar may stand. The song list refreshes one every frame from
// the wave that follows its preview and hands it to the previewed row, which draws it small
// around its cover (RawWaveImage): the wave itself draws in the middle of the screen, and the
// row shows the same pulse where the player's finger is.
#include <vector>

namespace engine {
class AudioSource;
}  // namespace engine

namespace trilane {

class SoundWaveUI;

class SoundWavePicture {
 public:
  // Copies the levels of `wave`'s right ring while it follows `source`; flat otherwise (no wave,
  // or the wave follows another screen's music).
  void Refresh(const SoundWaveUI* wave, const engine::AudioSource* source);
  // The level `fraction` (0 to 1) of the way round the ring; 0 while flat.
  float LevelAt(float fraction) const;
  const std::vector<float>& levels() const { return levels_; }

 private:
  std::vector<float> levels_;
};

}  // namespace trilane
