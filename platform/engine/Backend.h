#pragma once
// What the frame loop sees of a platform: events in, frame time, pictures out. The game never
// sees a backend. Two exist: SDL (a window, real time, a sound card) and headless (no window,
// simulated time, drawing only for requested screenshots). An Android port adds a third.
#include <memory>
#include <string>

namespace engine {

class AudioDevice;
class AudioMixer;
class Engine;
class DrawList;

class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the platform and tells the engine its screen size and text metrics. False with a log
  // line when it cannot.
  virtual bool Open(Engine& engine) = 0;
  virtual void Close() = 0;
  // Moves the platform's pending input and application events into the engine.
  virtual void PollEvents(Engine& engine) = 0;
  // Waits as the platform paces frames and returns the seconds this frame stands for.
  virtual double NextFrameDelta(Engine& engine) = 0;
  // Whether frame `frame` needs drawing at all.
  virtual bool WantsDraw(int frame) = 0;
  virtual void Present(const DrawList& list) = 0;
  // Draws the list off screen (or reads back the window) and writes a PNG. False on failure.
  virtual bool Screenshot(const DrawList& list, const std::string& pngPath) = 0;
  // Opens this platform's sound output on `mixer` (which must outlive it). Never fails: without a
  // sound card the backend falls back to a pulled device, and says so in the log. The frame loop
  // calls the device's Advance once per frame. A sound card may come up some frames later (the
  // window's opens in the background): until then the mixer is not pulled.
  virtual AudioDevice& OpenAudio(AudioMixer& mixer) = 0;
  virtual void CloseAudio() = 0;
  // Takes the game out of the player's sight and hearing at once (the window hidden, the sound
  // silenced) when the player has left, so that the game's quit work, CloseAudio and Close
  // follow unseen however long they take. Idempotent.
  virtual void Withdraw() = 0;
};

}  // namespace engine
