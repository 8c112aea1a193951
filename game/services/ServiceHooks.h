#pragma once
// What the services ask of the objects above them (start-up's launch object, loading screen and
// game manager, the root panel's HUD) without including them. Each object installs the hooks it
// answers when it becomes the one its class answers for, and clears them when it goes. A hook
// that is unset gives the answer the services would get with that object missing: not loading,
// not debug, no game manager, and nothing done for the rest.
#include <functional>

namespace trilane {

struct ServiceHooks {
  std::function<bool()> isInitLoading;         // the start-up loading screen is up
  std::function<void()> markInAD;              // note that an advert is in front of the game
  std::function<bool()> isDebug;               // the debug switch: adverts grant without playing
  std::function<void(bool)> showHideAdLoad;    // show or hide the HUD's advert spinner
  std::function<void(bool)> setInsertScreen;   // set the HUD's insert-screen flag
  std::function<bool()> isGameManagerUp;       // the game manager exists

  // The one set the services read.
  static ServiceHooks& Current() {
    static ServiceHooks hooks;
    return hooks;
  }

  bool IsInitLoading() const { return isInitLoading && isInitLoading(); }
  void MarkInAD() const {
    if (markInAD) markInAD();
  }
  bool IsDebug() const { return isDebug && isDebug(); }
  void ShowHideAdLoad(bool show) const {
    if (showHideAdLoad) showHideAdLoad(show);
  }
  void SetInsertScreen(bool on) const {
    if (setInsertScreen) setInsertScreen(on);
  }
  bool IsGameManagerUp() const { return isGameManagerUp && isGameManagerUp(); }
};

}  // namespace trilane
