#pragma once
// The desktop window: a portrait 540 × 960 window, resizable, with the game's 9:16 view
// letterboxed inside it, high-DPI aware (the view is in drawable pixels), vsync on and the game's
// target frame rate honoured on top. The mouse is finger 0, SDL touch fingers are fingers 1..9,
// and the lane keys (A/S/D, J/K/L, Left/Down/Right) touch their lanes. Window focus and minimise
// become the application's focus and pause notifications; closing the window hides it and
// silences the sound at once, then quits.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Backend.h"
#include "platform/engine/backend/sdl/SdlDrawer.h"

namespace engine {

class SdlBackend : public Backend {
 public:
  SdlBackend(int windowWidth, int windowHeight);
  ~SdlBackend() override;

  bool Open(Engine& engine) override;
  void Close() override;
  void PollEvents(Engine& engine) override;
  double NextFrameDelta(Engine& engine) override;
  bool WantsDraw(int frame) override { return true; }
  void Present(const DrawList& list) override;
  bool Screenshot(const DrawList& list, const std::string& pngPath) override;
  AudioDevice& OpenAudio(AudioMixer& mixer) override;
  void CloseAudio() override;
  void Withdraw() override;

  // The display's refresh rate in Hz (60 when unknown).
  int RefreshRate() const;
  // Whether the player can see the window and hear the sound.
  bool WindowShown() const;
  bool SoundPlaying() const;

 private:
  void UpdateViewport(Engine& engine);
  Vector2 WindowToView(float windowX, float windowY) const;
  int FingerFor(SDL_FingerID id, bool create);

  int windowWidth_, windowHeight_;
  Engine* engine_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDrawer> drawer_;
  std::unique_ptr<AudioDevice> audio_;
  SDL_Rect view_{0, 0, 0, 0};  // the 9:16 view inside the drawable, pixels, y down
  float pixelsPerWindowUnit_ = 1;
  Uint64 lastCounter_ = 0;
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
  bool ttfOpened_ = false;
  bool sdlOpened_ = false;
};

}  // namespace engine
