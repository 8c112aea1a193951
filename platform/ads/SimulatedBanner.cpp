/*
 * Builds the banner strip on a new root object of the active scene and draws it from the creative
 * and colour stored at opening. Render works only from those fields and the current screen width,
 * so a resized screen needs no extra step. OnDestroy is the single point where the opener hears
 * that the banner is gone.
 */
#include "platform/ads/SimulatedBanner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/SceneManager.h"

namespace ads {

namespace {

// Over the game's canvases, under the full-screen advert overlay.
constexpr int kDrawOrder = 29000;

}  // namespace

SimulatedBanner* SimulatedBanner::Open(const std::string& placement, const AdCreative& creative,
                                       engine::Color background, std::function<void(SimulatedBanner*)> onGone) {
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr || e->scenes().activeScene() == nullptr) {
    engine::Log::Error("Ads: no active scene to show the banner in");
    return nullptr;
  }
  // The fields are filled only after AddComponent returns, so code running inside that call sees
  // an empty creative and no callback.
  SimulatedBanner* banner = engine::GameObject::Create("SimulatedBanner", nullptr)->AddComponent<SimulatedBanner>();
  banner->sortingOrder = kDrawOrder;
  banner->placement_ = placement;
  banner->creative_ = creative;
  banner->background_ = background;
  banner->onGone_ = std::move(onGone);
  return banner;
}

void SimulatedBanner::OnDestroy() {
  // The callback moves to a local and the member is cleared, so it runs at most once even if
  // OnDestroy is called again.
  std::function<void(SimulatedBanner*)> gone = std::move(onGone_);
  onGone_ = nullptr;
  if (gone) gone(this);
}

void SimulatedBanner::Render(engine::DrawList& list) {
  using namespace creative_colors;
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr) return;
  const float w = static_cast<float>(e->screenWidth());
  const engine::Color ink = engine::Color::Hex(kInkOnAccent, 1);
  list.FillRect({0, 0, w, kHeight}, background_);
  list.FillRoundedRect({6, 6, w - 12, kHeight - 12}, 14, engine::Color::Hex(kCard, 1));

  const engine::Vector2 logo{46, kHeight / 2};
  list.FillCircle(logo, 26, creative_.accent);
  CenteredText(list, creative_.advertiser.substr(0, 1), 30, logo, ink, engine::FontStyle::Bold);

  TextAt(list, creative_.advertiser, 24, {86, kHeight - 18}, engine::Color::Hex(kTitle, 1), engine::FontStyle::Bold);
  TextAt(list, creative_.copy, 17, {86, kHeight - 52}, engine::Color::Hex(kCopy, 1), engine::FontStyle::Regular);

  const engine::Rect tag{w - 46, kHeight - 30, 30, 18};
  list.FillRoundedRect(tag, 5, engine::Color::Hex(kAdTag, 1));
  CenteredText(list, "Ad", 13, tag.center(), ink, engine::FontStyle::Bold);

  // Ends 20 pixels from the right edge: at width 1080 it spans 944 to 1060. Its top at 56 stays
  // below the tag, which starts at 60.
  const engine::Rect action{w - 136, 16, 116, 40};
  list.FillRoundedRect(action, 20, creative_.accent);
  CenteredText(list, creative_.action, 18, action.center(), ink, engine::FontStyle::Bold);
}

}  // namespace ads
