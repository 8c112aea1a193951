/*
 * Draws a short burst out of two stored values, the grade and the start time. Play sets both, and
 * Render works out size and opacity from the time passed since then, so nothing has to be updated
 * between frames. Outside the first `duration` seconds, or without a grade, nothing is drawn, and
 * calling Play again restarts the burst.
 */
#include "game/play/NoteHitEffect.h"

#include "game/play/PlayPictures.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/space/Camera.h"

namespace trilane {

void NoteHitEffect::Play(ComboType grade) {
  grade_ = grade;
  startedAt_ = engine::Time::time();
}

void NoteHitEffect::Render(engine::DrawList& list, const engine::Camera& camera) {
  float t = (engine::Time::time() - startedAt_) / duration;
  if (grade_ == ComboType::None || t < 0 || t >= 1) return;
  engine::Vector3 s = camera.WorldToScreenPoint(transform().position());
  float ppu = 1.0f / camera.WorldPerPixel();
  float fade = 1 - t;
  if (grade_ == ComboType::Miss) {
    float r = (1 - 0.45f * t) * radius * 0.8f * ppu;
    if (!play_pictures::Disc(list, play_pictures::kMissRing, {s.x, s.y}, 2 * r, missColor.WithAlpha(0.85f * fade)))
      list.Ring({s.x, s.y}, r * 0.88f, r, 0, 360, missColor.WithAlpha(0.85f * fade));
    return;
  }
  bool prefect = grade_ == ComboType::Prefect;
  engine::Color c = prefect ? prefectColor : greatColor;
  // With radius 1.2 a Prefect's ring widens from 0.42 towards 1.2 world units, and another hit's
  // from 0.336 towards 0.96.
  float r = (0.35f + 0.65f * t) * radius * (prefect ? 1.0f : 0.8f) * ppu;
  // The picture holds the soft core and the ring in their proportions.
  if (play_pictures::Disc(list, play_pictures::kHitBurst, {s.x, s.y}, 2 * r, c.WithAlpha(0.9f * fade))) return;
  list.FillCircle({s.x, s.y}, r * 0.55f, c.WithAlpha(0.35f * fade));
  list.Ring({s.x, s.y}, r * 0.82f, r, 0, 360, c.WithAlpha(0.9f * fade));
}

}  // namespace trilane
