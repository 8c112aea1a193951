/*
 * Has the reflected renderers draw into scratch_ instead of the screen, then copies their
 * triangles into the real list with each vertex flipped about the mirror line and faded. The
 * mirror, the width and the fade distance are turned from world units to pixels first, because the
 * recorded vertices are already in screen space.
 */
#include "game/themes/Reflect.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Camera.h"

namespace trilane {

void Reflect::Render(engine::DrawList& list, const engine::Camera& camera) {
  if (strength <= 0 || fadeDistance <= 0 || width <= 0) return;
  scratch_.Clear();
  std::vector<engine::Renderer*> renderers;
  for (engine::GameObject* root : reflected)
    if (root && root->activeInHierarchy()) root->GetComponentsInChildren(false, renderers);
  // In their own drawing order, as the engine would draw them.
  std::stable_sort(renderers.begin(), renderers.end(),
                   [](const engine::Renderer* a, const engine::Renderer* b) { return a->sortingOrder < b->sortingOrder; });
  // Skipping itself matters when this object lies under one of the reflected roots: Render would
  // otherwise call itself without end.
  for (engine::Renderer* r : renderers)
    if (r != this && r->isActiveAndEnabled()) r->Render(scratch_, camera);
  if (scratch_.vertices.empty()) return;

  engine::Vector3 mirror = transform().position();
  mirror.z += m_clipPlaneOffset;
  const float ppu = 1.0f / camera.WorldPerPixel();
  const float lineY = camera.WorldToScreenPoint(mirror).y;
  const float centreX = camera.WorldToScreenPoint(mirror).x;
  const float fade = fadeDistance * ppu;
  const float half = width * ppu / 2;
  list.PushClip({centreX - half, lineY - fade, 2 * half, fade});
  for (const engine::DrawCommand& cmd : scratch_.commands) {
    if (cmd.kind != engine::DrawCommand::Kind::Triangles || cmd.indexCount == 0) continue;
    verts_.clear();
    indices_.clear();
    // Each index gets its own copy of the vertex, so one shared by several triangles is not
    // flipped or faded twice.
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
      engine::DrawVertex v = scratch_.vertices[scratch_.indices[i]];
      // With the line at 300, a vertex at 340 lands at 260; with a fade of 80 it is then half
      // gone.
      v.position.y = 2 * lineY - v.position.y;
      const float beyond = std::clamp((lineY - v.position.y) / fade, 0.0f, 1.0f);
      v.color.a *= strength * (1 - beyond);
      indices_.push_back(static_cast<uint32_t>(verts_.size()));
      verts_.push_back(v);
    }
    list.Mesh(cmd.texture, verts_, indices_);
  }
  list.PopClip();
}

}  // namespace trilane
