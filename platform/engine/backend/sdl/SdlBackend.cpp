/*
 * Runs the engine in an SDL window: it brings up video, fonts, window and renderer, turns SDL
 * events into engine input, paces frames and puts draw lists on the screen. UpdateViewport
 * computes the letterboxed view and the window-to-pixel scale that input, drawing and screenshots
 * share. Open must succeed before frames are polled or presented, because those steps use the
 * window and renderer without checking them. Close undoes the setup in reverse and also copes with
 * an Open that stopped midway.
 */
#include "platform/engine/backend/sdl/SdlBackend.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/backend/sdl/audio/SdlDeferredAudioDevice.h"

namespace engine {
namespace {
// Width over height: a height is the width divided by this.
constexpr float kAspect = 9.0f / 16.0f;

// The lane of a key and which of that lane's keys it is; -1 when not a lane key.
int LaneOfKey(SDL_Keycode key, int& slot) {
  // A, J and Left all give lane 0, with slots 0, 1 and 2, so keys that share a lane can be told
  // apart. For other keys slot is left as it was.
  switch (key) {
    case SDLK_a: slot = 0; return 0;
    case SDLK_s: slot = 0; return 1;
    case SDLK_d: slot = 0; return 2;
    case SDLK_j: slot = 1; return 0;
    case SDLK_k: slot = 1; return 1;
    case SDLK_l: slot = 1; return 2;
    case SDLK_LEFT: slot = 2; return 0;
    case SDLK_DOWN: slot = 2; return 1;
    case SDLK_RIGHT: slot = 2; return 2;
    default: return -1;
  }
}
}  // namespace

SdlBackend::SdlBackend(int windowWidth, int windowHeight) : windowWidth_(windowWidth), windowHeight_(windowHeight) {}

SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::Open(Engine& engine) {
  engine_ = &engine;
  // Real time: frames, touches and audio callbacks are stamped on the one monotonic clock.
  engine.SetStampSource(&Time::MonotonicNow);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches only
  // Nor does the mouse make up touches, or one click would arrive both as finger 0 and as a touch.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(Format("SDL video failed to start: {0}", SDL_GetError()));
    return false;
  }
  // Each flag is set right after its own step succeeds, so Close after a failed Open shuts down
  // just what was started.
  sdlOpened_ = true;
  if (TTF_Init() != 0) {
    Log::Error(Format("SDL_ttf failed to start: {0}", TTF_GetError()));
    return false;
  }
  ttfOpened_ = true;
  window_ = SDL_CreateWindow("Trilane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth_, windowHeight_,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(Format("Cannot open the window: {0}", SDL_GetError()));
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 270, 480);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) {
    Log::Warning(Format("No accelerated renderer ({0}); drawing in software", SDL_GetError()));
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    Log::Error(Format("Cannot make a renderer: {0}", SDL_GetError()));
    return false;
  }
  drawer_ = std::make_unique<SdlDrawer>();
  // A missing font does not fail Open: the window still comes up, and the engine is simply not
  // given this drawer for measuring text.
  if (drawer_->Open(SdlDrawer::FindFont(false), SdlDrawer::FindFont(true)))
    engine.SetTextMetrics(drawer_.get());
  UpdateViewport(engine);
  lastCounter_ = SDL_GetPerformanceCounter();
  // Frame time begins now; what the process did before it is time the player has waited too.
  engine.time().startupLead = Time::ProcessUptime();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    Log::Info(Format("Window open: renderer {0}, view {1}x{2}, display {3} Hz", info.name, view_.w, view_.h, RefreshRate()));
  return true;
}

AudioDevice& SdlBackend::OpenAudio(AudioMixer& mixer) {
  CloseAudio();
  // The sound card comes up in the background, picked up by a later frame; the window's first
  // frames do not wait for it.
  audio_ = std::make_unique<SdlDeferredAudioDevice>();
  audio_->Open(mixer);
  return *audio_;
}

void SdlBackend::CloseAudio() {
  if (audio_) audio_->Close();
  audio_.reset();
}

// Hides and silences but destroys nothing, so the engine's quit work can still use the window,
// renderer and audio device; Close frees them later.
void SdlBackend::Withdraw() {
  if (audio_) audio_->Silence();
  if (window_) SDL_HideWindow(window_);
}

void SdlBackend::Close() {
  CloseAudio();
  // The order matters. The engine drops its pointer to the drawer before the drawer goes, and the
  // drawer destroys its textures while their renderer still exists, since SDL_DestroyRenderer
  // frees the renderer's remaining textures itself.
  if (engine_ && drawer_) engine_->SetTextMetrics(nullptr);
  if (drawer_) drawer_->ForgetRenderer();
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  // Comes after the drawer is gone, because its destructor closes fonts that SDL_ttf must still be
  // running for.
  if (ttfOpened_) TTF_Quit();
  ttfOpened_ = false;
  if (sdlOpened_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlOpened_ = false;
  engine_ = nullptr;
}

int SdlBackend::RefreshRate() const {
  SDL_DisplayMode mode;
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  // SDL reports a failed display lookup as a negative index; that falls back to display 0.
  if (SDL_GetCurrentDisplayMode(std::max(0, display), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

bool SdlBackend::WindowShown() const {
  const Uint32 flags = window_ ? SDL_GetWindowFlags(window_) : 0;
  return (flags & SDL_WINDOW_SHOWN) && !(flags & SDL_WINDOW_HIDDEN);
}

bool SdlBackend::SoundPlaying() const { return audio_ && audio_->IsPlaying(); }

void SdlBackend::UpdateViewport(Engine& engine) {
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  SDL_GetWindowSize(window_, &ww, &wh);
  // On a high-DPI display, a window 540 units wide with 1080 pixels across gives 2. The width's
  // ratio serves both axes.
  pixelsPerWindowUnit_ = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  // The largest 9:16 rectangle that fits, centred.
  int vw = dw, vh = static_cast<int>(std::lround(dw / kAspect));
  // A 1920 × 1080 drawable would need a height of 3413 for its full width, so the height rules
  // instead: the view is 608 × 1080, starting at x = 656.
  if (vh > dh) {
    vh = dh;
    vw = static_cast<int>(std::lround(dh * kAspect));
  }
  // At least one pixel each way, so a drawable of zero size never yields an empty view.
  view_ = SDL_Rect{(dw - vw) / 2, (dh - vh) / 2, std::max(1, vw), std::max(1, vh)};
  engine.SetScreenSize(view_.w, view_.h);
}

// Takes window units with y down and returns view pixels with y up. With a scale of 2 and a 1080 ×
// 1920 view at the origin, (100, 50) becomes (200, 1820). Points on the letterbox bars are not
// clamped and land outside the view.
Vector2 SdlBackend::WindowToView(float wx, float wy) const {
  float px = wx * pixelsPerWindowUnit_, py = wy * pixelsPerWindowUnit_;
  return {px - static_cast<float>(view_.x), static_cast<float>(view_.h) - (py - static_cast<float>(view_.y))};
}

// Gives a new SDL finger the lowest free number from 1, as 0 is the mouse. PollEvents passes
// create for a finger going down only, so a tenth finger stays ignored until it lifts, even if a
// number comes free meanwhile.
int SdlBackend::FingerFor(SDL_FingerID id, bool create) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  for (int f = 1; f <= 9; ++f) {
    bool used = false;
    for (auto& [k, v] : fingers_) used |= v == f;
    if (!used) {
      fingers_[id] = f;
      return f;
    }
  }
  return -1;  // more than nine fingers: the extra ones are ignored
}

void SdlBackend::PollEvents(Engine& engine) {
  SDL_Event e;
  Input& input = engine.input();
  // SDL stamps events in milliseconds of SDL_GetTicks; they are moved onto the monotonic clock by
  // their age now.
  const double nowSeconds = Time::MonotonicNow();
  const Uint32 nowTicks = SDL_GetTicks();
  // An event stamped 4980 when the ticks read 5000 is 20 ms old and gets nowSeconds - 0.02. One
  // that arrives during the loop may be newer than nowTicks and counts as age 0. SDL_TICKS_PASSED
  // holds across the wrap of the 32-bit counter, and no event is dated more than a second back.
  const auto stamp = [&](Uint32 ticks) {
    const Uint32 age = SDL_TICKS_PASSED(nowTicks, ticks) ? nowTicks - ticks : 0;
    return nowSeconds - static_cast<double>(std::min<Uint32>(age, 1000)) / 1000.0;
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Withdraw();  // before the game's quit work, which may take a while
        engine.Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SendApplicationFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: engine.SendApplicationFocus(false); break;
          case SDL_WINDOWEVENT_MINIMIZED: engine.SendApplicationPause(true); break;
          case SDL_WINDOWEVENT_RESTORED: engine.SendApplicationPause(false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateViewport(engine); break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL makes from touches carry SDL_TOUCH_MOUSEID; they are skipped
        // because the finger events already report them.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = true;
          input.Push({0, TouchPhase::Began, WindowToView(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                      stamp(e.button.timestamp)});
        }
        break;
      case SDL_MOUSEMOTION:
        // Motion without the button held is hovering, and there is no begun touch for it to move.
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
          input.Push({0, TouchPhase::Moved, WindowToView(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                      stamp(e.motion.timestamp)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = false;
          input.Push({0, TouchPhase::Ended, WindowToView(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                      stamp(e.button.timestamp)});
        }
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
          // A flipped wheel reports its amounts reversed; the sign brings both kinds to one
          // direction.
          float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          input.PushWheel({WindowToView(static_cast<float>(mx), static_cast<float>(my)),
                           Vector2{e.wheel.preciseX, e.wheel.preciseY} * flip});
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (finger < 0) break;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // SDL gives touch positions as fractions of the window, so they are scaled to window units
        // before the conversion.
        Vector2 p = WindowToView(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        input.Push({finger, phase, p, stamp(e.tfinger.timestamp)});
        // Erased after the Ended touch is pushed, which frees the number for the next finger.
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A held key sends repeated downs, which would press the lane again and again.
        if (e.key.repeat) break;
        int slot = 0;
        int lane = LaneOfKey(e.key.keysym.sym, slot);
        if (lane >= 0) input.LaneKey(lane, slot, e.type == SDL_KEYDOWN, stamp(e.key.timestamp));
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) engine.SendApplicationFocus(false);
        break;
      }
      default:
        break;
    }
  }
}

// Waits until the target frame time has passed, if there is one, then returns the seconds since
// the last call.
double SdlBackend::NextFrameDelta(Engine& engine) {
  int target = engine.time().targetFrameRate;
  Uint64 freq = SDL_GetPerformanceFrequency();
  if (target > 0) {
    // vsync paces most frames; this keeps a lower target (30 fps) or a display without vsync.
    double want = 1.0 / target;
    for (;;) {
      double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / static_cast<double>(freq);
      if (elapsed >= want - 0.0005) break;
      double left = want - elapsed;
      // Sleeping can overrun, so it stops about a millisecond short and the loop spins through the
      // rest. At 30 fps with 10 ms gone, 23.3 ms are left: it sleeps 22 ms, then polls the
      // counter.
      if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    }
  }
  Uint64 now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(freq);
  lastCounter_ = now;
  // After a stall the game steps at most a quarter of a second. lastCounter_ has already moved on,
  // so the excess is dropped, not made up later.
  return std::clamp(dt, 0.0, 0.25);
}

void SdlBackend::Present(const DrawList& list) {
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);  // letterbox bars
  // From here coordinates start at the view's corner, which is what the drawer's positions are
  // relative to.
  SDL_RenderSetViewport(renderer_, &view_);
  const Color& c = list.clearColor;
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                         static_cast<Uint8>(c.b * 255), 255);
  SDL_Rect full{0, 0, view_.w, view_.h};
  SDL_RenderFillRect(renderer_, &full);
  drawer_->Draw(renderer_, list, engine_->textures(), view_.h);
  SDL_RenderPresent(renderer_);
}

bool SdlBackend::Screenshot(const DrawList& list, const std::string& pngPath) {
  Present(list);
  std::vector<uint8_t> rgba(static_cast<size_t>(view_.w) * static_cast<size_t>(view_.h) * 4);
  // view_ is measured from the corner of the whole output, so the viewport goes back to the whole
  // output before reading.
  SDL_RenderSetViewport(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, &view_, SDL_PIXELFORMAT_ABGR8888, rgba.data(), view_.w * 4) != 0) {
    Log::Error(Format("Cannot read the window back: {0}", SDL_GetError()));
    return false;
  }
  // The fourth byte of each pixel is alpha; setting it keeps whatever alpha the renderer returns
  // out of the picture.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return WritePng(pngPath, view_.w, view_.h, rgba);
}

}  // namespace engine
