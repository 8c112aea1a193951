#include "platform/engine/core/Time.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/Engine.h"

namespace engine {

void TimeState::Advance(double unscaledDt) {
  unscaledDt = std::max(0.0, unscaledDt);
  ++frameCount;
  unscaledDeltaTime = unscaledDt;
  unscaledTime += unscaledDt;
  deltaTime = std::min(unscaledDt, maximumDeltaTime) * timeScale;
  time += deltaTime;
  smoothDeltaTime = frameCount == 1 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2;
}

namespace {
TimeState* State() {
  Engine* e = Engine::Instance();
  return e ? &e->time() : nullptr;
}
}  // namespace

float Time::deltaTime() { auto* s = State(); return s ? static_cast<float>(s->deltaTime) : 0.0f; }
float Time::unscaledDeltaTime() { auto* s = State(); return s ? static_cast<float>(s->unscaledDeltaTime) : 0.0f; }
float Time::smoothDeltaTime() { auto* s = State(); return s ? static_cast<float>(s->smoothDeltaTime) : 0.0f; }
float Time::time() { auto* s = State(); return s ? static_cast<float>(s->time) : 0.0f; }
float Time::unscaledTime() { auto* s = State(); return s ? static_cast<float>(s->unscaledTime) : 0.0f; }
float Time::timeScale() { auto* s = State(); return s ? static_cast<float>(s->timeScale) : 1.0f; }
void Time::SetTimeScale(float scale) { if (auto* s = State()) s->timeScale = std::max(0.0f, scale); }
int Time::frameCount() { auto* s = State(); return s ? s->frameCount : 0; }
int Time::targetFrameRate() { auto* s = State(); return s ? s->targetFrameRate : -1; }
void Time::SetTargetFrameRate(int fps) { if (auto* s = State()) s->targetFrameRate = fps; }
double Time::frameStamp() { auto* s = State(); return s ? s->frameStamp : 0.0; }

double Time::MonotonicNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
