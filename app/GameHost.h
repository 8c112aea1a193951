#pragma once
// GameHost: the one place that puts the game together, shared by the program, the in-process
// test rigs and the benchmarks, so that each of them runs the same engine, sound, preference
// store, catalogue and boot as a player's game.
//
// A host always holds the engine, the tween manager and the song icon cache. The rest is opened on demand, each at
// most once, in any order the caller needs (a rig that only needs the store opens only that):
//   Adopt(backend)     the platform (window or headless); the host closes nothing of it itself
//   OpenAudio(...)     a mixer, its device pulled at the start of every frame
//   OpenPrefs(dir)     the preference store, its writes committed at the end of every frame
//   OpenCatalog(...)   the asset catalogue, its finished loads handed over every frame
//   Boot(settings)     scene values, services, UI templates and the game's scenes
//   StartGame()        loads the boot scene and commits the store when the game is paused or quits
//
// Teardown is one fixed order, the reverse of the list above: the icon cache, the boot and its
// services first,
// then the catalogue, the store, the audio device, the backend and the mixer, and last the tween
// manager and the engine (whose scenes go with it). Main thread only.
#include <filesystem>
#include <memory>
#include <string>

#include "game/startup/GameBoot.h"
#include "game/ui/common/SongIconCache.h"
#include "game/ui/home/AutoUIPanelController.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/engine/Engine.h"

namespace engine {
class AudioDevice;
class AudioMixer;
class Backend;
class PlayerPrefs;
}  // namespace engine
namespace tween {
class TweenManager;
}

namespace trilane {

class GameHost {
 public:
  explicit GameHost(const engine::EngineConfig& config);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  engine::Engine& engine() { return *engine_; }
  tween::TweenManager& tweens() { return *tweens_; }
  // Null until opened.
  engine::Backend* backend() const { return backend_.get(); }
  engine::AudioMixer* mixer() const { return mixer_.get(); }
  engine::AudioDevice* audioDevice() const { return device_; }
  engine::PlayerPrefs* prefs() const { return prefs_.get(); }
  catalog::AssetCatalog* catalog() const { return catalog_.get(); }
  GameBoot* boot() const { return boot_.get(); }
  SongIconCache& icons() { return *icons_; }
  AutoUIPanelController& popups() { return *popups_; }

  // Takes the backend over; it must already be open on this host's engine.
  engine::Backend& Adopt(std::unique_ptr<engine::Backend> backend);
  // The sound through the adopted backend's output.
  engine::AudioDevice& OpenAudio();
  // The sound through a pulled headless device of `sampleRate` (a rig or a benchmark without a
  // backend).
  engine::AudioDevice& OpenHeadlessAudio(int sampleRate);
  // Closes the sound output (the program does so before it closes the backend). Idempotent.
  void CloseAudio();
  engine::PlayerPrefs& OpenPrefs(const std::filesystem::path& dataDir);
  // Closes the store as a quitting game does (what it holds is committed); OpenPrefs may then
  // open one again, in the same folder or another, as a restarted game would. Idempotent.
  void ClosePrefs();
  catalog::AssetCatalog& OpenCatalog(catalog::CatalogSettings settings);
  // The game around its boot scene; registers the templates and scenes.
  GameBoot& Boot(GameBootSettings settings);
  // Loads the boot scene (build index 0). False when it cannot be loaded.
  bool StartGame();

 private:
  // Pulls the open device and runs the mixer at the start of every frame.
  engine::AudioDevice& PullEveryFrame();
  // Members are freed in reverse order: keep this the order of making.
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<tween::TweenManager> tweens_;
  std::unique_ptr<engine::AudioMixer> mixer_;
  std::unique_ptr<engine::Backend> backend_;
  std::unique_ptr<engine::AudioDevice> ownDevice_;  // the headless device of OpenHeadlessAudio
  engine::AudioDevice* device_ = nullptr;
  std::unique_ptr<engine::PlayerPrefs> prefs_;
  int prefsHook_ = 0;  // the store's end-of-frame commit
  int audioHook_ = 0;  // the audio device's pull at the start of every frame
  std::unique_ptr<catalog::AssetCatalog> catalog_;
  std::unique_ptr<GameBoot> boot_;
  std::unique_ptr<SongIconCache> icons_;  // made with the host, freed first
  std::unique_ptr<AutoUIPanelController> popups_;  // the home screen's pop-up sequence, for the whole program
};

}  // namespace trilane
