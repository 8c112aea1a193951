#include "game/play/RhythmLine.h"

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
  float stored = cache ? cache->RhythmLineHeight() : 0;
  if (stored == 0) {
    z = screenHeight + (screenUp - screenHeight) / 3 - 0.42f;
    float screenY = cam->WorldToScreenPoint({0, 0, z}).y;
    if (cache) {
      cache->RhythmLineHeight(screenY);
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

engine::Vector3 RhythmLine::GetVec(int number) const {
  engine::Vector3 line = transform().position();
  engine::Vector3 point = number >= 0 && number < static_cast<int>(rhythmPoints.size()) ? rhythmPoints[number]
                                                                                          : engine::Vector3{};
  return {line.x + point.x, line.y + point.y, screenUp};
}

void RhythmLine::SetRhythmLinePosition(float z) {
  engine::Vector3 p = transform().position();
  transform().SetPosition({p.x, p.y, z});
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

ComboType RhythmLine::IsGreatCombo(float posZ, int line, NoteObject* note) {
  float L = transform().position().z + (line >= 0 && line < static_cast<int>(rhythmPoints.size()) ? rhythmPoints[line].z : 0);
  ComboType grade = (L - faultTolerant <= posZ && posZ <= L + faultTolerant) ? ComboType::Prefect : ComboType::Great;
  shownGrade = grade;
  shownAt = engine::Time::time();
  if (laneController && laneController->gameController) laneController->gameController->RemoveNoteObjects(note);
  return grade;
}

}  // namespace trilane
