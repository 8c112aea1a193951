#pragma once
// The headless twin of the window backend: no window and no sound card. Time is the frame count
// (each frame is exactly 1/fps seconds), so a run is repeatable to the frame; drawing happens only
// on the frames a screenshot was asked for, into an off-screen software target, and runs as fast
// as the machine allows. It sets SDL's dummy drivers itself so nothing probes for a display or a
// sound card.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine/Backend.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"
#include "platform/engine/backend/sdl/SdlDrawer.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(int width, int height, int fps);
  ~HeadlessBackend() override;

  // Frames to draw (the app asks for those of --screenshot).
  void RequestDraw(int frame) { drawFrames_.push_back(frame); }

  bool Open(Engine& engine) override;
  void Close() override;
  void PollEvents(Engine& engine) override {}
  double NextFrameDelta(Engine& engine) override { return 1.0 / fps_; }
  bool WantsDraw(int frame) override;
  // Draws into the off-screen target (nothing is shown; benchmarks measure this).
  void Present(const DrawList& list) override;
  bool Screenshot(const DrawList& list, const std::string& pngPath) override;
  AudioDevice& OpenAudio(AudioMixer& mixer) override;
  void CloseAudio() override;
  void Withdraw() override;

  // Draws the list into RGBA8 pixels (rows from the top), for screenshots.
  bool DrawToPixels(const DrawList& list, std::vector<uint8_t>& rgba);

 private:
  int width_, height_, fps_;
  std::vector<int> drawFrames_;
  Engine* engine_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDrawer> drawer_;
  std::unique_ptr<HeadlessAudioDevice> audio_;
  bool ttfOpened_ = false;
};

}  // namespace engine
