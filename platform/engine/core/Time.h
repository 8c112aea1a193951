#pragma once
// Frame time as the game reads it (seconds). The frame loop owns the one TimeState; `Time` reads
// the running engine's. Scaled time (deltaTime, time) stops at timeScale 0 — the game pauses by
// setting it — while unscaled time goes on for UI that must move during a pause.
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;                // scaled seconds since start
  double unscaledTime = 0;        // real frame seconds since start
  double deltaTime = 0;           // this frame, scaled and capped at maximumDeltaTime
  double unscaledDeltaTime = 0;   // this frame, as measured (headless: exactly 1/fps)
  double smoothDeltaTime = 0;     // scaled, smoothed over recent frames
  double timeScale = 1;
  double maximumDeltaTime = 1.0 / 3.0;
  int frameCount = 0;
  int targetFrameRate = -1;       // -1: the platform's default (vsync or the headless fps)
  // When this frame began, in seconds on the clock that stamps touches and audio callbacks: the
  // monotonic clock on a real-time platform, the simulated unscaledTime on headless.
  double frameStamp = 0;
  // Seconds the process had run when frame time began (a window's frame time starts once it is
  // open); 0 on headless, whose time starts with the run.
  double startupLead = 0;

  // One frame of `unscaledDt` seconds.
  void Advance(double unscaledDt);
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float time();
  static float unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // See TimeState::frameStamp. Full precision: seconds since boot do not fit a float's.
  static double frameStamp();
  // Seconds on the platform's monotonic clock (never set back). For stamping touches and audio
  // callbacks only; nothing the game decides may read it (runs must be repeatable).
  static double MonotonicNow();
  // See TimeState::startupLead.
  static double startupLead();
  // Seconds since this process started, as the system counts them (to its clock tick, 10 ms on
  // Linux); 0 where the system does not say.
  static double ProcessUptime();
};

}  // namespace engine
