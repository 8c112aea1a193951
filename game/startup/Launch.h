#pragma once
// The first object of the boot scene. At the end of the first frame it sets the application up
// (multi-touch, frame rate, scene switcher, reminders) and starts the game manager; it also
// keeps the time of the player's current stay and reports each leave.
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/DateTime.h"

namespace trilane {

class Launch : public engine::Behaviour {
 public:
  Launch();
  ~Launch() override;
  static Launch* Instance() { return instance_; }

  bool IsDebug() const { return isDebug; }
  bool Auto() const { return auto_; }
  bool InAD() const { return inAD_; }
  void InAD(bool value) { inAD_ = value; }

  // Takes the auto-play switch from start-up; with it on, brings the screens' auto-pilot
  // (UIAutoPilot) onto its object.
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Scene values.
  bool isDebug = false;
  bool auto_ = false;  // every lane plays itself
  bool ShowFPS = false;
  engine::DateTime dtIn;

  // The page the player is on, as the leave report names it: "Loginloading" or "Loading" while
  // the game or a song loads, else the page of the shown panels' descriptions ("Start", "Stay",
  // "inter", "settle", "Revive", by rank), else "level".
  static const char* LeavePage();

 private:
  void Init();
  void LeaveEvent();
  void Resumed();
  bool inAD_ = false;
  static inline Launch* instance_ = nullptr;
};

}  // namespace trilane
