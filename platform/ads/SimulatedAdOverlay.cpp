/*
 * Puts a full-screen advert over the active scene, counts it down and reports its end once through
 * a callback. Open builds the canvas, the ground panel and two tap areas; Update then advances the
 * countdown and turns taps into Close, while Render draws the creative and the controls over those
 * areas. Whether by a tap or by the destruction of the object, the end goes through Finish, which
 * tells the callback if the countdown had run out.
 */
#include "platform/ads/SimulatedAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIQueries.h"

namespace ads {

namespace {

// Above every panel of the game: the canvas (panel and tap areas), then the drawing on it.
constexpr int kCanvasOrder = 30000;
constexpr int kDrawOrder = kCanvasOrder + 1;
// The corner controls, pixels: the close button (and the countdown ring in its place), the skip
// button.
constexpr float kCornerInset = 24;
constexpr float kCloseSize = 72;
constexpr float kSkipWidth = 132, kSkipHeight = 56;

engine::Color Hex(uint32_t rgb) { return engine::Color::Hex(rgb, 1); }

// A tap area anchored to the top right (x > 0) or top left (x < 0) corner, pixels, in the ground's
// colour: the drawing above it is the button the player sees.
engine::GameObject* TapArea(engine::GameObject* parent, const char* name, float width, float height, bool right) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Require(o);
  const float side = right ? 1.0f : 0.0f;
  // Both anchors are the same corner point, so the size delta is the size itself. Y grows upwards,
  // hence the negative inset from the top. On a screen 1080 wide the close area spans x from 984
  // to 1056.
  rt->SetAnchors({side, 1}, {side, 1});
  rt->SetPivot({side, 1});
  rt->SetSizeDelta({width, height});
  rt->SetAnchoredPosition({right ? -kCornerInset : kCornerInset, -kCornerInset});
  o->AddComponent<engine::Image>()->color = Hex(creative_colors::kGround);
  return o;
}

}  // namespace

// Returns null when there is no scene or the countdown is unusable; onClosed is then never called,
// so the caller must handle that failure itself.
SimulatedAdOverlay* SimulatedAdOverlay::Open(AdFormat format, const AdCreative& creative, double countdownSeconds,
                                             ClosedCallback onClosed) {
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr || e->scenes().activeScene() == nullptr) {
    engine::Log::Error("Ads: no active scene to show the advert in");
    return nullptr;
  }
  // Written as a negation so that NaN is refused along with zero and negatives. RenderControls
  // divides by the countdown and relies on it being positive.
  if (!(countdownSeconds > 0) || !std::isfinite(countdownSeconds)) {
    engine::Log::Errorf("Ads: an advert countdown of {0} seconds was refused", countdownSeconds);
    return nullptr;
  }
  engine::GameObject* root = engine::GameObject::Create("SimulatedAdOverlay", nullptr);
  engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
  // One canvas unit is one screen pixel, which keeps the close area under the close button that
  // RenderControls places by pixel arithmetic.
  canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 1;
  canvas->sortingOrder = kCanvasOrder;

  engine::GameObject* panel = engine::GameObject::Create("panel", root);
  engine::RectTransform::Require(panel)->StretchToParent();
  panel->AddComponent<engine::Image>()->color = Hex(creative_colors::kGround);

  SimulatedAdOverlay* overlay = root->AddComponent<SimulatedAdOverlay>();
  overlay->sortingOrder = kDrawOrder;
  overlay->format_ = format;
  overlay->creative_ = creative;
  overlay->countdown_ = countdownSeconds;
  overlay->onClosed_ = std::move(onClosed);
  overlay->closeButton_ = TapArea(root, "closeButton", kCloseSize, kCloseSize, true);
  overlay->closeButton_->SetActive(false);  // appears when the countdown has run out
  overlay->skipButton_ = TapArea(root, "skipButton", kSkipWidth, kSkipHeight, false);
  return overlay;
}

// Held at zero because elapsed_ goes on growing while the advert waits to be closed.
double SimulatedAdOverlay::remainingSeconds() const { return std::max(0.0, countdown_ - elapsed_); }

void SimulatedAdOverlay::Update() {
  if (closed_) return;
  // Unscaled time keeps the countdown running when the game's time scale is zero.
  elapsed_ += engine::Time::unscaledDeltaTime();
  // Comes before the rectangles are read, so the close area is already active in the frame in
  // which the countdown runs out.
  if (countdownDone() && !closeButton_->activeSelf()) closeButton_->SetActive(true);
  engine::Rect closeRect, skipRect;
  const bool haveClose = engine::ScreenRectOf(closeButton_, closeRect);
  const bool haveSkip = engine::ScreenRectOf(skipButton_, skipRect);
  // The tap areas answer as buttons do: not to a lane key, nor to a finger that went down before
  // they were shown.
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.phase != engine::TouchPhase::Began) continue;
    if (haveClose && countdownDone() && closeRect.Contains(t.position) &&
        engine::EventSystem::MayPress(t, closeButton_)) {
      Close();
      return;
    }
    // Skip works at any time, and the countdown alone decides the result: skipping a 15 second
    // advert after 10 seconds reports false, after 16 seconds true.
    if (haveSkip && skipRect.Contains(t.position) && engine::EventSystem::MayPress(t, skipButton_)) {
      Close();
      return;
    }
  }
}

// Finish runs before Destroy, so the callback is called while the overlay still exists; the later
// OnDestroy finds closed_ set and does nothing.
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
  // Set before the callback runs, so a Close or Finish reached from inside it returns at once.
  closed_ = true;
  // The callback is moved to a local, so it no longer depends on the member while it runs. The
  // member is then cleared explicitly, as a moved-from std::function has an unspecified state.
  ClosedCallback done = std::move(onClosed_);
  onClosed_ = nullptr;
  if (done) done(countdownDone());
}

void SimulatedAdOverlay::Render(engine::DrawList& list) {
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr) return;
  const float w = static_cast<float>(e->screenWidth()), h = static_cast<float>(e->screenHeight());
  // The order matters: the controls are drawn after the creative and so lie over it.
  RenderCreative(list, w, h);
  RenderControls(list, w, h);
}

// Lays the card out in fractions of the screen, with y upwards. At 1080 by 1920 the card is about
// 907 by 1075, its lower edge at y 365 and its top at 1440.
void SimulatedAdOverlay::RenderCreative(engine::DrawList& list, float w, float h) const {
  using namespace creative_colors;
  const float cardW = w * 0.84f, cardH = h * 0.56f;
  const engine::Rect card{(w - cardW) / 2, h * 0.47f - cardH / 2, cardW, cardH};
  list.FillRoundedRect(card, 28, Hex(kCard));

  // The tag is 30 high and starts 50 below the card's top, which leaves a margin of 20 above it.
  const engine::Rect tag{card.x + 20, card.y + card.height - 50, 48, 30};
  list.FillRoundedRect(tag, 8, Hex(kAdTag));
  CenteredText(list, "Ad", 20, tag.center(), Hex(kInkOnAccent), engine::FontStyle::Bold);

  const float cx = w / 2;
  // A radius, taken from the shorter side so that the circle suits portrait and landscape: 1080
  // gives about 140.
  const float logo = std::min(w, h) * 0.13f;
  const engine::Vector2 logoAt{cx, card.y + card.height * 0.68f};
  list.FillCircle(logoAt, logo, creative_.accent);
  // An empty advertiser gives an empty text here, as substr(0, 1) is valid on an empty string.
  CenteredText(list, creative_.advertiser.substr(0, 1), logo * 1.1f, logoAt, Hex(kInkOnAccent),
               engine::FontStyle::Bold);
  CenteredText(list, creative_.advertiser, 40, {cx, card.y + card.height * 0.42f}, Hex(kTitle),
               engine::FontStyle::Bold);
  CenteredText(list, creative_.copy, 24, {cx, card.y + card.height * 0.33f}, Hex(kCopy), engine::FontStyle::Regular);

  const float actionW = cardW * 0.6f, actionH = 72;
  const engine::Rect action{cx - actionW / 2, card.y + card.height * 0.15f - actionH / 2, actionW, actionH};
  list.FillRoundedRect(action, actionH / 2, creative_.accent);
  CenteredText(list, creative_.action, 28, action.center(), Hex(kInkOnAccent), engine::FontStyle::Bold);
}

void SimulatedAdOverlay::RenderControls(engine::DrawList& list, float w, float h) const {
  using namespace creative_colors;
  // Rounded up, so 4.2 seconds left reads 5 and 0 is not shown while time remains.
  const int seconds = static_cast<int>(std::ceil(remainingSeconds()));
  engine::Rect r;
  if (engine::ScreenRectOf(skipButton_, r)) {
    list.FillRoundedRect(r, r.height / 2, Hex(kQuiet));
    CenteredText(list, "Skip", 24, r.center(), Hex(kQuietText), engine::FontStyle::Regular);
  }

  // Worked out from the constants rather than read from closeButton_, which is inactive during the
  // countdown, when the ring is drawn here.
  const engine::Vector2 corner{w - kCornerInset - kCloseSize / 2, h - kCornerInset - kCloseSize / 2};
  if (countdownDone()) {
    list.FillCircle(corner, kCloseSize / 2, Hex(kTitle));
    const float d = kCloseSize * 0.2f;
    list.Line({corner.x - d, corner.y - d}, {corner.x + d, corner.y + d}, 4, Hex(kInkOnAccent));
    list.Line({corner.x - d, corner.y + d}, {corner.x + d, corner.y - d}, 4, Hex(kInkOnAccent));
  } else {
    const float outer = kCloseSize / 2, inner = outer - 6;
    list.FillCircle(corner, outer, Hex(kCard));
    list.Ring(corner, inner, outer, 90, 360, Hex(kQuiet));
    // The arc covers the share of time left over the full quiet ring: 5 of 15 seconds left gives
    // 120 degrees.
    list.Ring(corner, inner, outer, 90, 360 * static_cast<float>(remainingSeconds() / countdown_), creative_.accent);
    CenteredText(list, std::to_string(seconds), 30, corner, Hex(kTitle), engine::FontStyle::Bold);
  }

  // Only a rewarded advert has this line; it is centred across the screen at the height of the
  // corner control.
  if (format_ == AdFormat::Rewarded) {
    const std::string reward = countdownDone()
                                   ? std::string("Reward earned")
                                   : "Reward in " + std::to_string(seconds) + " s";
    CenteredText(list, reward, 22, {w / 2, corner.y}, Hex(kCopy), engine::FontStyle::Regular);
  }
}

}  // namespace ads
