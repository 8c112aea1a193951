/*
 * Places the judgment line from the camera's view or a remembered screen height, and grades notes
 * by their z distance from a lane's point. Moving the line also moves the spawning lane and
 * republishes the lane keys' screen points, so the three stay in step. InitGeometry has to measure
 * the screen first, because the later placing uses its distance. Grades shown over the lanes are
 * kept with their start time in shownGrades.
 */
#include "game/play/RhythmLine.h"

#include <algorithm>
#include <cmath>

#include "game/data/GameCacheData.h"
#include "game/play/LaneController.h"
#include "game/play/RhythmGameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/space/Camera.h"

namespace trilane {

void RhythmLine::Start() { InitGeometry(); }

void RhythmLine::InitGeometry() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    engine::Log::Error("RhythmLine: no camera; the judgment line stays where it was built");
    return;
  }
  float h = static_cast<float>(engine::Screen::height());
  screenHeight = cam->ScreenToWorldPoint({0, 0, 0}).z;
  screenUp = cam->ScreenToWorldPoint({0, h, 0}).z;
  distance = screenUp - screenHeight + 2;
  float z = 0;
  GameCacheData* cache = GameCacheData::Instance();
  // A stored height of 0 means the line has not been placed yet, and so does a missing cache.
  float stored = cache ? cache->RhythmLineHeight() : 0;
  if (stored == 0) {
    // A third of the way up, less 0.42: edges at z -10 and 20 give -10 + 10 - 0.42 = -0.42. The
    // height is saved in pixels and turned back into z on later starts.
    z = screenHeight + (screenUp - screenHeight) / 3 - 0.42f;
    float screenY = cam->WorldToScreenPoint({0, 0, z}).y;
    if (cache) {
      cache->RhythmLineHeight(screenY);
      // -999 marks a first height not yet recorded, so an earlier one is kept.
      if (cache->RhythmLineHeightInit() == -999) cache->RhythmLineHeightInit(screenY);
    }
  } else {
    z = cam->ScreenToWorldPoint({0, stored, 0}).z;
  }
  SetRhythmLinePosition(z);
  geometryDone = true;
}

engine::Vector3 RhythmLine::GetRhythmPoint(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(rhythmPoints.size())) {
    engine::Log::Warningf("has no point for : {0}", idx);
    return transform().position();
  }
  return transform().position() + rhythmPoints[idx];
}

// The lane's x and y at the top edge of the screen. An unknown lane gets the line's own x and y.
engine::Vector3 RhythmLine::GetVec(int number) const {
  engine::Vector3 line = transform().position();
  engine::Vector3 point = number >= 0 && number < static_cast<int>(rhythmPoints.size()) ? rhythmPoints[number]
                                                                                          : engine::Vector3{};
  return {line.x + point.x, line.y + point.y, screenUp};
}

void RhythmLine::SetRhythmLinePosition(float z) {
  engine::Vector3 p = transform().position();
  transform().SetPosition({p.x, p.y, z});
  // Keeps the lane a fixed distance from the line, so the length of travel does not change when
  // the line moves.
  if (laneController) laneController->SetPosition(z + distance);
  PublishLaneKeys();
}

void RhythmLine::PublishLaneKeys() const {
  engine::Camera* cam = engine::Camera::main();
  engine::Engine* e = engine::Engine::Instance();
  if (!cam || !e) return;
  for (int i = 0; i < static_cast<int>(rhythmPoints.size()) && i < engine::Input::kLaneCount; ++i) {
    engine::Vector3 s = cam->WorldToScreenPoint(GetRhythmPoint(i));
    e->input().SetLaneKeyPoint(i, {s.x, s.y});
  }
}

float RhythmLine::PointZ(int line) const {
  bool known = line >= 0 && line < static_cast<int>(rhythmPoints.size());
  return transform().position().z + (known ? rhythmPoints[static_cast<size_t>(line)].z : 0);
}

bool RhythmLine::InPerfectBand(float posZ, int line) const {
  float L = PointZ(line);
  return L - faultTolerant <= posZ && posZ <= L + faultTolerant;
}

// Does not check for a hit out of reach: whatever lies outside the Perfect band is a Great, so the
// caller decides beforehand that the note is hit.
ComboType RhythmLine::IsGreatCombo(float posZ, int line, NoteObject* note) {
  ComboType grade = InPerfectBand(posZ, line) ? ComboType::Prefect : ComboType::Great;
  ShowGrade(grade, line);
  if (laneController && laneController->gameController) laneController->gameController->RemoveNoteObjects(note);
  return grade;
}

// With the default values, speed 15 reaches 0.12 * 15 = 1.8 units, while speed 5 gives 0.6 and is
// raised to the band's 1.
float RhythmLine::KeyReach(float noteSpeed) const {
  return std::max(faultTolerant, keyGreatSeconds * std::fabs(noteSpeed));
}

// With the same defaults at speed 15, a note 0.8 from the point is Prefect, 1.5 is Great and 2 is
// None.
ComboType RhythmLine::KeyGrade(float posZ, int line, float noteSpeed) const {
  if (InPerfectBand(posZ, line)) return ComboType::Prefect;
  return std::fabs(posZ - PointZ(line)) <= KeyReach(noteSpeed) ? ComboType::Great : ComboType::None;
}

void RhythmLine::ShowGrade(ComboType grade, int line) {
  if (line < 0 || line >= static_cast<int>(rhythmPoints.size())) return;
  // Sized on first use, and again if lanes were added, so the index below is in range.
  if (shownGrades.size() < rhythmPoints.size()) shownGrades.resize(rhythmPoints.size());
  shownGrades[static_cast<size_t>(line)] = {grade, engine::Time::time()};
}

}  // namespace trilane
