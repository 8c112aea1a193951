#include "game/ui/common/RawWaveImage.h"

#include <cmath>

#include "game/ui/UILayoutBuilder.h"
#include "game/ui/common/SoundWavePicture.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void RawWaveImage::Build(const std::string& layout, const std::string& part) {
  // Bar k stands at k / barCount of the way round, clockwise from the top like the big ring, its
  // base (the bar part's pivot) on the ring and its length along the radius.
  for (int k = 0; k < barCount; ++k) {
    UILayoutBinding none;
    engine::GameObject* bar = UILayoutBuilder::BuildPart(layout, part, gameObject(), none);
    if (!bar) return;  // logged by the builder
    bar->name = part + std::to_string(k);
    const double angle = 2 * kPi * k / barCount;
    bar->transform.localPosition = {static_cast<float>(radius * std::sin(angle)),
                                    static_cast<float>(radius * std::cos(angle)), 0};
    bar->transform.localRotationZ = static_cast<float>(-angle * 180 / kPi);
    bars.push_back(bar);
  }
  Update();
}

void RawWaveImage::Show(std::shared_ptr<const SoundWavePicture> picture) {
  texture_ = std::move(picture);
  gameObject()->SetActive(texture_ != nullptr);
  if (texture_) Update();
}

void RawWaveImage::Update() {
  const size_t n = bars.size();
  for (size_t k = 0; k < n; ++k) {
    const float level = texture_ ? texture_->LevelAt(static_cast<float>(k) / static_cast<float>(barCount)) : 0.0f;
    bars[k]->transform.localScale = {1, 1 + (tallest - 1) * level, 1};
  }
}

}  // namespace trilane
