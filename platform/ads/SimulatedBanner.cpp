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

SimulatedBanner* SimulatedBanner::Open(const std::string& placement, engine::Color background,
                                       std::function<void(SimulatedBanner*)> onGone) {
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr || e->scenes().activeScene() == nullptr) {
    engine::Log::Error("Ads: no active scene to show the banner in");
    return nullptr;
  }
  SimulatedBanner* banner = engine::GameObject::Create("SimulatedBanner", nullptr)->AddComponent<SimulatedBanner>();
  banner->sortingOrder = kDrawOrder;
  banner->placement_ = placement;
  banner->background_ = background;
  banner->onGone_ = std::move(onGone);
  return banner;
}

void SimulatedBanner::OnDestroy() {
  std::function<void(SimulatedBanner*)> gone = std::move(onGone_);
  onGone_ = nullptr;
  if (gone) gone(this);
}

void SimulatedBanner::Render(engine::DrawList& list) {
  engine::Engine* e = engine::Engine::Instance();
  if (e == nullptr) return;
  const float w = static_cast<float>(e->screenWidth());
  list.FillRect({0, 0, w, kHeight}, background_);
  list.StrokeRect({4, 4, w - 8, kHeight - 8}, 2, engine::Color::Hex(0x5c6479, 1));
  engine::TextRun title;
  title.text = "Simulated banner";
  title.size = 26;
  title.style = engine::FontStyle::Bold;
  title.color = engine::Color::Hex(0xffffff, 1);
  title.topLeft = {20, kHeight - 16};
  list.Text(title);
  engine::TextRun line;
  line.text = placement_;
  line.size = 18;
  line.color = engine::Color::Hex(0x9aa3b5, 1);
  line.topLeft = {20, kHeight - 50};
  list.Text(line);
}

}  // namespace ads
