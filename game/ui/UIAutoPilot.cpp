#include "game/ui/UIAutoPilot.h"

#include "game/startup/LoadingUIPanel.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Button.h"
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
  // The loading screen covers everything; its failure notice's button is pressed as a player would
  // ("Try again", "Play another song", "Close").
  if (LoadingUIPanel* loading = LoadingUIPanel::Instance(); loading && loading->isShown()) {
    engine::GameObject* retry = loading->retryButton ? loading->retryButton->gameObject() : nullptr;
    return loading->IsFailShown() && retry && engine::IsVisibleOnScreen(retry) ? retry : nullptr;
  }
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (!root) return nullptr;
  if (InternalStartPlayUIPanel* home = root->GetInternalStartUIPanel()) {
    // The first-run guide lies over Play and holds it until tapped away.
    if (home->isGuide && home->guideButton && engine::IsVisibleOnScreen(home->guideButton->gameObject()))
      return home->guideButton->gameObject();
    if (home->playButton && engine::IsVisibleOnScreen(home->playButton->gameObject()))
      return home->playButton->gameObject();
  }
  if (SettlementUIPanel* results = root->GetSettlementUIPanel();
      results && results->noThanksButton && engine::IsVisibleOnScreen(results->noThanksButton->gameObject()))
    return results->noThanksButton->gameObject();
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
