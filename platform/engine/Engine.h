#pragma once
// The engine: the one object that owns the world of objects, the scenes, time, input, the clock,
// the random source, templates, textures and the lists of cameras, colliders and renderers. The
// frame loop (a backend's, or a test's) drives it one frame at a time:
//   BeginFrame(dt)  time and clock advance; PreUpdate hooks (input replay, audio, catalogue);
//                   touches applied; scene loads advance; Start and Update; sequences;
//                   PostUpdate hooks (tweens); LateUpdate;
//   Render(list)    only on frames that are drawn;
//   EndFrame()      end-of-frame sequences, deferred destruction, EndOfFrame hooks (the
//                   preference store commits the frame's writes there).
// `Instance()` is the running engine: set by the constructor, cleared by the destructor, so a
// test builds a fresh one. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Clock.h"
#include "platform/engine/core/DateTime.h"
#include "platform/engine/core/RandomSource.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/Templates.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/SpriteCatalog.h"
#include "platform/engine/render/TextMetrics.h"
#include "platform/engine/render/TextureStore.h"

namespace engine {

class Camera;
class BoxCollider;
class Renderer;
class OverlayRenderer;

struct EngineConfig {
  int screenWidth = 540;   // pixels of the game's view
  int screenHeight = 960;
  uint64_t seed = 0;
  std::optional<DateTime> now;  // fixed start of the clock; none: the device's time
};

enum class FramePhase { PreUpdate, PostUpdate, EndOfFrame };

class Engine {
 public:
  explicit Engine(const EngineConfig& config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Instance();

  World& world() { return world_; }
  SceneManager& scenes() { return *scenes_; }
  TimeState& time() { return time_; }
  Input& input() { return input_; }
  Clock& clock() { return clock_; }
  RandomSource& random() { return random_; }
  Templates& templates() { return templates_; }
  TextureStore& textures() { return textures_; }
  SpriteCatalog& sprites() { return sprites_; }
  TextMetrics& textMetrics() { return metrics_ ? *metrics_ : estimated_; }
  // The backend's real metrics (not owned); null returns to the estimate.
  void SetTextMetrics(TextMetrics* metrics) { metrics_ = metrics; }
  std::array<std::string, 32>& layerNames() { return layerNames_; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<BoxCollider*>& colliders() const { return colliders_; }

  // A function the frame loop calls every frame in that phase, in the order added. Returns an id
  // for RemoveFrameHook. Platform layers above the engine (catalogue, tweens, audio) hook in here.
  int AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(int id);

  // Where each frame's stamp (TimeState::frameStamp) comes from: a real-time backend gives the
  // monotonic clock; unset (headless, tests), the simulated unscaledTime, so runs repeat.
  void SetStampSource(std::function<double()> source) { stampSource_ = std::move(source); }

  void BeginFrame(double unscaledDt);
  void Render(DrawList& list);
  void EndFrame();
  // A whole frame that draws nothing (tests, headless frames without a screenshot).
  void RunFrame(double unscaledDt) {
    BeginFrame(unscaledDt);
    EndFrame();
  }

  // The application's notifications, from the backend (window focus, minimise, close).
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  // OnApplicationQuit to everyone; the frame loop stops after this frame.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  bool isPaused() const { return paused_; }

  // Named moments of a run that the frame loop's stop rules watch ("result" each time the results
  // screen opens, for --until result). Counting only; nothing else depends on them.
  void Mark(const std::string& name);
  int MarkCount(const std::string& name) const;

 private:
  void OnComponent(Behaviour* b, bool added);
  void RunHooks(FramePhase phase);

  World world_;
  std::unique_ptr<SceneManager> scenes_;
  TimeState time_;
  Input input_;
  Clock clock_;
  RandomSource random_;
  Templates templates_;
  TextureStore textures_;
  SpriteCatalog sprites_;
  EstimatedTextMetrics estimated_;
  TextMetrics* metrics_ = nullptr;
  std::array<std::string, 32> layerNames_{};
  int screenWidth_, screenHeight_;
  std::vector<Camera*> cameras_;
  std::vector<BoxCollider*> colliders_;
  std::vector<Renderer*> renderers_;
  std::vector<OverlayRenderer*> overlays_;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  std::function<double()> stampSource_;
  int nextHookId_ = 1;
  bool quitRequested_ = false;
  bool paused_ = false;
  std::vector<std::pair<std::string, int>> marks_;
};

// The game's view of the screen size, in pixels.
class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
