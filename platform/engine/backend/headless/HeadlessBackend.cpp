/*
 * Runs the engine with no display or sound card: SDL's dummy drivers are selected and frames are
 * drawn by a software renderer into a surface in memory. Open builds text, drawer, surface and
 * renderer in that order, and Close takes down whatever exists, so it also works after an Open
 * that stopped halfway. Present draws a list, DrawToPixels presents and copies the surface out,
 * and Screenshot writes that copy as a PNG.
 */
#include "platform/engine/backend/headless/HeadlessBackend.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

// Sizes and rate are raised to at least 1, so a width of 0 becomes 1.
HeadlessBackend::HeadlessBackend(int width, int height, int fps)
    : width_(std::max(1, width)), height_(std::max(1, height)), fps_(std::max(1, fps)) {}

HeadlessBackend::~HeadlessBackend() { Close(); }

bool HeadlessBackend::Open(Engine& engine) {
  engine_ = &engine;
  // Before anything of SDL starts: never look for a display or a sound card.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The final 1 replaces a value already set in the environment.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine.SetScreenSize(width_, height_);
  if (TTF_Init() != 0) {
    Log::Error(Format("Headless: SDL_ttf failed to start: {0}", TTF_GetError()));
    return false;
  }
  // Remembered so that Close calls TTF_Quit only after a TTF_Init that succeeded.
  ttfOpened_ = true;
  drawer_ = std::make_unique<SdlDrawer>();
  if (drawer_->Open(SdlDrawer::FindFont(false), SdlDrawer::FindFont(true)))
    engine.SetTextMetrics(drawer_.get());
  else
    Log::Warning("Headless: no UI font found; text is measured by estimate and not drawn");
  // On a little-endian machine this format lies in memory as R, G, B, A, the order DrawToPixels
  // hands out.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface_) {
    Log::Error(Format("Headless: cannot make a {0}x{1} drawing surface: {2}", width_, height_, SDL_GetError()));
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::Error(Format("Headless: no software renderer: {0}", SDL_GetError()));
    return false;
  }
  return true;
}

AudioDevice& HeadlessBackend::OpenAudio(AudioMixer& mixer) {
  // An earlier device is closed before its replacement is made.
  CloseAudio();
  audio_ = std::make_unique<HeadlessAudioDevice>(48000);
  audio_->Open(mixer);
  return *audio_;
}

void HeadlessBackend::CloseAudio() {
  if (audio_) audio_->Close();
  audio_.reset();
}

// No window to hide; the pulled device stops mixing.
void HeadlessBackend::Withdraw() {
  if (audio_) audio_->Silence();
}

// The order matters: the engine drops its pointer to the drawer before the drawer is destroyed,
// the renderer goes before the surface it draws into, and the drawer goes before TTF_Quit. Each
// handle is cleared after use, so the destructor may call this again after an explicit Close.
void HeadlessBackend::Close() {
  CloseAudio();
  if (engine_ && drawer_) engine_->SetTextMetrics(nullptr);
  if (drawer_) drawer_->ForgetRenderer();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  drawer_.reset();
  if (ttfOpened_) TTF_Quit();
  ttfOpened_ = false;
  engine_ = nullptr;
}

bool HeadlessBackend::WantsDraw(int frame) {
  return std::find(drawFrames_.begin(), drawFrames_.end(), frame) != drawFrames_.end();
}

void HeadlessBackend::Present(const DrawList& list) {
  if (!renderer_ || !engine_) return;
  const Color& c = list.clearColor;
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                         static_cast<Uint8>(c.b * 255), 255);
  SDL_RenderClear(renderer_);
  drawer_->Draw(renderer_, list, engine_->textures(), height_);
  SDL_RenderPresent(renderer_);
}

bool HeadlessBackend::DrawToPixels(const DrawList& list, std::vector<uint8_t>& rgba) {
  if (!renderer_ || !engine_) return false;
  Present(list);
  rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  SDL_LockSurface(surface_);
  for (int y = 0; y < height_; ++y) {
    // Rows are copied one at a time because the surface's pitch may be larger than width × 4,
    // while the output is packed without gaps.
    const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    std::copy(row, row + width_ * 4, rgba.begin() + static_cast<ptrdiff_t>(y) * width_ * 4);
  }
  SDL_UnlockSurface(surface_);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
  return true;
}

bool HeadlessBackend::Screenshot(const DrawList& list, const std::string& pngPath) {
  std::vector<uint8_t> rgba;
  if (!DrawToPixels(list, rgba)) return false;
  if (!WritePng(pngPath, width_, height_, rgba)) {
    Log::Error(Format("Cannot write the screenshot {0}", pngPath));
    return false;
  }
  return true;
}

}  // namespace engine
