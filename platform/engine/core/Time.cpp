/*
 * Advances the frame clock and exposes it through static readers. Advance updates one TimeState
 * per frame; the readers fetch the running engine's state and fall back to fixed values when there
 * is no engine. The process uptime and the monotonic clock come straight from the system and need
 * no engine.
 */
#include "platform/engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/engine/Engine.h"

namespace engine {

void TimeState::Advance(double unscaledDt) {
  unscaledDt = std::max(0.0, unscaledDt);
  ++frameCount;
  unscaledDeltaTime = unscaledDt;
  unscaledTime += unscaledDt;
  // The cap applies before the scale: a 2 second hitch at scale 0.5 gives 1/3 × 0.5, about 0.167,
  // while unscaledTime still gains the full 2.
  deltaTime = std::min(unscaledDt, maximumDeltaTime) * timeScale;
  time += deltaTime;
  // The first frame seeds the average; later ones move it a fifth of the way, so 0.020 followed by
  // 0.030 gives 0.022.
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
// Falls back to 1, not 0, so that without an engine time doesn't read as paused.
float Time::timeScale() { auto* s = State(); return s ? static_cast<float>(s->timeScale) : 1.0f; }
void Time::SetTimeScale(float scale) { if (auto* s = State()) s->timeScale = std::max(0.0f, scale); }
int Time::frameCount() { auto* s = State(); return s ? s->frameCount : 0; }
int Time::targetFrameRate() { auto* s = State(); return s ? s->targetFrameRate : -1; }
void Time::SetTargetFrameRate(int fps) { if (auto* s = State()) s->targetFrameRate = fps; }
double Time::frameStamp() { auto* s = State(); return s ? s->frameStamp : 0.0; }

double Time::startupLead() { auto* s = State(); return s ? s->startupLead : 0.0; }

double Time::ProcessUptime() {
  // The 22nd field of /proc/self/stat is the process's start in clock ticks after boot, on the
  // clock that CLOCK_BOOTTIME reads. The command name (field 2) may hold spaces and parentheses:
  // the fields after it are counted from its last ')'.
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  const long ticks = sysconf(_SC_CLK_TCK);
  timespec boot{};
  // An unreadable file leaves stat empty, so no ')' is found and the result is 0.
  if (close == std::string::npos || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return 0;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // Skips fields 3 to 21, leaving the stream just before field 22.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long started = 0;
  if (!(fields >> started)) return 0;
  // With 1000.5 s since boot and a start at tick 99000 of a 100 Hz clock, the uptime is 1000.5 -
  // 990 = 10.5 s.
  const double uptime = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 -
                        static_cast<double>(started) / static_cast<double>(ticks);
  return std::max(0.0, uptime);
}

double Time::MonotonicNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
