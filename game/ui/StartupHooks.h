#pragma once
// What the screens ask of start-up's objects (the launch object, the loading screen and the game
// manager) without including them. Each object installs the hooks it answers when it becomes the
// one its class answers for, and clears them when it goes. A hook that is unset gives the answer
// the screens would get with that object missing: not a new player, no advert in front, no
// loading screen shown, and nothing done for the rest.
#include <functional>

namespace trilane {

class UIPanel;

struct StartupHooks {
  std::function<bool()> isDayNew;                 // the game manager: the player installed today
  std::function<bool()> isInAD;                   // the launch object: our advert is in front
  std::function<UIPanel*()> shownLoadingScreen;   // the loading screen, while it is shown
  std::function<void()> showSongLoading;          // bring up the loading screen for a song

  // The one set the screens read.
  static StartupHooks& Current() {
    static StartupHooks hooks;
    return hooks;
  }

  bool IsDayNew() const { return isDayNew && isDayNew(); }
  bool IsInAD() const { return isInAD && isInAD(); }
  UIPanel* ShownLoadingScreen() const { return shownLoadingScreen ? shownLoadingScreen() : nullptr; }
  void ShowSongLoading() const {
    if (showSongLoading) showSongLoading();
  }
};

}  // namespace trilane
