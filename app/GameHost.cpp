/*
 * Owns the engine and the parts that live beside it, and ties them to its frames. Audio,
 * preferences and the catalogue are each made on first opening, and a repeated call returns the
 * one already there; their frame hooks hold raw pointers, so the parts must last as long as frames
 * run with those hooks. The backend has to be adopted before audio opens, the catalogue opened
 * before a boot that brings none, and preferences opened before StartGame if leaving the game is
 * to save them.
 */
#include "app/GameHost.h"

#include "platform/engine/Backend.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/prefs/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

namespace {

// Saves the store when the player leaves the game or it quits.
// The store it saves is whichever the host has open at the time (none after ClosePrefs).
struct PauseCommit : engine::Behaviour {
  // Not owned. StartGame sets it right after adding the component, and Commit uses it unchecked.
  GameHost* host = nullptr;
  void OnApplicationPause(bool paused) override {
    if (paused) Commit();
  }
  void OnApplicationQuit() override { Commit(); }
  void Commit() {
    if (engine::PlayerPrefs* prefs = host->prefs()) prefs->Commit();
  }
};

}  // namespace

GameHost::GameHost(const engine::EngineConfig& config)
    : engine_(std::make_unique<engine::Engine>(config)),
      tweens_(std::make_unique<tween::TweenManager>()),
      icons_(std::make_unique<SongIconCache>()),
      popups_(std::make_unique<AutoUIPanelController>()) {}

GameHost::~GameHost() {
  // The icons' textures and assets go while the engine and the catalogue still stand; the boot's
  // services go while the scenes they serve still stand, as a quitting game does.
  icons_.reset();
  boot_.reset();
  catalog_.reset();
  // This and CloseAudio take their hooks off the engine, so both must come before engine_ goes.
  // The mixer outlives the devices and the backend that were opened on it.
  ClosePrefs();
  CloseAudio();
  ownDevice_.reset();
  backend_.reset();
  mixer_.reset();
  tweens_.reset();
  engine_.reset();
}

engine::Backend& GameHost::Adopt(std::unique_ptr<engine::Backend> backend) {
  backend_ = std::move(backend);
  return *backend_;
}

engine::AudioDevice& GameHost::OpenAudio() {
  if (device_) return *device_;
  // With no backend adopted yet this settles on a headless device, and later calls keep returning
  // it until CloseAudio.
  if (!backend_) return OpenHeadlessAudio(48000);
  mixer_ = std::make_unique<engine::AudioMixer>();
  // This device stays the backend's: ownDevice_ is left null, which is how CloseAudio knows whom
  // to ask to close it.
  device_ = &backend_->OpenAudio(*mixer_);
  return PullEveryFrame();
}

engine::AudioDevice& GameHost::OpenHeadlessAudio(int sampleRate) {
  if (device_) return *device_;
  mixer_ = std::make_unique<engine::AudioMixer>();
  ownDevice_ = std::make_unique<engine::HeadlessAudioDevice>(sampleRate);
  ownDevice_->Open(*mixer_);
  device_ = ownDevice_.get();
  return PullEveryFrame();
}

engine::AudioDevice& GameHost::PullEveryFrame() {
  engine::AudioDevice* device = device_;
  engine::AudioMixer* mixer = mixer_.get();
  engine::Engine* eng = engine_.get();
  audioHook_ = engine_->AddFrameHook(engine::FramePhase::PreUpdate, [eng, device, mixer] {
    device->Advance(eng->time().unscaledDeltaTime);
    mixer->Update();
  });
  return *device_;
}

void GameHost::CloseAudio() {
  if (!device_) return;
  // The hook goes first, so that no frame advances a device already closed.
  engine_->RemoveFrameHook(audioHook_);
  audioHook_ = 0;
  if (ownDevice_)
    ownDevice_->Close();
  else if (backend_)
    backend_->CloseAudio();
  device_ = nullptr;
}

engine::PlayerPrefs& GameHost::OpenPrefs(const std::filesystem::path& dataDir) {
  if (prefs_) return *prefs_;
  engine::Engine* eng = engine_.get();
  prefs_ = std::make_unique<engine::PlayerPrefs>(dataDir.string(), [eng] { return eng->clock().Now(); });
  engine::PlayerPrefs* prefs = prefs_.get();
  prefsHook_ = engine_->AddFrameHook(engine::FramePhase::EndOfFrame, [prefs] { prefs->CommitFrame(); });
  return *prefs_;
}

void GameHost::ClosePrefs() {
  if (!prefs_) return;
  engine_->RemoveFrameHook(prefsHook_);
  prefsHook_ = 0;
  prefs_.reset();
}

catalog::AssetCatalog& GameHost::OpenCatalog(catalog::CatalogSettings settings) {
  if (catalog_) return *catalog_;
  catalog_ = std::make_unique<catalog::AssetCatalog>(std::move(settings));
  catalog::AssetCatalog* assets = catalog_.get();
  engine_->AddFrameHook(engine::FramePhase::PreUpdate, [assets] { assets->Pump(); });
  return *catalog_;
}

GameBoot& GameHost::Boot(GameBootSettings settings) {
  // A second call returns the first boot and ignores its settings.
  if (boot_) return *boot_;
  if (!settings.catalog) settings.catalog = catalog_.get();
  boot_ = std::make_unique<GameBoot>(*engine_, std::move(settings));
  return *boot_;
}

bool GameHost::StartGame() {
  if (!engine_->scenes().LoadScene(0)) return false;
  if (prefs_) {
    engine::GameObject* keeper = engine_->scenes().activeScene()->CreateObject("PrefsKeeper");
    keeper->AddComponent<PauseCommit>()->host = this;
  }
  return true;
}

}  // namespace trilane
