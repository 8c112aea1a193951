/*
 * Replays input written as JSON lines through the engine's Input, and records applied input in the
 * same line format. LoadText turns the text into Line records by way of ParseLine, and Start
 * registers Tick as a frame hook. On each run Tick first lifts the fingers that are due, then
 * tests whether the current line is due and has Act push its events. A line that cannot be carried
 * out goes to Fail, which ends the replay. InputRecorder works apart from this, through the two
 * recorder callbacks of Input.
 */
#include "platform/engine/input/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/BoundedRead.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Camera.h"

namespace engine {

using nlohmann::json;

// One parsed line. Which fields count depends on `when` and `what`; the others keep their defaults
// and are not read.
struct InputScript::Line {
  enum class When { Next, Frame, Time, After };
  enum class What { Tap, Hold, Touch, Wheel };
  int number = 0;  // 1-based line of the file
  std::string text;
  When when = When::Next;
  int frame = 0;
  double time = 0;
  std::string afterPath;
  double delay = -1;  // after: seconds after visible; -1: the next frame
  double timeout = 30;
  What what = What::Tap;
  std::vector<std::string> paths;  // tap/hold on objects (tap: first visible)
  std::optional<Vector2> point;    // tap/hold on a screen point
  double holdSeconds = 0;
  TouchEvent touch;
  Vector2 wheelSteps;
};

namespace {

// Writes `out` only when the value is an array of exactly two numbers, so a caller can go on to
// try another form after a false.
bool ParsePoint(const json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

// The forms are tried in order: a string, a point, then a list if allowed. [3, 4] is therefore a
// point, while [3, "A"] reaches the list branch and is refused there. An empty list is refused as
// well.
bool ParseTarget(const json& j, InputScript::Line& line, bool allowList, std::string& why) {
  if (j.is_string()) {
    line.paths = {j.get<std::string>()};
    return true;
  }
  Vector2 p;
  if (ParsePoint(j, p)) {
    line.point = p;
    return true;
  }
  if (allowList && j.is_array() && !j.empty()) {
    for (auto& e : j) {
      if (!e.is_string()) {
        why = "a tap list holds object paths only";
        return false;
      }
      line.paths.push_back(e.get<std::string>());
    }
    return true;
  }
  why = "a target is an object path, [x, y] or a list of paths";
  return false;
}

bool ParseLine(const std::string& text, InputScript::Line& line, std::string& why) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check catches.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    why = "not a JSON object";
    return false;
  }
  using When = InputScript::Line::When;
  using What = InputScript::Line::What;
  // A later key overwrites line.when, which does no harm because more than one of them is refused
  // below.
  int whens = 0;
  if (j.contains("frame")) {
    if (!j["frame"].is_number_integer()) return why = "\"frame\" wants a whole number", false;
    line.when = When::Frame;
    line.frame = j["frame"].get<int>();
    ++whens;
  }
  if (j.contains("time")) {
    if (!j["time"].is_number()) return why = "\"time\" wants seconds", false;
    line.when = When::Time;
    line.time = j["time"].get<double>();
    ++whens;
  }
  if (j.contains("after")) {
    if (!j["after"].is_string()) return why = "\"after\" wants an object path", false;
    line.when = When::After;
    line.afterPath = j["after"].get<std::string>();
    ++whens;
  }
  if (whens > 1) return why = "give at most one of frame, time and after", false;
  if (j.contains("delay")) {
    if (!j["delay"].is_number() || j["delay"].get<double>() < 0) return why = "\"delay\" wants seconds", false;
    // Accepted with any kind of line, but only an "after" line reads it; the same goes for the
    // timeout.
    line.delay = j["delay"].get<double>();
  }
  if (j.contains("timeout")) {
    if (!j["timeout"].is_number() || j["timeout"].get<double>() <= 0) return why = "\"timeout\" wants seconds", false;
    line.timeout = j["timeout"].get<double>();
  }
  int whats = 0;
  if (j.contains("tap")) {
    line.what = What::Tap;
    if (!ParseTarget(j["tap"], line, true, why)) return false;
    ++whats;
  }
  if (j.contains("hold")) {
    const json& h = j["hold"];
    line.what = What::Hold;
    // The contains checks must come before the lookups: `h` is const, and the JSON library's
    // operator[] must not be used on a const object for a key that is absent.
    if (!h.is_object() || !h.contains("at") || !h.contains("seconds") || !h["seconds"].is_number() ||
        h["seconds"].get<double>() < 0)
      return why = "\"hold\" wants {\"at\": PATH or [x, y], \"seconds\": S}", false;
    if (!ParseTarget(h["at"], line, false, why)) return false;
    line.holdSeconds = h["seconds"].get<double>();
    ++whats;
  }
  if (j.contains("touch")) {
    const json& t = j["touch"];
    line.what = What::Touch;
    if (!t.is_object() || !t.contains("finger") || !t["finger"].is_number_integer() || !t.contains("phase") ||
        !t["phase"].is_string() || !t.contains("x") || !t["x"].is_number() || !t.contains("y") || !t["y"].is_number())
      return why = "\"touch\" wants {\"finger\": F, \"phase\": P, \"x\": X, \"y\": Y}", false;
    std::string phase = t["phase"].get<std::string>();
    if (phase == "began") line.touch.phase = TouchPhase::Began;
    else if (phase == "moved") line.touch.phase = TouchPhase::Moved;
    else if (phase == "ended") line.touch.phase = TouchPhase::Ended;
    else if (phase == "cancelled" || phase == "canceled") line.touch.phase = TouchPhase::Canceled;
    else return why = "unknown touch phase " + phase, false;
    line.touch.finger = t["finger"].get<int>();
    line.touch.position = {t["x"].get<float>(), t["y"].get<float>()};
    ++whats;
  }
  if (j.contains("wheel")) {
    const json& w = j["wheel"];
    line.what = What::Wheel;
    const char* wants = "\"wheel\" wants {\"at\": PATH or [x, y], \"steps\": S or [x, y]}";
    if (!w.is_object() || !w.contains("at") || !w.contains("steps")) return why = wants, false;
    // A plain number means vertical steps: 3 becomes {0, 3}.
    if (w["steps"].is_number()) line.wheelSteps = {0, w["steps"].get<float>()};
    else if (!ParsePoint(w["steps"], line.wheelSteps)) return why = wants, false;
    // A JSON number too large for a float can turn infinite here, and it would then spoil the sum
    // of steps that Input keeps for the frame.
    if (!std::isfinite(line.wheelSteps.x) || !std::isfinite(line.wheelSteps.y)) return why = wants, false;
    if (!ParseTarget(w["at"], line, false, why)) return false;
    ++whats;
  }
  // Tap, hold and wheel share the target fields, so two actions on one line would mix their
  // targets.
  if (whats != 1) return why = "say exactly one of tap, hold and touch, or wheel", false;
  return true;
}

}  // namespace

// Only the functions the caller left empty get a default. The default centre fails when there is
// no main camera, and Resolve then treats the object as not found.
InputScript::InputScript(Engine& engine, Locator locator) : engine_(engine), locator_(std::move(locator)) {
  if (!locator_.centre)
    locator_.centre = [](const GameObject* o, Vector2& c) {
      Camera* cam = Camera::main();
      if (!cam) return false;
      Vector3 s = cam->WorldToScreenPoint(o->transform.position());
      c = {s.x, s.y};
      return true;
    };
  if (!locator_.visible) locator_.visible = [](const GameObject* o) { return o->activeInHierarchy(); };
}

InputScript::~InputScript() {
  // The hook holds a pointer to this object, so it must not outlive it. An id of 0 means Start
  // never registered one.
  if (hookId_) engine_.RemoveFrameHook(hookId_);
}

bool InputScript::LoadFile(const std::string& path, std::string& error) {
  std::string text;
  FileReadError readError;
  if (!ReadFileBounded(path, FileLimits::kInputScript, text, readError)) {
    error = "the input file cannot be used: " + readError.message;
    return false;
  }
  return LoadText(text, error);
}

bool InputScript::LoadText(const std::string& text, std::string& error) {
  // Loading replaces the earlier lines. After a failure the good lines before the bad one remain,
  // so check the result before calling Start.
  lines_.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Counting the carriage return as blank keeps empty lines of files with Windows line ends from
    // being parsed as JSON.
    size_t first = raw.find_first_not_of(" \t\r");
    if (first == std::string::npos || raw[first] == '#') continue;  // blank lines and comments
    auto line = std::make_unique<Line>();
    line->number = number;
    line->text = raw.substr(first);
    std::string why;
    if (!ParseLine(line->text, *line, why)) {
      error = Format("input line {0}: {1}: {2}", number, why, line->text);
      return false;
    }
    lines_.push_back(std::move(line));
  }
  return true;
}

void InputScript::Start() {
  // A second call does nothing, so Tick is never hooked twice.
  if (started_) return;
  started_ = true;
  hookId_ = engine_.AddFrameHook(FramePhase::PreUpdate, [this] { Tick(); });
}

// Moving current_ to the end and dropping the holds makes finished() true for a started script
// too, so ask failed() to tell an error from a normal end.
void InputScript::Fail(const Line& line, const std::string& why) {
  failed_ = true;
  error_ = Format("input line {0}: {1}: {2}", line.number, why, line.text);
  Log::Error(error_);
  current_ = lines_.size();
  holds_.clear();
}

// For "Menu/Play", each object named Menu in the loaded scenes is a start, and Play is looked up
// below each of them. The first visible result wins; otherwise the first hidden one is returned,
// which lets Act tell a hidden object from a missing one. Empty parts are skipped, so
// "/Menu//Play" means the same.
GameObject* InputScript::FindPath(const std::string& path) const {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(path);
  while (std::getline(in, part, '/'))
    if (!part.empty()) parts.push_back(part);
  if (parts.empty()) return nullptr;
  // Every object named like the first part, then each next part among its descendants.
  std::vector<GameObject*> starts;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    // A destroyed object is skipped together with everything below it.
    if (o->isDestroyed()) return;
    if (o->name == parts[0]) starts.push_back(o);
    for (auto& c : o->children()) collect(c.get());
  };
  for (int i = 0; i < engine_.scenes().sceneCount(); ++i)
    for (auto& root : engine_.scenes().GetSceneAt(i)->roots()) collect(root.get());
  GameObject* firstFound = nullptr;
  for (GameObject* s : starts) {
    GameObject* o = s;
    for (size_t k = 1; o && k < parts.size(); ++k) o = o->FindDescendant(parts[k]);
    if (!o) continue;
    if (locator_.visible(o)) return o;
    if (!firstFound) firstFound = o;
  }
  return firstFound;
}

// Null can mean missing, hidden (when visibility is asked for) or without a place on screen. Use
// `at` only when the result is not null.
GameObject* InputScript::Resolve(const Line& line, const std::string& path, Vector2& at, bool needVisible) {
  GameObject* o = FindPath(path);
  if (!o) return nullptr;
  if (needVisible && !locator_.visible(o)) return nullptr;
  return locator_.centre(o, at) ? o : nullptr;
}

// Both places have to be checked. A press pushed a moment ago is in holds_ but not yet down in
// Input, and a finger being lifted has left holds_ but stays down in Input until the queue is
// applied. Gives 10 when fingers 0 to 9 are all taken.
int InputScript::FreeFinger() const {
  for (int f = 0; f < 10; ++f) {
    bool used = engine_.input().IsFingerDown(f);
    for (auto& h : holds_) used |= h.finger == f;
    if (!used) return f;
  }
  return 10;
}

// True means the line is done. False means either that it failed or that it should be tried again
// next frame; Tick stops for this frame in both cases, and failed_ tells them apart.
bool InputScript::Act(Line& line) {
  Input& input = engine_.input();
  const int frame = engine_.time().frameCount;
  // A raw touch is pushed just as the file gives it, with no object lookup and no release added:
  // the file must hold its own "ended" line.
  if (line.what == Line::What::Touch) {
    input.Push(line.touch);
    return true;
  }
  Vector2 at;
  if (line.point) {
    at = *line.point;
  } else {
    GameObject* target = nullptr;
    for (auto& p : line.paths)
      if ((target = Resolve(line, p, at, true)) != nullptr) break;
    if (!target) {
      bool exists = false;
      for (auto& p : line.paths) exists |= FindPath(p) != nullptr;
      Fail(line, exists ? "the object is hidden" : "no such object");
      return false;
    }
    if (target->activeSinceFrame() >= frame) return false;  // shown by this frame's hooks: next frame
  }
  if (line.what == Line::What::Wheel) {
    input.PushWheel({at, line.wheelSteps});
    return true;
  }
  int finger = FreeFinger();
  // No timestamp is given, so it stays at -1 and Input stamps the event when it takes it from the
  // queue.
  input.Push({finger, TouchPhase::Began, at});
  double seconds = line.what == Line::What::Hold ? line.holdSeconds : 0;
  // Both limits must be met before the finger lifts. A tap on frame 20 lifts on frame 21; a hold
  // of 0.5 s begun at run time 3.0 lifts on the first tick at 3.5 or later.
  holds_.push_back({finger, at, frame + 1, engine_.time().unscaledTime + seconds});
  return true;
}

void InputScript::Tick() {
  if (failed_) return;
  const int frame = engine_.time().frameCount;
  const double now = engine_.time().unscaledTime;
  // Releases of taps and holds that are due.
  for (size_t i = 0; i < holds_.size();) {
    // The small tolerance keeps a rounding error in the summed time from delaying the release by a
    // frame.
    if (frame >= holds_[i].frame && now + 1e-9 >= holds_[i].time) {
      engine_.input().Push({holds_[i].finger, TouchPhase::Ended, holds_[i].at});
      // Erasing moves the next entry into slot i, so the index advances only in the other branch.
      holds_.erase(holds_.begin() + static_cast<ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // One line acts per frame, so each step sees the result of the one before; lines pinned to a
  // frame (a recording) may share it.
  while (current_ < lines_.size()) {
    Line& line = *lines_[current_];
    // After a tap on frame 20 lastActFrame_ is 21, so the next line can act on frame 22 at the
    // earliest, once the release has been pushed. Lines with "frame" pass this test.
    if (frame <= lastActFrame_ && line.when != Line::When::Frame) return;
    // The clock of the timeout starts when the line is first considered, after the wait for the
    // line before it.
    if (lineStart_ < 0) lineStart_ = now;
    bool due = false;
    switch (line.when) {
      case Line::When::Next: due = true; break;
      // A line whose frame has already passed acts at once, but still in file order.
      case Line::When::Frame: due = frame >= line.frame; break;
      case Line::When::Time: due = now + 1e-9 >= line.time; break;
      case Line::When::After: {
        // Once the object has been seen, it is not looked up again here. If it is also the target,
        // Act makes its own visibility check.
        if (!actAt_) {
          GameObject* o = FindPath(line.afterPath);
          if (o && locator_.visible(o)) {
            visibleFrame_ = frame;
            actAt_ = line.delay >= 0 ? now + line.delay : now;
          } else if (now - lineStart_ > line.timeout) {
            Fail(line, Format("{0} was not visible within {1} s", line.afterPath, line.timeout));
            return;
          }
        }
        // Seen on frame 40 without a delay, the line acts from frame 41. Seen at run time 10 with
        // a delay of 0.5, it acts from 10.5. Even a delay of 0 waits for the next frame.
        due = actAt_ && frame > visibleFrame_ && now + 1e-9 >= *actAt_;
        break;
      }
    }
    // The line stays current when it is not due or Act puts it off, and the next tick tries it
    // again.
    if (!due || !Act(line)) return;
    // A tap is over when its finger lifts on the next frame; the following line waits for that,
    // so each press is seen whole. A hold lets the next lines go on while it is held.
    lastActFrame_ = line.what == Line::What::Tap ? frame + 1 : frame;
    ++current_;
    // Clears what belongs to the finished line, so the next one measures its own timeout and looks
    // for its own object.
    lineStart_ = -1;
    actAt_.reset();
  }
}

InputRecorder::InputRecorder(Engine& engine, const std::string& path) : engine_(engine) {
  // Mode "w" empties an existing file. If opening fails, no callbacks are installed, so Write
  // never runs without a file.
  out_ = std::fopen(path.c_str(), "w");
  if (!out_) {
    Log::Error(Format("Cannot write the input record {0}: {1}", path, std::strerror(errno)));
    return;
  }
  // The names from TouchPhaseName are ones ParseLine accepts, so a recorded line can be loaded
  // again.
  engine_.input().recorder = [this, path](int frame, const TouchEvent& e) {
    Write(path, {{"frame", frame},
                 {"touch", {{"finger", e.finger}, {"phase", TouchPhaseName(e.phase)}, {"x", e.position.x}, {"y", e.position.y}}}});
  };
  engine_.input().wheelRecorder = [this, path](int frame, const WheelEvent& e) {
    Write(path, {{"frame", frame},
                 {"wheel", {{"at", {e.position.x, e.position.y}}, {"steps", {e.steps.x, e.steps.y}}}}});
  };
}

void InputRecorder::Write(const std::string& path, const nlohmann::json& line) {
  if (failed_) return;
  // Flushed per line, so that a killed run keeps what it recorded and a full disk shows at once.
  errno = 0;
  // errno was set to 0 just before, so a failure that leaves it alone is logged as "write error"
  // and not with the text of some older error.
  if (std::fprintf(out_, "%s\n", line.dump().c_str()) < 0 || std::fflush(out_) != 0) {
    failed_ = true;
    Log::Error(Format("Cannot write the input record {0}: {1}; the rest of the session is not recorded", path,
                      errno ? std::strerror(errno) : "write error"));
  }
}

InputRecorder::~InputRecorder() {
  // The callbacks point at this object and its file, so they are cleared before the file closes.
  // The engine must outlive the recorder.
  engine_.input().recorder = nullptr;
  engine_.input().wheelRecorder = nullptr;
  if (out_) std::fclose(out_);
}

}  // namespace engine
