#pragma once
// Recorded input: replays touches from a file of JSON lines, in order, so tests and scripted
// checks can press buttons by name without knowing the layout. Each line says when and what:
//   when:  "frame": N | "time": S (run seconds) | "after": PATH (once that object is visible,
//          act on the next frame, or "delay": S seconds later; "timeout": S, default 30);
//          no when: as soon as the previous line is done (a tap once its finger lifted).
//   what:  "tap": PATH | [x, y] | [PATH, PATH, ...] (the first visible one) — down this frame,
//          up the next; "hold": {"at": PATH or [x, y], "seconds": S}; "touch": {"finger": F,
//          "phase": "began|moved|ended|cancelled", "x": X, "y": Y}; "wheel": {"at": PATH or
//          [x, y], "steps": S or [x, y]} — the mouse wheel turned on this frame with the pointer
//          there (S steps up, y > 0 away from the player, as Input's WheelEvent).
// A PATH is object names joined by "/", each found among the descendants of the one before;
// the touch goes to the object's centre on screen, and not on the frame the object became active
// (a touch that went down then would not press it): such a line waits for the next frame. A line
// whose object is missing, hidden or timed out stops the replay with an error naming the line
// (failed() turns true).
// Runs as a PreUpdate frame hook, so what it pushes is seen by the same frame's Update.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/core/Math.h"

namespace engine {

class Engine;
class GameObject;

class InputScript {
 public:
  // Where an object is on screen, and whether a player could see it. The UI supplies these for
  // UI objects; the defaults place world objects through the main camera.
  struct Locator {
    std::function<bool(const GameObject*, Vector2& centre)> centre;
    std::function<bool(const GameObject*)> visible;
  };

  InputScript(Engine& engine, Locator locator);
  ~InputScript();
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  // Parses the whole file first; false (with the line named in `error`) if any line is malformed.
  // The file may be a pipe or a device; it is read up to the limit for an input script
  // (FileLimits), and one that goes on past it, or cannot be read, is refused naming it.
  bool LoadFile(const std::string& path, std::string& error);
  bool LoadText(const std::string& text, std::string& error);
  // Starts replaying on the next frame.
  void Start();

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  bool finished() const { return started_ && current_ >= lines_.size() && holds_.empty(); }

  // Finds an object by path among every loaded scene (see above); prefers a visible match.
  GameObject* FindPath(const std::string& path) const;

  struct Line;

 private:
  void Tick();
  void Fail(const Line& line, const std::string& why);
  bool Act(Line& line);
  // The object at `path` and its centre, or null.
  GameObject* Resolve(const Line& line, const std::string& path, Vector2& at, bool needVisible);
  int FreeFinger() const;

  Engine& engine_;
  Locator locator_;
  std::vector<std::unique_ptr<Line>> lines_;
  size_t current_ = 0;
  bool started_ = false;
  bool failed_ = false;
  std::string error_;
  int hookId_ = 0;
  int lastActFrame_ = -1;
  double lineStart_ = -1;        // run time the current line became current
  std::optional<double> actAt_;  // "after" seen: act at this run time (or next frame)
  int visibleFrame_ = -1;
  struct PendingUp {
    int finger;
    Vector2 at;
    int frame;        // release on this frame or later
    double time;      // ... and not before this run time
  };
  std::vector<PendingUp> holds_;
};

// Writes every touch the engine applies as a replayable "touch" line with its frame, and each
// frame's wheel turn as a "wheel" line.
class InputRecorder {
 public:
  InputRecorder(Engine& engine, const std::string& path);
  ~InputRecorder();
  bool ok() const { return out_ != nullptr; }
  // True once a line could not be written (a full disk): logged once, later touches unrecorded.
  bool failed() const { return failed_; }

 private:
  void Write(const std::string& path, const nlohmann::json& line);

  Engine& engine_;
  std::FILE* out_ = nullptr;
  bool failed_ = false;
};

}  // namespace engine
