#include "app/App.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "app/CalibrationLaunch.h"
#include "app/GameHost.h"
#include "app/ResultPrinter.h"
#include "app/RunLimitWatch.h"
#include "game/play/JudgmentLog.h"
#include "game/startup/GameBoot.h"
#include "platform/catalog/AssetCatalog.h"
#include "platform/tween/TweenManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/core/FolderLock.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIQueries.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"
#include "platform/engine/backend/headless/audio/WavFileWriter.h"
#include "platform/engine/backend/sdl/SdlBackend.h"
#include "platform/engine/prefs/PlayerPrefs.h"
#include "platform/engine/render/DrawList.h"

namespace trilane {

namespace fs = std::filesystem;

namespace {
constexpr const char* kLockFileName = "trilane.lock";  // in the data folder, locked while a game runs

// Where a player would touch an object, and whether they could see it to press it.
engine::InputScript::Locator PlayerLocator() {
  engine::InputScript::Locator locator;
  locator.centre = [](const engine::GameObject* o, engine::Vector2& centre) {
    engine::Rect r;
    if (o->GetComponent<engine::RectTransform>() && engine::ScreenRectOf(o, r)) {
      centre = r.center();
      return true;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    engine::Vector3 s = cam->WorldToScreenPoint(o->transform.position());
    centre = {s.x, s.y};
    return true;
  };
  // A UI object counts as visible when a player can see it and press it (the rule is the UI's
  // own); anything else while it is active.
  locator.visible = [](const engine::GameObject* o) {
    if (!o->GetComponent<engine::RectTransform>()) return o->activeInHierarchy();
    return engine::IsVisibleOnScreen(o);
  };
  return locator;
}

// Beside a screenshot: one line per text and button a player sees on it, "x y width height PATH
// TOP" in screen pixels from the bottom left, PATH the object's names from its scene root and TOP
// those of what takes a touch at its centre ("-" for nothing).
bool WriteSeenRects(engine::Engine& engine, const std::string& file) {
  std::ofstream out(file, std::ios::trunc);
  // Every loaded scene: the screens may live in one that is not the active scene (a song's scene
  // that failed to load, say).
  for (int i = 0; i < engine.scenes().sceneCount(); ++i)
    for (const auto& root : engine.scenes().GetSceneAt(i)->roots())
      for (const engine::SeenRect& seen : engine::SeenTextsAndButtons(root.get())) {
        auto pathOf = [](const engine::GameObject* o) {
          std::string path = o ? o->name : "-";
          for (const engine::GameObject* p = o ? o->parent() : nullptr; p; p = p->parent()) path = p->name + "/" + path;
          return path;
        };
        out << seen.rect.x << ' ' << seen.rect.y << ' ' << seen.rect.width << ' ' << seen.rect.height << ' '
            << pathOf(seen.object) << ' ' << pathOf(seen.topTarget) << '\n';
      }
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

std::string App::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "trilane").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "trilane").string();
  return "trilane-data";
}

std::string App::DefaultContentDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "content";
    if (fs::is_directory(beside, ec)) return beside.string();
  }
  return "content";
}

int App::DumpPrefs(const std::string& dataDir) {
  std::string error;
  if (!engine::PlayerPrefs::DumpStore(dataDir, std::cout, error)) {
    std::cerr << "trilane: " << error << "\n";
    return 1;
  }
  return 0;
}

int App::Run() {
  std::string dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  // Dumping only reads: it makes no folder, takes no lock and may run beside a game.
  if (options_.dumpPrefs) {
    engine::Log::SetEcho(false);
    return DumpPrefs(dataDir);
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "trilane: cannot use the data folder " << dataDir << ": " << ec.message() << "\n";
    return 1;
  }
  // One game per data folder: a second one would write over the first one's progress. It is
  // turned away before it writes anything there, the log included.
  engine::FolderLock folderLock;
  engine::FolderLock::Result claim = folderLock.Acquire(dataDir, kLockFileName);
  if (claim == engine::FolderLock::Result::HeldByAnother) {
    std::cerr << "trilane: the data folder " << dataDir << " is in use by another trilane"
              << (folderLock.holderPid() > 0 ? " (process " + std::to_string(folderLock.holderPid()) + ")" : "")
              << "; only one game may use a data folder at a time\n";
    return 1;
  }
  if (!engine::Log::OpenFile((fs::path(dataDir) / "trilane.log").string(), engine::Log::kDefaultMaxFileBytes))
    engine::Log::Warning("Cannot write trilane.log in the data folder; logging to stderr only");
  if (claim == engine::FolderLock::Result::Unavailable)
    engine::Log::Warningf("Could not lock the data folder ({0}); another game on it would not be stopped",
                          folderLock.error());

  bool headless = options_.headless;
  if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::cerr << "trilane: no display found, running headless\n";
    headless = true;
  }

  engine::EngineConfig config;
  config.now = options_.now;
  // Headless time is frame time: without --now the clock starts at the device's time and then
  // moves with the frames, never with the wall clock.
  if (headless && !config.now) config.now = engine::Clock().Now();
  // Headless runs repeat by default; a windowed game draws a fresh seed unless told otherwise.
  config.seed = options_.seed ? *options_.seed : (headless ? 1 : std::random_device{}());
  // Made before the engine, whose level runner writes to it, and opened before the game boots.
  JudgmentLog judgmentLog;
  if (!options_.judgmentLog.empty() && !judgmentLog.Open(options_.judgmentLog)) return 1;
  // Made before the host, whose audio device writes to it every frame.
  engine::WavFileWriter audioOut;
  GameHost host(config);
  engine::Engine& engine = host.engine();
  {
    std::unique_ptr<engine::Backend> backend;
    if (!headless) {
      backend = std::make_unique<engine::SdlBackend>(540, 960);
      if (!backend->Open(engine)) {
        backend->Close();
        std::cerr << "trilane: the window could not open, running headless\n";
        headless = true;
      }
    }
    if (headless) {
      auto h = std::make_unique<engine::HeadlessBackend>(540, 960, options_.fps);
      for (auto& s : options_.screenshots)
        if (s.visiblePath.empty()) h->RequestDraw(s.frame);
      backend = std::move(h);
      if (!backend->Open(engine)) return 1;
    } else {
      engine.time().targetFrameRate = static_cast<engine::SdlBackend*>(backend.get())->RefreshRate();
    }
    host.Adopt(std::move(backend));
  }
  engine::Backend* backend = host.backend();
  host.OpenAudio();
  if (!options_.audioOut.empty()) {
    auto* pulled = dynamic_cast<engine::HeadlessAudioDevice*>(host.audioDevice());
    if (!headless || !pulled)
      engine::Log::Warningf("--audio-out {0} is for headless runs only; no sound is written", options_.audioOut);
    else if (audioOut.Open(options_.audioOut, pulled->SampleRate(), 1.0))
      pulled->SetSink([&audioOut](const float* samples, int frames) { audioOut.Write(samples, frames); });
  }
  engine::PlayerPrefs& prefs = host.OpenPrefs(dataDir);

  std::string contentDir = options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir;
  engine.sprites().Load((fs::path(contentDir) / "art").string(), engine.textures());
  host.OpenCatalog(catalog::CatalogSettings{contentDir, fs::path(dataDir) / "packs", 2, 1u << 20});

  GameBootSettings bootSettings;
  bootSettings.contentRoot = contentDir;
  bootSettings.dataDir = dataDir;
  bootSettings.catalog = host.catalog();
  bootSettings.adsMode = options_.ads;
  bootSettings.autoplay = options_.autoplay;
  bootSettings.headless = headless;
  bootSettings.song = options_.song;
  bootSettings.judgmentLog = judgmentLog.IsOpen() ? &judgmentLog : nullptr;
  bootSettings.openedFromNotification = options_.openedFromNotification;
  // Before the first scene, so that it hears the first run's results.
  ResultPrinter resultPrinter(headless);
  host.Boot(bootSettings);
  if (!host.StartGame()) return 1;

  // UI objects are found by their rectangles; anything else through the main camera.
  engine::InputScript::Locator locator = PlayerLocator();
  // Finds the object of --until visible:PATH the way a replay finds what it taps.
  engine::InputScript finder(engine, locator);
  std::unique_ptr<engine::InputScript> script;
  if (!options_.inputFile.empty()) {
    script = std::make_unique<engine::InputScript>(engine, locator);
    std::string error;
    if (!script->LoadFile(options_.inputFile, error)) {
      engine::Log::Error(error);
      return 1;
    }
    script->Start();
  }
  std::unique_ptr<engine::InputRecorder> recorder;
  if (!options_.recordFile.empty()) {
    recorder = std::make_unique<engine::InputRecorder>(engine, options_.recordFile);
    if (!recorder->ok()) return 1;
  }

  // Pictures taken once an object shows: armed on the first frame it is visible, taken on the
  // first later frame at least `delay` seconds of run time on.
  struct PendingShot {
    const ScreenshotRequest* request = nullptr;
    bool armed = false;
    double at = 0;  // run time to take it from, once armed
    bool taken = false;
  };
  std::vector<PendingShot> pending;
  for (const ScreenshotRequest& s : options_.screenshots)
    if (!s.visiblePath.empty()) pending.push_back({&s});

  engine::DrawList list;
  RunLimitWatch watch(options_.until, headless);
  CalibrationLaunch calibration(options_.calibrate);
  int status = 0;
  for (;;) {
    backend->PollEvents(engine);
    if (engine.quitRequested()) break;
    double dt = backend->NextFrameDelta(engine);
    engine.BeginFrame(dt);
    const int frame = engine.time().frameCount;
    std::vector<const ScreenshotRequest*> shots;
    for (auto& s : options_.screenshots)
      if (s.visiblePath.empty() && s.frame == frame) shots.push_back(&s);
    for (PendingShot& p : pending)
      if (p.armed && !p.taken && engine.time().unscaledTime >= p.at - 1e-6) {
        p.taken = true;
        shots.push_back(p.request);
      }
    const bool shoot = !shots.empty();
    if (backend->WantsDraw(frame) || shoot) {
      engine.Render(list);
      for (const ScreenshotRequest* shot : shots) {
        const ScreenshotRequest& s = *shot;
        if (backend->Screenshot(list, s.path)) {
          engine::Log::Info(engine::Format("Screenshot of frame {0} written to {1}", frame, s.path));
          if (options_.uiRects && !WriteSeenRects(engine, s.path + ".rects")) {
            engine::Log::Error(engine::Format("The rectangles of screenshot {0} could not be written", s.path));
            status = 1;
          }
        } else {
          engine::Log::Error(engine::Format("Screenshot of frame {0} could not be written to {1}", frame, s.path));
          status = 1;
        }
      }
      if (!headless && !shoot) backend->Present(list);  // a window screenshot has presented already
    }
    engine.EndFrame();
    calibration.Tick();

    bool visible = false;
    if (options_.until.kind == RunLimit::Kind::Visible) {
      engine::GameObject* o = finder.FindPath(options_.until.path);
      visible = o && locator.visible(o);
    }
    for (PendingShot& p : pending) {
      if (p.armed) continue;
      engine::GameObject* o = finder.FindPath(p.request->visiblePath);
      if (o && locator.visible(o)) {
        p.armed = true;
        p.at = engine.time().unscaledTime + p.request->delay;
      }
    }
    const int results = options_.until.kind == RunLimit::Kind::Results ? engine.MarkCount("result") : 0;
    const RunLimitWatch::Verdict verdict = watch.Update(frame, engine.time().unscaledTime, results, visible);
    if (verdict == RunLimitWatch::Verdict::TimedOut) {
      engine::Log::Error(watch.TimeoutMessage());
      status = 1;
    }
    // The moment the rule was met, on the clock every process of the machine shares: a start-up
    // benchmark reads it against the moment it started this process.
    if (verdict == RunLimitWatch::Verdict::Met) {
      const double steady = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      engine::Log::Info(engine::Format("Stop rule met on frame {0} (steady clock {1} s)", frame, steady));
    }
    const bool stop = verdict != RunLimitWatch::Verdict::Running;
    if (script && script->failed()) {
      status = 1;
      break;
    }
    if (stop) break;
    if (engine.quitRequested()) break;
  }
  // The player has left: the window and the sound go at once, and the saving and the slower
  // shutdown (a sound server can hold the audio device's close for a second or more) follow
  // unseen.
  backend->Withdraw();
  engine.Quit();
  prefs.CommitOnQuit();
  // A file the run was asked to write and could not finish (a full disk) fails the run.
  if (judgmentLog.failed()) {
    engine::Log::Error(engine::Format("Run ended with the judgment log {0} incomplete", options_.judgmentLog));
    status = 1;
  }
  for (const PendingShot& p : pending)
    if (!p.taken) {
      engine::Log::Error(p.armed ? engine::Format("Run ended before the screenshot {0} s after {1} showed; {2} was not written",
                                                  p.request->delay, p.request->visiblePath, p.request->path)
                                 : engine::Format("Run ended before {0} showed; the screenshot {1} was not written",
                                                  p.request->visiblePath, p.request->path));
      status = 1;
    }
  if (recorder && recorder->failed()) {
    engine::Log::Error(engine::Format("Run ended with the input record {0} incomplete", options_.recordFile));
    status = 1;
  }
  if (auto* pulled = dynamic_cast<engine::HeadlessAudioDevice*>(host.audioDevice())) pulled->SetSink(nullptr);
  audioOut.Close();
  host.CloseAudio();
  backend->Close();
  engine::Log::Info(engine::Format("Run ended after {0} frames", engine.time().frameCount));
  engine::Log::CloseFile();
  return status;
}

}  // namespace trilane
