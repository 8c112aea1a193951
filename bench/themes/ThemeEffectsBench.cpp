// A frame of the play field in a theme, with every effect on: the background, track and
// judgment line drawn from their pictures, two dozen notes on the lanes, a Perfect every frame
// (tap burst, flash, grade words, streak milestones), the transition's continued part playing,
// the music pulse on the look's materials and the notes' reflection. The baselines are the same
// field with plain surfaces and no effects, and the themed surfaces without the effects. Each
// frame is updated, drawn and rasterized off screen by the headless renderer; the *Window cases
// draw and present the same frames in the desktop window, unpaced (needs a display: run them
// under xvfb-run where there is none; skipped without one).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchRatios.h"
#include "game/play/NoteShortItem.h"
#include "game/themes/GameThemeController.h"
#include "game/themes/MaterialRenderer.h"
#include "game/themes/MusicEffect.h"
#include "game/themes/Reflect.h"
#include "game/themes/ThemeLooksBuilder.h"
#include "game/themes/ThemeTransitionItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"
#include "platform/engine/backend/sdl/SdlBackend.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/space/Camera.h"
#include "tests/support/TestPaths.h"

namespace {

class Field {
 public:
  enum class Kind { Plain, ThemedSurfaces, ThemedAllEffects };
  enum class Screen { OffScreen, Window };
  Field(Kind kind, Screen screen) {
    engine::Log::SetEcho(false);
    eng_.sprites().Load((std::filesystem::path(TRILANE_BUILD_DIR) / "content" / "art").string(), eng_.textures());
    eng_.scenes().Register("Game", 1, nullptr);
    eng_.scenes().LoadScene("Game");
    if (screen == Screen::Window) {
      window_ = std::make_unique<engine::SdlBackend>(540, 960);
      if (!window_->Open(eng_)) {
        window_.reset();
        return;
      }
    } else {
      headless_ = std::make_unique<engine::HeadlessBackend>(540, 960, 60);
      headless_->Open(eng_);
    }
    ok_ = true;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera", nullptr);
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 20, 0};
    cam->AddComponent<engine::Camera>()->orthographicSize = 8;

    theme_ = engine::GameObject::Create("GameThemeController", nullptr)->AddComponent<GameThemeControllerT>();
    const float lanes = 3 * trilane::ThemeLooksBuilder::kLaneWidth;
    theme_->bgMeshRenderer.push_back(Surface("Background", {0, 0, 0}, {9, 16}, -3));
    theme_->trackMeshRenderer.push_back(Surface("Track", {0, 0, 0}, {lanes, 16}, -2));
    theme_->judgmentLineMeshRenderer.push_back(Surface("JudgmentLine", {0, 0, -5}, {lanes + 0.4f, 0.3f}, -1));
    // Two dozen notes on their way down, eight a lane.
    notes_ = engine::GameObject::Create("actNotesParent", nullptr);
    for (int i = 0; i < 24; ++i) {
      engine::GameObject* note = engine::GameObject::Create("NoteTap", notes_);
      note->transform.localPosition = {(i % 3 - 1) * trilane::ThemeLooksBuilder::kLaneWidth, 0, -4.0f + i * 0.5f};
      auto* item = note->AddComponent<trilane::NoteShortItem>();
      item->sortingOrder = 10;
      item->picture = "themes/note_round";
    }
    if (kind == Kind::Plain) {
      for (auto* list : {&theme_->bgMeshRenderer, &theme_->trackMeshRenderer, &theme_->judgmentLineMeshRenderer}) {
        auto plain = std::make_shared<trilane::Material>();
        plain->color = engine::Color::Hex(0x1b1f4a, 1);
        (*list)[0]->sharedMaterial = plain;
      }
      return;
    }
    theme_->goParent = engine::GameObject::Create("Effects", nullptr);
    theme_->goParent->transform.localPosition = {0, 0, -5};
    theme_->comboCount = {10, 25, 50};
    trilane::ThemeLooksBuilder::Fill(*theme_, trilane::ThemeTable::Shipped());
    theme_->Init(0, true);
    theme_->ThemeChange(0, true, true);
    if (kind == Kind::ThemedSurfaces) return;
    theme_->TransitionThemeChange(0, true);
    if (theme_->Hud().transitionItem) theme_->Hud().transitionItem->ShowContinuedTransition();
    auto* pulse = engine::GameObject::Create("Pulse", nullptr)->AddComponent<trilane::MusicEffect>();
    for (auto* list : {&theme_->bgMeshRenderer, &theme_->trackMeshRenderer, &theme_->judgmentLineMeshRenderer})
      pulse->m_materialList.push_back((*list)[0]->sharedMaterial);
    pulse->m_isScale = true;
    auto* reflection = engine::GameObject::Create("Reflect", nullptr)->AddComponent<trilane::Reflect>();
    reflection->transform().localPosition = {0, 0, -5};
    reflection->reflected = {notes_};
    reflection->width = lanes;
    reflection->sortingOrder = -2;
    themed_ = true;
  }
  ~Field() {
    if (window_) window_->Close();
  }

  bool ok() const { return ok_; }

  void Frame() {
    ++streak_;
    if (themed_) theme_->OnJudged(trilane::ComboType::Prefect, streak_, streak_ % 3, -5);
    if (window_) {
      window_->PollEvents(eng_);
      eng_.BeginFrame(1.0 / 60);
      list_.Clear();
      eng_.Render(list_);
      window_->Present(list_);
      eng_.EndFrame();
      return;
    }
    eng_.RunFrame(1.0 / 60);
    list_.Clear();
    eng_.Render(list_);
    headless_->DrawToPixels(list_, rgba_);
  }

 private:
  using GameThemeControllerT = trilane::GameThemeController;
  trilane::MaterialRenderer* Surface(const char* name, engine::Vector3 at, engine::Vector2 size, int order) {
    engine::GameObject* o = engine::GameObject::Create(name, nullptr);
    o->transform.localPosition = at;
    auto* r = o->AddComponent<trilane::MaterialRenderer>();
    r->size = size;
    r->sortingOrder = order;
    return r;
  }

  engine::Engine eng_{engine::EngineConfig{540, 960, 1, std::nullopt}};
  std::unique_ptr<engine::HeadlessBackend> headless_;
  std::unique_ptr<engine::SdlBackend> window_;
  engine::GameObject* notes_ = nullptr;
  bool ok_ = false;
  GameThemeControllerT* theme_ = nullptr;
  engine::DrawList list_;
  std::vector<uint8_t> rgba_;
  bool themed_ = false;
  int streak_ = 0;
};

void Run(benchmark::State& state, Field::Kind kind, Field::Screen screen) {
  Field field(kind, screen);
  if (!field.ok()) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) field.Frame();
}

// The window cases run first: the off-screen backend switches SDL to its dummy video driver for
// the rest of the process, after which a window would draw in software.
void BM_ThemedFieldNoEffectsWindow(benchmark::State& state) {
  Run(state, Field::Kind::ThemedSurfaces, Field::Screen::Window);
}
BENCHMARK(BM_ThemedFieldNoEffectsWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThemedFieldAllEffectsWindow(benchmark::State& state) {
  Run(state, Field::Kind::ThemedAllEffects, Field::Screen::Window);
}
BENCHMARK(BM_ThemedFieldAllEffectsWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainField(benchmark::State& state) { Run(state, Field::Kind::Plain, Field::Screen::OffScreen); }
BENCHMARK(BM_PlainField)->Unit(benchmark::kMillisecond);

// The themed surfaces alone: what the pictures cost apart from the effects.
void BM_ThemedFieldNoEffects(benchmark::State& state) {
  Run(state, Field::Kind::ThemedSurfaces, Field::Screen::OffScreen);
}
BENCHMARK(BM_ThemedFieldNoEffects)->Unit(benchmark::kMillisecond);

void BM_ThemedFieldAllEffects(benchmark::State& state) {
  Run(state, Field::Kind::ThemedAllEffects, Field::Screen::OffScreen);
}
BENCHMARK(BM_ThemedFieldAllEffects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Unpaced: the window backend asks for vsync, which this hint overrides.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  return bench::RunWithRatios(argc, argv,
                              {{"BM_ThemedFieldAllEffects", "BM_PlainField"},
                               {"BM_ThemedFieldNoEffects", "BM_PlainField"},
                               {"BM_ThemedFieldAllEffects", "BM_ThemedFieldNoEffects"},
                               {"BM_ThemedFieldAllEffectsWindow", "BM_ThemedFieldNoEffectsWindow"}});
}
