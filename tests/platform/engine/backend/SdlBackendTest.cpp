#include "platform/engine/backend/sdl/SdlBackend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/GameObject.h"

using engine::SdlBackend;

namespace {

// SDL reads the driver names when its subsystems start.
class Drivers {
 public:
  Drivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~Drivers() {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }
};

// What the player could still see and hear when the game's quit work began.
struct QuitWitness : engine::Behaviour {
  SdlBackend* backend = nullptr;
  bool ran = false;
  bool windowShown = true;
  bool soundPlaying = true;
  void OnApplicationQuit() override {
    ran = true;
    windowShown = backend->WindowShown();
    soundPlaying = backend->SoundPlaying();
  }
};

}  // namespace

// Closing the window: the window and the sound go before the game's quit work (leave report,
// reminders, the store's commit) runs, so however long that work or the sound card's close
// takes, the player does not wait for it.
TEST(SdlBackend, CloseRequestHidesWindowAndSilencesSoundBeforeTheQuitWork) {
  Drivers drivers;
  engine::Engine engine(engine::EngineConfig{});
  engine::AudioMixer mixer;
  SdlBackend backend(540, 960);
  ASSERT_TRUE(backend.Open(engine));
  engine::AudioDevice& audio = backend.OpenAudio(mixer);
  // The sound card comes up in the background and a frame's Advance takes it up.
  for (int i = 0; i < 5000 && !backend.SoundPlaying(); ++i) {
    audio.Advance(0);
    SDL_Delay(1);
  }
  ASSERT_TRUE(backend.WindowShown());
  ASSERT_TRUE(backend.SoundPlaying());

  engine.scenes().Register("Quit", 0, nullptr);
  ASSERT_TRUE(engine.scenes().LoadScene("Quit"));
  QuitWitness* witness = engine::GameObject::Create("witness", nullptr)->AddComponent<QuitWitness>();
  witness->backend = &backend;
  engine.RunFrame(1.0 / 60);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  backend.PollEvents(engine);

  EXPECT_TRUE(engine.quitRequested());
  ASSERT_TRUE(witness->ran);
  EXPECT_FALSE(witness->windowShown);
  EXPECT_FALSE(witness->soundPlaying);
  backend.CloseAudio();
  backend.Close();
}
