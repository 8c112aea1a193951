#pragma once
// What the game needs around it before its boot scene loads: the scene values, the table loader's
// catalogue, and the desktop services behind the analytics, notification and advert facades.
// The program makes one after the engine, the preference store and the catalogue, and keeps it
// until the engine stops; it registers the game's scenes.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace catalog {
class AssetCatalog;
}
namespace engine {
class Engine;
}

namespace trilane {

class GameServices;
class OpenAdGate;
class SongLoadScreen;
class JudgmentLog;
class SceneValues;

struct GameBootSettings {
  std::filesystem::path contentRoot;
  std::filesystem::path dataDir;
  catalog::AssetCatalog* catalog = nullptr;
  std::string adsMode = "fill";           // fill | nofill | fail
  std::string openedFromNotification;     // the reminder id that opened the game, or empty
  bool autoplay = false;                  // every lane plays itself; the screens are pressed on
  bool headless = false;                  // a run without a window
  std::string song;                       // a song to play first (testing), or empty
  JudgmentLog* judgmentLog = nullptr;     // one line per judgment (opened and owned by the program), or none
};

class GameBoot {
 public:
  GameBoot(engine::Engine& engine, GameBootSettings settings);
  ~GameBoot();
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;

  static GameBoot* Instance() { return instance_; }
  const GameBootSettings& settings() const { return settings_; }

 private:
  GameBootSettings settings_;
  std::unique_ptr<SceneValues> sceneValues_;
  std::unique_ptr<GameServices> services_;
  std::unique_ptr<OpenAdGate> openAdGate_;
  std::unique_ptr<SongLoadScreen> songLoadScreen_;
  static inline GameBoot* instance_ = nullptr;
};

}  // namespace trilane
