#pragma once
// The trilane program: picks the backend, opens the data folder, boots the game's first scene and
// runs the frame loop until the player quits or the run's stop rule (--until) is met.
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace trilane {

class App {
 public:
  explicit App(AppOptions options);
  // The process's exit code: 0 on a normal end, 1 when the run failed (a backend that could not
  // open, a replay line that could not be carried out, a screen waited for that never came, a
  // screenshot, judgment log or input record that could not be written).
  int Run();

  // $XDG_DATA_HOME/trilane, else ~/.local/share/trilane, else ./trilane-data.
  static std::string DefaultDataDir();
  // The content root: the build's content folder beside the executable, else the source tree's.
  static std::string DefaultContentDir();

 private:
  int DumpPrefs(const std::string& dataDir);
  AppOptions options_;
};

}  // namespace trilane
