#pragma once
// The burst drawn where a note was judged on its lane: a ring that widens and fades, brighter and
// larger for a Perfect; a miss is a thin ring that closes in on the judgment point. Its object is
// moved to the judgment's z; the burst runs in scaled time, so it freezes with the game.
#include "game/data/GameEnums.h"
#include "game/play/PlayPalette.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/Renderer.h"

namespace trilane {

class NoteHitEffect : public engine::Renderer {
 public:
  float duration = 0.32f;  // seconds
  float radius = 1.2f;     // world units at the end of the burst
  engine::Color prefectColor = engine::Color::Hex(palette::kPerfect, 1);
  engine::Color greatColor = engine::Color::Hex(palette::kGreat, 1);
  engine::Color missColor = engine::Color::Hex(palette::kMiss, 1);

  void Play(ComboType grade);
  void Render(engine::DrawList& list, const engine::Camera& camera) override;

 private:
  ComboType grade_ = ComboType::None;
  float startedAt_ = -100;
};

}  // namespace trilane
