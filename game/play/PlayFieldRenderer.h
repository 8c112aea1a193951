#pragma once
// Draws the play field under the notes: three lanes side by side, the judgment line across them
// with a target at each lane's judgment point, and over each lane its last judgment ("Perfect",
// "Great" or "Miss") just above the line, fading. Reads the RhythmLine it is given; draws nothing
// without one.
#include "game/play/PlayPalette.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/Renderer.h"

namespace trilane {

class RhythmLine;

class PlayFieldRenderer : public engine::Renderer {
 public:
  RhythmLine* line = nullptr;
  float laneWidth = 2.08f;  // world units
  float gradeSeconds = 0.45f;
  // The level's theme draws the lanes' fill and the judgment line itself; the field then draws
  // only the lane edges, the targets and the grades.
  bool themedSurfaces = false;
  engine::Color laneColors[3] = {engine::Color::Hex(0x1b1f4a, 1), engine::Color::Hex(0x20264f, 1),
                                 engine::Color::Hex(0x1b1f4a, 1)};
  engine::Color lineColor = engine::Color::Hex(0xff5fd2, 1);
  engine::Color prefectColor = engine::Color::Hex(palette::kPerfect, 1);
  engine::Color greatColor = engine::Color::Hex(palette::kGreat, 1);
  engine::Color missColor = engine::Color::Hex(palette::kMiss, 1);

  void Render(engine::DrawList& list, const engine::Camera& camera) override;
};

}  // namespace trilane
