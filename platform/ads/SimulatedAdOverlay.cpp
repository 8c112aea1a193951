#include "platform/ads/SimulatedAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIQueries.h"

namespace ads {

namespace {

// Above every panel of the game: the canvas (panel and tap areas), then the drawing on it.
constexpr int kCanvasOrder = 30000;
constexpr int kDrawOrder = kCanvasOrder + 1;

// A button shape anchored to the top right or top left corner, pixels, in the colour that Render
// paints it (its mark and caption go on top), so that it is drawn where it takes taps.
engine::GameObject* TapArea(engine::GameObject* parent, const char* name, float inset, float width, float height,
                            bool right, engine::Color color, float radius) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Require(o);
  const float side = right ? 1.0f : 0.0f;
  rt->SetAnchors({side, 1}, {side, 1});
  rt->SetPivot({side, 1});
  rt->SetSizeDelta({width, height});
  rt->SetAnchoredPosition({right ? -inset : inset, -inset});
  engine::Image* image = o->AddComponent<engine::Image>();
  image->color = color;
  image->cornerRadius = radius;
  return o;
}

// Centred on `center` by the engine's text metrics (the drawing backend's own font).
void CenteredText(engine::DrawList& list, const std::string& text, float size, engine::Vector2 center,
                  engine::Color color, engine::FontStyle style) {
  engine::TextRun run;
  run.text = text;
  run.size = size;
  run.color = color;
  run.style = style;
  engine::Vector2 extent = engine::Engine::Instance()->textMetrics().Measure(text, style, size);
  run.topLeft = {center.x - extent.x / 2, center.y + extent.y / 2};
  list.Text(run);
}

}  // namespace

SimulatedAdOverlay* SimulatedAdOverlay::Open(const std::string& title, double countdownSeconds,
                                             ClosedCallback onClosed) {
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr || e->scenes().activeScene() == nullptr) {
    engine::Log::Error("Ads: no active scene to show the advert in");
    return nullptr;
  }
  if (!(countdownSeconds > 0) || !std::isfinite(countdownSeconds)) {
    engine::Log::Errorf("Ads: an advert countdown of {0} seconds was refused", countdownSeconds);
    return nullptr;
  }
  engine::GameObject* root = engine::GameObject::Create("SimulatedAdOverlay", nullptr);
  engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
  canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 1;
  canvas->sortingOrder = kCanvasOrder;

  engine::GameObject* panel = engine::GameObject::Create("panel", root);
  engine::RectTransform::Require(panel)->StretchToParent();
  panel->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0b0d14, 1);

  SimulatedAdOverlay* overlay = root->AddComponent<SimulatedAdOverlay>();
  overlay->sortingOrder = kDrawOrder;
  overlay->title_ = title;
  overlay->countdown_ = countdownSeconds;
  overlay->onClosed_ = std::move(onClosed);
  overlay->closeButton_ = TapArea(root, "closeButton", 24, 72, 72, true, engine::Color::Hex(0xeeeeee, 1), 36);
  overlay->closeButton_->SetActive(false);  // appears when the countdown has run out
  overlay->skipButton_ = TapArea(root, "skipButton", 24, 132, 56, false, engine::Color::Hex(0x3a4050, 1), 12);
  return overlay;
}

double SimulatedAdOverlay::remainingSeconds() const { return std::max(0.0, countdown_ - elapsed_); }

void SimulatedAdOverlay::Update() {
  if (closed_) return;
  elapsed_ += engine::Time::unscaledDeltaTime();
  if (countdownDone() && !closeButton_->activeSelf()) closeButton_->SetActive(true);
  engine::Rect closeRect, skipRect;
  const bool haveClose = engine::ScreenRectOf(closeButton_, closeRect);
  const bool haveSkip = engine::ScreenRectOf(skipButton_, skipRect);
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.phase != engine::TouchPhase::Began) continue;
    if (haveClose && countdownDone() && closeRect.Contains(t.position)) {
      Close();
      return;
    }
    if (haveSkip && skipRect.Contains(t.position)) {
      Close();
      return;
    }
  }
}

void SimulatedAdOverlay::Close() {
  if (closed_) return;
  Finish();
  engine::GameObject::Destroy(gameObject());
}

void SimulatedAdOverlay::OnDestroy() {
  // The scene went away under the advert: it closes without its reward.
  Finish();
}

void SimulatedAdOverlay::Finish() {
  if (closed_) return;
  closed_ = true;
  ClosedCallback done = std::move(onClosed_);
  onClosed_ = nullptr;
  if (done) done(countdownDone());
}

void SimulatedAdOverlay::Render(engine::DrawList& list) {
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr) return;
  const float w = static_cast<float>(e->screenWidth()), h = static_cast<float>(e->screenHeight());
  const engine::Color white = engine::Color::Hex(0xffffff, 1);
  const engine::Color dim = engine::Color::Hex(0x9aa3b5, 1);

  const engine::Vector2 mid{w / 2, h * 0.55f};
  CenteredText(list, "Simulated advert", 40, {mid.x, h * 0.78f}, white, engine::FontStyle::Bold);
  CenteredText(list, title_, 24, {mid.x, h * 0.72f}, dim, engine::FontStyle::Regular);

  const float outer = std::min(w, h) * 0.16f, inner = outer * 0.82f;
  list.Ring(mid, inner, outer, 90, 360, engine::Color::Hex(0x2a3042, 1));
  const float left = static_cast<float>(remainingSeconds() / countdown_);
  if (left > 0) list.Ring(mid, inner, outer, 90, 360 * left, engine::Color::Hex(0x4fc3f7, 1));
  const int seconds = static_cast<int>(std::ceil(remainingSeconds()));
  CenteredText(list, countdownDone() ? "0" : std::to_string(seconds), outer * 0.8f, mid, white,
               engine::FontStyle::Bold);

  engine::Rect r;
  if (closeButton_->activeSelf() && engine::ScreenRectOf(closeButton_, r)) {
    const bool on = countdownDone();
    list.FillCircle(r.center(), r.width / 2, on ? engine::Color::Hex(0xeeeeee, 1) : engine::Color::Hex(0x3a4050, 1));
    const float d = r.width * 0.2f;
    const engine::Color mark = on ? engine::Color::Hex(0x111111, 1) : engine::Color::Hex(0x6b7284, 1);
    list.Line({r.center().x - d, r.center().y - d}, {r.center().x + d, r.center().y + d}, 4, mark);
    list.Line({r.center().x - d, r.center().y + d}, {r.center().x + d, r.center().y - d}, 4, mark);
  }
  if (engine::ScreenRectOf(skipButton_, r)) {
    list.FillRoundedRect(r, 12, engine::Color::Hex(0x3a4050, 1));
    CenteredText(list, "Skip", 24, r.center(), dim, engine::FontStyle::Regular);
  }
}

}  // namespace ads
