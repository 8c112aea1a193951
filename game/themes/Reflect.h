#pragma once
// The play field's reflection: the notes mirrored in the track beyond the judgment line, as a
// wet floor shows what comes towards it. The camera looks straight down, so the mirror is the
// line itself: each frame the renderers under `reflected` draw a second time, flipped about the
// line (moved m_clipPlaneOffset world units along z), faded to `strength` at the line and to
// nothing `fadeDistance` world units beyond it, and clipped to the track (`width` world units
// across, centred on the object) below the line. Draws nothing when the object or the notes are
// switched off. Its sortingOrder puts the reflection over the track and under the line.
#include <vector>

#include "platform/engine/render/Renderer.h"

namespace engine {
class GameObject;
}

namespace trilane {

class Reflect : public engine::Renderer {
 public:
  std::vector<engine::GameObject*> reflected;  // what is mirrored: every renderer under them
  float m_clipPlaneOffset = 0;                 // world units along z from the object to the mirror
  float width = 6.24f;                         // world units across
  float strength = 0.25f;                      // the reflection's opacity at the mirror, 0..1
  float fadeDistance = 6;                      // world units beyond the mirror where it is gone

  void Render(engine::DrawList& list, const engine::Camera& camera) override;

 private:
  engine::DrawList scratch_;  // the reflected renderers' own drawing, reused every frame
  std::vector<engine::DrawVertex> verts_;
  std::vector<uint32_t> indices_;
};

}  // namespace trilane
