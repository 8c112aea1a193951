#include "game/play/LevelScene.h"


#include <nlohmann/json.hpp>

#include "game/data/JsonFields.h"
#include "game/data/SceneValues.h"
#include "game/play/LaneController.h"
#include "game/play/NoteHitEffect.h"
#include "game/play/NoteLongItem.h"
#include "game/play/NoteLongPress.h"
#include "game/play/NoteShortItem.h"
#include "game/play/NoteTap.h"
#include "game/play/PlayPalette.h"
#include "game/play/PlayFieldRenderer.h"
#include "game/play/RhythmGameController.h"
#include "game/play/RhythmLine.h"
#include "game/themes/GameThemeController.h"
#include "game/themes/MaterialRenderer.h"
#include "game/themes/MusicEffect.h"
#include "game/themes/Reflect.h"
#include "game/themes/ThemeLooksBuilder.h"
#include "game/themes/ThemeTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/space/Physics.h"

namespace trilane {

namespace {

// Layout of the play field; the scene values file's "RhythmGameController" section may set any.
// These defaults equal the shipped values; they hold as they are for a scene built without a
// scene values reader.
struct PlayFieldValues {
  float orthographicSize = 8;  // half the visible height, world units
  float laneSpacing = 2.08f;   // world units between lane centres
  // Half-width of the Perfect band, world units: about ±50 ms at the level table's median base
  // speed (9.25 units/s; docs/tables.md).
  float faultTolerant = 0.46f;
  float keyGreatSeconds = 0.12f;  // how far in time a lane key reaches either side of the line
  float recovery = 1;
  float noteWidth = 1.7f;
  // Length along the lane of a tap's collider: a finger-sized target, about two Perfect bands.
  float noteColliderLength = 2.0f;
};

// Applies one section over `v`, each value within its sensible range (a refused one is logged
// and the field keeps what it had).
void ApplyValues(const nlohmann::json& section, PlayFieldValues& v) {
  JsonFields f(section, "SceneValues RhythmGameController");
  f.ReadInRange("orthographicSize", v.orthographicSize, 1.0f, 50.0f);
  f.ReadInRange("laneSpacing", v.laneSpacing, 0.5f, 10.0f);
  f.ReadInRange("faultTolerant", v.faultTolerant, 0.01f, 5.0f);
  f.ReadInRange("keyGreatSeconds", v.keyGreatSeconds, 0.01f, 1.0f);
  f.Read("recovery", v.recovery);
  f.ReadInRange("noteWidth", v.noteWidth, 0.1f, 10.0f);
  f.ReadInRange("noteColliderLength", v.noteColliderLength, 0.1f, 20.0f);
}

// The shipped values, then the file's over them.
PlayFieldValues ReadValues() {
  PlayFieldValues v;
  SceneValues* values = SceneValues::Instance();
  if (!values) return v;
  if (const nlohmann::json* shipped = values->ShippedSection("RhythmGameController")) ApplyValues(*shipped, v);
  if (const nlohmann::json* section = values->Section("RhythmGameController")) ApplyValues(*section, v);
  return v;
}

constexpr int kPickableLayer = 8;
constexpr int kGoldLayer = 9;

// Each note carries one visual per look; the note colours it as the current theme says when it
// shows it (NoteObject::WearLook), so every theme of the table shares the two.
template <typename Note, typename Item>
engine::GameObject* BuildNote(engine::GameObject* parent, const char* name, const PlayFieldValues& v, int order,
                              engine::Vector3 colliderSize, const ThemeTable& themes) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->layer = kPickableLayer;
  auto* collider = go->AddComponent<engine::BoxCollider>();
  collider->size = colliderSize;
  Note* note = go->AddComponent<Note>();
  for (bool low : {true, false}) {
    engine::GameObject* variant = engine::GameObject::Create(GameThemeController::ItemKey(0, low), go);
    Item* item = variant->AddComponent<Item>();
    item->sortingOrder = order;
    item->width = v.noteWidth;
    // Until a theme is worn (theme -1 changes only the look), the first theme's colours.
    if (!themes.Themes().empty()) note->WearLookOf(variant, themes.Themes().front().Look(low).note);
    variant->SetActive(false);
    (low ? note->allNormalLowTide : note->allNormalHighTide).push_back(variant);
  }
  return go;
}

// A flat themed surface of `size` world units at the parent's `local` point.
MaterialRenderer* BuildSurface(engine::GameObject* parent, const char* name, engine::Vector3 local,
                               engine::Vector2 size, int order) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform.localPosition = local;
  auto* surface = go->AddComponent<MaterialRenderer>();
  surface->size = size;
  surface->sortingOrder = order;
  return surface;
}

}  // namespace

void BuildLevelScene(engine::Scene& scene) {
  PlayFieldValues v = ReadValues();
  engine::LayerMask::Define(kPickableLayer, "Pickable");
  engine::LayerMask::Define(kGoldLayer, "Gold");

  engine::GameObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 20, 0};
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->backgroundColor = engine::Color::Hex(palette::kInk, 1);
  camera->orthographicSize = v.orthographicSize;

  engine::GameObject* runnerObject = scene.CreateObject("RhythmGameController");
  // 9:16 screens sit the play field a little higher than taller ones.
  int w = engine::Screen::width(), h = engine::Screen::height();
  int ratio = h > 0 ? static_cast<int>(static_cast<double>(w) / h * 100) : 0;
  runnerObject->transform.localPosition = {0, 0, ratio == 56 ? 1.5f : -0.45f};
  auto* runner = runnerObject->AddComponent<RhythmGameController>();
  runner->mainCamera = camera;

  engine::GameObject* lanes = engine::GameObject::Create("LaneController", runnerObject);
  auto* lane = lanes->AddComponent<LaneController>();
  lane->gameController = runner;
  runner->noteLanes.push_back(lane);
  runner->lanesNode = engine::GameObject::Create("lanesNode", lanes);

  engine::GameObject* lineObject = engine::GameObject::Create("RhythmLine", runnerObject);
  auto* line = lineObject->AddComponent<RhythmLine>();
  line->rhythmPoints = {{-v.laneSpacing, 0, 0}, {0, 0, 0}, {v.laneSpacing, 0, 0}};
  line->faultTolerant = v.faultTolerant;
  line->keyGreatSeconds = v.keyGreatSeconds;
  line->recovery = v.recovery;
  line->laneController = lane;
  auto* field = lineObject->AddComponent<PlayFieldRenderer>();
  field->line = line;
  field->laneWidth = v.laneSpacing;
  field->sortingOrder = -10;
  runner->rhythmLine = line;

  runner->actNotesParent = engine::GameObject::Create("actNotesParent", runnerObject);
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* effect = engine::GameObject::Create("noteGreatItem", runnerObject);
    effect->transform.localPosition = {(i - 1) * v.laneSpacing, 0, 0};
    effect->AddComponent<NoteHitEffect>()->sortingOrder = 20;
    runner->noteGreatItem.push_back(effect);
    engine::GameObject* coinTap = engine::GameObject::Create("goldClickTapAnimator", runnerObject);
    coinTap->transform.localPosition = {(i - 1) * v.laneSpacing, 0, 0};
    coinTap->AddComponent<NoteHitEffect>()->sortingOrder = 20;
    runner->goldClickTapAnimator.push_back(coinTap);
  }

  const ThemeTable& themes = ThemeTable::Shipped();
  runner->noteObjs = {
      {"NoteTap",
       [v, &themes](engine::GameObject* parent) {
         return BuildNote<NoteTap, NoteShortItem>(parent, "NoteTap", v, 10, {1.9f, 1.0f, v.noteColliderLength}, themes);
       }},
      {"NoteLongPress",
       [v, &themes](engine::GameObject* parent) {
         return BuildNote<NoteLongPress, NoteLongItem>(parent, "NoteLongPress", v, 5, {1.9f, 1.0f, v.noteColliderLength}, themes);
       }},
  };

  // The theme's surfaces: the background over the whole view, the track under the three lanes
  // and the judgment line across them; the play field draws its lane edges, targets and grades
  // over them.
  const float fieldWidth = v.laneSpacing * 3;
  const float viewHeight = v.orthographicSize * 2.5f;
  field->themedSurfaces = true;
  engine::GameObject* themeObject = scene.CreateObject("GameThemeController");
  auto* theme = themeObject->AddComponent<GameThemeController>();
  ThemeLooksBuilder::Fill(*theme, themes);
  theme->bgMeshRenderer.push_back(
      BuildSurface(themeObject, "Background", {0, 0, 0}, {viewHeight, viewHeight}, -30));
  theme->trackMeshRenderer.push_back(BuildSurface(runnerObject, "Track", {0, -0.1f, 0}, {fieldWidth, viewHeight}, -20));
  theme->judgmentLineMeshRenderer.push_back(BuildSurface(lineObject, "JudgmentLine", {0, 0, 0}, {fieldWidth, 0.4f}, -5));
  theme->goParent = lineObject;
  theme->laneX.clear();
  for (const engine::Vector3& point : line->rhythmPoints) theme->laneX.push_back(point.x);

  // The notes mirrored faintly in the track beyond the line, over the track and under the lanes.
  auto* reflection = engine::GameObject::Create("Reflect", lineObject)->AddComponent<Reflect>();
  reflection->reflected = {runner->actNotesParent};
  reflection->width = fieldWidth;
  reflection->sortingOrder = -19;

  // The background and the track breathe with the music, in every look.
  auto* pulse = themeObject->AddComponent<MusicEffect>();
  pulse->audioSource = &runner->Audio();
  for (const auto* lists : {&theme->bgMaterialLowTide, &theme->bgMaterialHighTide, &theme->trackMaterialLowTide,
                            &theme->trackMaterialHighTide})
    for (const MaterialList& list : *lists)
      for (const auto& material : list.materials) pulse->m_materialList.push_back(material);
}

}  // namespace trilane
