/*
 * Holds the builders of the boot and level scenes, which put the objects together in code. The
 * boot builder also wires the data cache to adverts, analytics and the level runner through small
 * functions, so the cache asks them at call time. The level builder makes the play side first and
 * then attaches the coin shower and the screens to its runner. In both, the order of creation
 * matters where one object is handed to the next.
 */
#include "game/startup/GameScenes.h"

#include "game/data/GameCacheData.h"
#include "game/play/LevelScene.h"
#include "game/play/RhythmGameController.h"
#include "game/services/ADUtility.h"
#include "game/services/AdvertisingVideoController.h"
#include "game/services/AnalyticsUtility.h"
#include "game/services/AttributionUtility.h"
#include "game/services/CrashReportUtility.h"
#include "game/startup/AAManager.h"
#include "game/startup/GameManager.h"
#include "game/startup/Launch.h"
#include "game/startup/LevelScreens.h"
#include "game/startup/LoadingUIPanel.h"
#include "game/startup/TitleCard.h"
#include "game/ui/Palette.h"
#include "game/ui/common/SaveNotice.h"
#include "game/ui/level/GoldAward.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/ui/Canvas.h"

#ifndef TRILANE_VERSION
// Used for the title card when the build defines no version of its own.
#define TRILANE_VERSION "dev"
#endif

namespace trilane {

namespace {
constexpr int kLoadingCanvasOrder = 100;  // over every panel of the level scene

engine::GameObject* MakeCamera(engine::Scene& scene, const char* name) {
  engine::GameObject* cam = scene.CreateObject(name);
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 20, 0};
  cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(palette::kInk, 1);
  return cam;
}
}  // namespace

// Passes the engine a builder for each scene; the objects are made when a builder is run with its
// scene.
void RegisterGameScenes(engine::Engine& engine) {
  engine.scenes().Register(kBootSceneName, 0, [](engine::Scene& scene) {
    engine::GameObject* camera = MakeCamera(scene, "BootCamera");
    auto* cache = scene.CreateObject("GameCacheData")->AddComponent<GameCacheData>();
    // Launch looks for the GameManager at the end of its first frame, so it can be created before
    // it.
    scene.CreateObject("Launch")->AddComponent<Launch>();
    cache->SetDebugSwitch([] { return Launch::Instance() && Launch::Instance()->IsDebug(); });
    cache->SetReports(AnalyticsUtility::StoreReports());
    cache->SetBanner({[] { if (ADUtility* ads = ADUtility::Instance()) ads->ShowBanner(); },
                      [] { if (ADUtility* ads = ADUtility::Instance()) ads->HideBanner(); }});
    // The runner is looked up on each call because it belongs to the level scene; while there is
    // none, the answer is false.
    cache->SetNotesFalling([] {
      RhythmGameController* runner = RhythmGameController::Instance();
      return runner && runner->NotesFalling();
    });
    GameManager* gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    // Handed over so that GameManager can destroy the camera after the first travel.
    gm->cameraWeDontUse = camera;
    scene.CreateObject("AAManager")->AddComponent<AAManager>();
    scene.CreateObject("ADUtility")->AddComponent<ADUtility>();
    scene.CreateObject("AdvertisingVideoController")->AddComponent<AdvertisingVideoController>();
    scene.CreateObject("AttributionUtility")->AddComponent<AttributionUtility>();
    scene.CreateObject("CrashReportUtility")->AddComponent<CrashReportUtility>();

    engine::GameObject* canvasObject = scene.CreateObject("LoadingCanvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kLoadingCanvasOrder;
    auto* loading = canvasObject->AddComponent<LoadingUIPanel>();
    // Build must come before the title card is added, because it binds goNormal, the object the
    // card sits on.
    loading->Build(canvasObject);
    // The normal look is the title card, drawn under the loading screen's own parts.
    auto* card = loading->goNormal->AddComponent<TitleCard>();
    card->version = TRILANE_VERSION;
    // With the canvas at 100 the card draws at 99: under the loading parts, yet still above
    // lower-ordered panels.
    card->sortingOrder = kLoadingCanvasOrder - 1;
    SaveNotice::Create(scene);
  });
  engine.scenes().Register(kLevelSceneName, 1, [](engine::Scene& scene) { BuildLevelSceneWithScreens(scene); });
}

// The play side is built first so that the runner can be found. Without one the scene is still
// completed: the shower gets no line and the screens follow nothing.
void BuildLevelSceneWithScreens(engine::Scene& scene) {
  BuildLevelScene(scene);
  RhythmGameController* runner = RhythmGameController::Instance();
  if (!runner) engine::Log::Error("GameScenes: the level scene has no level runner; the coin shower has no line");
  // This line is a starting value; LevelScreens replaces it when a shower offer brings its own.
  scene.CreateObject("GoldAward")->AddComponent<GoldAward>()->rhythmLine = runner ? runner->rhythmLine : nullptr;
  engine::GameObject* uiRoot = scene.CreateObject("UIRoot");
  uiRoot->tag = "UIRoot";
  uiRoot->AddComponent<LevelScreens>()->Follow(runner);
}

}  // namespace trilane
