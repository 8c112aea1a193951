/*
 * Draws the playfield from the RhythmLine's points and grades, in the order lanes, judgment line,
 * rings and grade words. Without a line nothing is drawn, and while the line is not shown only the
 * lanes are. With themedSurfaces set, the lane fills and the line's bars are left out, but lane
 * edges, rings and words stay.
 */
#include "game/play/PlayFieldRenderer.h"

#include <string>

#include "game/play/PlayPictures.h"
#include "game/play/RhythmLine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/space/Camera.h"

namespace trilane {

void PlayFieldRenderer::Render(engine::DrawList& list, const engine::Camera& camera) {
  if (!line) return;
  float h = static_cast<float>(engine::Screen::height());
  float ppu = 1.0f / camera.WorldPerPixel();
  float laneW = laneWidth * ppu;
  for (int i = 0; i < static_cast<int>(line->rhythmPoints.size()) && i < 3; ++i) {
    engine::Vector3 c = camera.WorldToScreenPoint(line->GetRhythmPoint(i));
    engine::Rect lane{c.x - laneW / 2, 0, laneW, h};
    if (!themedSurfaces) list.VerticalGradient(lane, laneColors[i].WithAlpha(0.35f), laneColors[i]);
    list.FillRect({lane.x, 0, 2, h}, engine::Color::Hex(0x5a63b8, 0.6f));
    list.FillRect({lane.xMax() - 2, 0, 2, h}, engine::Color::Hex(0x5a63b8, 0.6f));
  }
  if (!line->isShow) return;
  engine::Vector3 l = camera.WorldToScreenPoint(line->transform().position());
  float left = 0, right = static_cast<float>(engine::Screen::width());
  if (!line->rhythmPoints.empty()) {
    // The points are lane centres, so half a lane is added at both ends: points at 200, 300 and
    // 400 with lanes 100 wide give a line from 150 to 450.
    left = camera.WorldToScreenPoint(line->GetRhythmPoint(0)).x - laneW / 2;
    right = camera.WorldToScreenPoint(line->GetRhythmPoint(static_cast<int>(line->rhythmPoints.size()) - 1)).x + laneW / 2;
  }
  if (!themedSurfaces) {
    list.FillRect({left, l.y - 9, right - left, 18}, lineColor.WithAlpha(0.18f));
    list.FillRect({left, l.y - 3, right - left, 6}, lineColor);
  }
  for (int i = 0; i < static_cast<int>(line->rhythmPoints.size()); ++i) {
    engine::Vector3 c = camera.WorldToScreenPoint(line->GetRhythmPoint(i));
    const engine::Color ring = engine::Color::Hex(0xffffff, 0.55f);
    // Disc takes a diameter and Ring takes radii, so 0.68 here matches the outer 0.34 of the
    // fallback.
    if (!play_pictures::Disc(list, play_pictures::kRing, {c.x, c.y}, laneW * 0.68f, ring))
      list.Ring({c.x, c.y}, laneW * 0.30f, laneW * 0.34f, 0, 360, ring);
  }
  float now = engine::Time::time();
  for (int i = 0; i < static_cast<int>(line->shownGrades.size()) && i < static_cast<int>(line->rhythmPoints.size()); ++i) {
    const RhythmLine::LaneGrade& shown = line->shownGrades[static_cast<size_t>(i)];
    float since = now - shown.at;
    // Old grades need no clearing, as they are skipped once gradeSeconds have passed.
    if (shown.grade == ComboType::None || since < 0 || since > gradeSeconds) continue;
    float k = since / gradeSeconds;
    engine::TextRun run;
    run.style = engine::FontStyle::Bold;
    // The word shrinks from 42 to 34 while k runs from 0 to 1.
    run.size = 34 + 8 * (1 - k);
    switch (shown.grade) {
      case ComboType::Prefect: run.text = "Perfect"; run.color = prefectColor; break;
      case ComboType::Great: run.text = "Great"; run.color = greatColor; break;
      case ComboType::Miss: run.text = "Miss"; run.color = missColor; break;
      // Moves on to the next lane, so no empty word is measured or drawn.
      default: continue;
    }
    run.color = run.color.WithAlpha(1 - k);
    // Measured at this frame's size, which keeps the shrinking word centred on its lane.
    float w = engine::Engine::Instance()->textMetrics().Measure(run.text, run.style, run.size).x;
    float x = camera.WorldToScreenPoint(line->GetRhythmPoint(i)).x;
    // The offset from the line grows from 102 (60 + 42) to 124 (60 + 34 + 30), so the word drifts
    // as it fades.
    run.topLeft = {x - w / 2, l.y + 60 + run.size + 30 * k};
    list.Text(run);
  }
}

}  // namespace trilane
