#include "game/ui/UIAutoPilot.h"

#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/StartupHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/UIQueries.h"

namespace trilane {

namespace {
constexpr int kFinger = 0;

engine::Vector2 Centre(const engine::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
}  // namespace

engine::GameObject* UIAutoPilot::Target() const {
  // An advert in front is closed once it lets itself be (a video only after it has run out).
  if (engine::Scene* scene = engine::Engine::Instance()->scenes().activeScene())
    if (engine::GameObject* advert = scene->FindRoot("SimulatedAdOverlay")) {
      engine::GameObject* close = advert->FindChild("closeButton");
      return close && engine::IsVisibleOnScreen(close) ? close : nullptr;
    }
  // The loading screen covers everything; only its failure notice's button can be pressed.
  if (UIPanel* loading = StartupHooks::Current().ShownLoadingScreen()) return loading->AutoPressTarget();
  // Otherwise what the topmost shown panel with something to press asks for (its description).
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (!root) return nullptr;
  for (UIPanel* panel : root->ShownPanels())
    if (engine::GameObject* target = panel->AutoPressTarget()) return target;
  return nullptr;
}

void UIAutoPilot::Update() {
  engine::Engine* engine = engine::Engine::Instance();
  if (!engine) return;
  double dt = engine->time().unscaledDeltaTime;
  sinceTap_ += dt;
  engine::GameObject* target = Target();
  if (fingerDown_) {
    engine->input().Push({kFinger, engine::TouchPhase::Ended, tapAt_});
    fingerDown_ = false;
    return;
  }
  if (target != seen_) {
    seen_ = target;
    seenFor_ = 0;
    return;
  }
  if (!target) return;
  seenFor_ += dt;
  if (seenFor_ < reactionSeconds || sinceTap_ < repeatSeconds) return;
  engine::Rect r;
  if (!engine::ScreenRectOf(target, r)) return;
  tapAt_ = Centre(r);
  engine->input().Push({kFinger, engine::TouchPhase::Began, tapAt_});
  fingerDown_ = true;
  sinceTap_ = 0;
  ++presses_;
}

}  // namespace trilane
