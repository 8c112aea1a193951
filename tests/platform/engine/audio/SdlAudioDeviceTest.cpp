#include "platform/engine/backend/sdl/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "tests/platform/engine/audio/AudioTestSupport.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::SdlAudioDevice;

namespace {

// SDL reads the driver name when its audio subsystem starts.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

// With no usable sound output the device says so and stays closed, so the caller can fall back.
TEST(SdlAudioDevice, FailsCleanlyWithoutASoundCard) {
  AudioDriver driver("no-such-driver");
  audiotest::LogCapture log;
  AudioMixer mixer;
  SdlAudioDevice device(48000, 512);
  EXPECT_FALSE(device.Open(mixer));
  EXPECT_FALSE(device.IsOpen());
  EXPECT_TRUE(log.Contains("using the headless audio device")) << (log.lines.empty() ? "" : log.lines.back());
}

// SDL's dummy driver runs a callback thread like a sound card: positions move by what it
// consumed, and the device reports its rate and buffer.
TEST(SdlAudioDevice, CallbackConsumesAudioAndReportsLatency) {
  AudioDriver driver("dummy");
  audiotest::LogCapture log;
  AudioMixer mixer;
  SdlAudioDevice device(48000, 512);
  ASSERT_TRUE(device.Open(mixer));
  EXPECT_EQ(device.DriverName(), "dummy");
  EXPECT_GT(device.SampleRate(), 0);
  EXPECT_EQ(mixer.SampleRate(), device.SampleRate());
  EXPECT_GT(device.LatencyFrames(), 0);
  EXPECT_TRUE(log.Contains("-frame buffer"));

  AudioSource source;
  source.SetClip(AudioClip::FromPcm("tone", 1, 44100, audiotest::Sine(44100 * 5, 44100, 440, 0.2f)));
  source.Play();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (source.timeSamples() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(source.timeSamples(), 0);
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  const int stopped = source.timeSamples();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(source.timeSamples(), stopped);
}

}  // namespace
