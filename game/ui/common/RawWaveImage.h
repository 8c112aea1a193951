#pragma once
// RawWaveImage: draws a SoundWavePicture as a small ring of bars round its object's middle, each
// bar standing out from the ring as high as the picture's level at its place. Given no picture
// it shows nothing (its object goes off), so only the row whose song is previewed draws one.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Behaviour.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace trilane {

class SoundWavePicture;

class RawWaveImage : public engine::Behaviour {
 public:
  // Makes `barCount` bars from the layout's part `part` (one bar, its size the flat bar) in a
  // ring of `radius` canvas units.
  void Build(const std::string& layout, const std::string& part);
  // Shows `picture`, or nothing when it is null.
  void Show(std::shared_ptr<const SoundWavePicture> picture);
  const SoundWavePicture* texture() const { return texture_.get(); }

  void Update() override;

  int barCount = 32;
  float radius = 56;
  float tallest = 4;  // a bar at level 1 is this many times its flat height
  std::vector<engine::GameObject*> bars;

 private:
  std::shared_ptr<const SoundWavePicture> texture_;
};

}  // namespace trilane
