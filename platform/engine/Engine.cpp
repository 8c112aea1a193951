/*
 * Drives one frame in a fixed order and keeps the component lists that drawing works from. The
 * world reports components added or removed through a hook set in the constructor, and OnComponent
 * files them into the lists by type. Render copies the active entries out and sorts the copies, so
 * the lists keep arrival order. Callers run BeginFrame, then Render if the frame is drawn, then
 * EndFrame; hooks registered by phase run between the world's own steps.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/space/Physics.h"

namespace engine {
namespace {
Engine* gInstance = nullptr;  // the running engine; see Instance()
}

Engine* Engine::Instance() { return gInstance; }

Engine::Engine(const EngineConfig& config)
    : clock_(config.now ? Clock(*config.now) : Clock()),
      random_(config.seed),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
  if (gInstance) Log::Error("A second engine was created; the newest one is the running engine");
  gInstance = this;
  layerNames_[0] = "Default";
  layerNames_[1] = "TransparentFX";
  layerNames_[2] = "Ignore Raycast";
  layerNames_[4] = "Water";
  layerNames_[5] = "UI";
  world_.componentHook = [this](Behaviour* b, bool added) { OnComponent(b, added); };
  scenes_ = std::make_unique<SceneManager>(&world_);
}

Engine::~Engine() {
  // Scenes unload while the hook is still set, so components removed here leave the lists. The
  // hook is then cleared because world_, declared first, is destroyed after the lists, and a late
  // call would touch dead vectors.
  scenes_->UnloadAll();
  world_.componentHook = nullptr;
  scenes_.reset();
  if (gInstance == this) gInstance = nullptr;
}

void Engine::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

template <typename T>
static void Track(std::vector<T*>& list, Behaviour* b, bool added) {
  // On removal the object must still be whole: once its derived destructor has run, this cast
  // gives null and the pointer would stay in the list.
  if (T* t = dynamic_cast<T*>(b)) {
    if (added)
      list.push_back(t);
    else
      std::erase(list, t);
  }
}

void Engine::OnComponent(Behaviour* b, bool added) {
  Track(cameras_, b, added);
  Track(colliders_, b, added);
  Track(renderers_, b, added);
  Track(overlays_, b, added);
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemoveFrameHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
  // A hook may add or remove hooks; walk a copy of the ids.
  std::vector<int> ids;
  for (auto& h : hooks_)
    if (h.phase == phase) ids.push_back(h.id);
  for (int id : ids) {
    // Looked up again each time: a hook removed by an earlier one is skipped, and one added now
    // waits for the phase's next run.
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it != hooks_.end()) {
      auto fn = it->fn;  // the hook may remove itself
      fn();
    }
  }
}

void Engine::BeginFrame(double unscaledDt) {
  time_.Advance(unscaledDt);
  time_.frameStamp = stampSource_ ? stampSource_() : time_.unscaledTime;
  clock_.Advance(unscaledDt);
  world_.BeginFrame(time_.frameCount);
  RunHooks(FramePhase::PreUpdate);
  input_.BeginFrame(time_.frameCount, time_.frameStamp);
  scenes_->Tick();
  world_.RunStartAndUpdate();
  world_.RunSequences(time_.deltaTime, time_.unscaledDeltaTime);
  RunHooks(FramePhase::PostUpdate);
  world_.RunLateUpdate();
}

void Engine::Render(DrawList& list) {
  list.Clear();
  std::vector<Camera*> cams;
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // With depths 1, -1 and 0 the camera at -1 sorts first, so its background is the clear colour;
  // equal depths keep list order.
  list.clearColor = cams.empty() ? Color::Hex(0x000000, 1) : cams.front()->backgroundColor;

  std::vector<Renderer*> rs;
  for (Renderer* r : renderers_)
    if (r->isActiveAndEnabled()) rs.push_back(r);
  std::stable_sort(rs.begin(), rs.end(), [](Renderer* a, Renderer* b) { return a->sortingOrder < b->sortingOrder; });
  // Layer 5 is tested as bit 1 << 5, or 32, of the mask. Cameras are the outer loop, so a camera
  // of higher depth adds its renderers after those of the lower ones.
  for (Camera* cam : cams)
    for (Renderer* r : rs)
      if (cam->cullingMask & (1 << r->gameObject()->layer)) r->Render(list, *cam);

  // Overlays take no camera, so each is drawn once, last, even when no camera is active.
  std::vector<OverlayRenderer*> os;
  for (OverlayRenderer* o : overlays_)
    if (o->isActiveAndEnabled()) os.push_back(o);
  std::stable_sort(os.begin(), os.end(),
                   [](OverlayRenderer* a, OverlayRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  for (OverlayRenderer* o : os) o->Render(list);
}

void Engine::EndFrame() {
  world_.RunEndOfFrame();
  RunHooks(FramePhase::EndOfFrame);
}

void Engine::SendApplicationPause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  world_.SendApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
  if (!focused) input_.CancelAll();
  world_.SendApplicationFocus(focused);
}

void Engine::Quit() {
  if (quitRequested_) return;
  // Set before the notice goes out, so a handler that calls Quit again returns at once.
  quitRequested_ = true;
  world_.SendApplicationQuit();
}

void Engine::Mark(const std::string& name) {
  for (auto& [n, count] : marks_)
    if (n == name) {
      ++count;
      return;
    }
  marks_.emplace_back(name, 1);
}

int Engine::MarkCount(const std::string& name) const {
  for (auto& [n, count] : marks_)
    if (n == name) return count;
  return 0;
}

int Screen::width() {
  Engine* e = Engine::Instance();
  return e ? e->screenWidth() : 0;
}

int Screen::height() {
  Engine* e = Engine::Instance();
  return e ? e->screenHeight() : 0;
}

}  // namespace engine
