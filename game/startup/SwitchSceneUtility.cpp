/*
 * Runs a scene switch in stages: load the new scene, unload the one being left, activate the new
 * one, reset. The waits between them are sequences in unscaled time, so SwitchTo returns while the
 * load still goes on. The name and callbacks therefore stay in members until Re clears them, and
 * isLoading turns other requests away meanwhile.
 */
#include "game/startup/SwitchSceneUtility.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace trilane {

SwitchSceneUtility::SwitchSceneUtility() {
  if (!instance_) instance_ = this;
}

SwitchSceneUtility::~SwitchSceneUtility() {
  if (instance_ == this) instance_ = nullptr;
}

void SwitchSceneUtility::SwitchTo(const std::string& name, NameCallback start, ProgressCallback loading,
                                  NameCallback finish) {
  if (isLoading) return;
  curName = name;
  onStart = std::move(start);
  onLoading = std::move(loading);
  onFinish = std::move(finish);
  if (onStart) onStart(name);
  isLoading = true;
  LoadAsyncScene(name);
}

void SwitchSceneUtility::LoadAsyncScene(const std::string& name) {
  engine::Engine* engine = engine::Engine::Instance();
  auto op = engine->scenes().LoadSceneAsync(name);
  if (!op) {
    // The engine has said why; the switch cannot finish, so it is given up rather than left
    // half open for ever.
    engine::Log::Error(engine::Format("Scene switch to {0} abandoned", name));
    // By now start has run, but finish is never called for this switch; clearing isLoading lets
    // the next SwitchTo through.
    Re();
    return;
  }
  StartSequence(engine::TimeMode::Unscaled,
                {engine::Step::WaitUntil([this, op] {
                   if (op->isDone()) return true;
                   if (onLoading) onLoading(curName, op->progress());
                   return false;
                 }),
                 engine::Step::Do([this] {
                   // This class activates the new scene only in LoadFinish, so the active scene
                   // here is still the one being left. Build index 0 is kept loaded.
                   engine::Scene* active = engine::Engine::Instance()->scenes().activeScene();
                   if (active && active->buildIndex() != 0)
                     UnLoadAsyncScene(active);
                   else
                     LoadFinish();
                 })});
}

void SwitchSceneUtility::UnLoadAsyncScene(engine::Scene* scene) {
  auto op = engine::Engine::Instance()->scenes().UnloadSceneAsync(scene);
  if (!op) {
    LoadFinish();
    return;
  }
  StartSequence(engine::TimeMode::Unscaled,
                {engine::Step::WaitUntil([op] { return op->isDone(); }), engine::Step::Do([this] { LoadFinish(); })});
}

void SwitchSceneUtility::LoadFinish() {
  auto& scenes = engine::Engine::Instance()->scenes();
  if (engine::Scene* s = scenes.GetSceneByName(curName)) scenes.SetActiveScene(s);
  // Re must come after this call, which passes curName by reference. isLoading is still true here,
  // so a SwitchTo made from inside the callback is ignored.
  if (onFinish) onFinish(curName);
  Re();
}

void SwitchSceneUtility::Re() {
  isLoading = false;
  curName.clear();
  onStart = nullptr;
  onLoading = nullptr;
  onFinish = nullptr;
}

}  // namespace trilane
