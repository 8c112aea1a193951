// The sound card opened in the background: the frame loop never waits for the audio driver to
// start, nothing moves before the device is up, and closing waits for a start still running.
#include "platform/engine/backend/sdl/audio/SdlDeferredAudioDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"

using engine::AudioDevice;
using engine::AudioMixer;
using engine::SdlDeferredAudioDevice;

namespace {

// Stages whose start waits for the test to let it finish, and whose device is a pulled one
// (44.1 kHz, so that taking it up shows in the mixer's rate).
struct HeldStages {
  std::promise<bool> release;
  std::shared_future<bool> released = release.get_future().share();
  std::vector<std::string> calls;
  engine::HeadlessAudioDevice* opened = nullptr;

  SdlDeferredAudioDevice::Stages Make() {
    SdlDeferredAudioDevice::Stages s;
    s.start = [this](std::string& error) {
      const bool ok = released.get();
      if (!ok) error = "no driver";
      return ok;
    };
    s.open = [this](AudioMixer& mixer, bool started, const std::string& error) -> std::unique_ptr<AudioDevice> {
      calls.push_back(started ? "open" : "open without a start: " + error);
      auto device = std::make_unique<engine::HeadlessAudioDevice>(44100);
      device->Open(mixer);
      opened = device.get();
      return device;
    };
    s.stop = [this] { calls.push_back("stop"); };
    return s;
  }
};

// Runs Advance until the device is up (the worker is done), at most a few seconds.
bool AdvanceUntilUp(SdlDeferredAudioDevice& device) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!device.device() && std::chrono::steady_clock::now() < deadline) {
    device.Advance(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return device.device() != nullptr;
}

TEST(SdlDeferredAudioDevice, FramesGoOnWhileTheDriverStartsAndTheSoundBeginsOnceTheDeviceIsUp) {
  HeldStages stages;
  AudioMixer mixer;
  engine::AudioSource source;
  source.SetClip(engine::AudioClip::FromPcm("tone", 1, 44100, std::vector<float>(44100, 0.1f)));
  source.Play();

  SdlDeferredAudioDevice device(stages.Make());
  ASSERT_TRUE(device.Open(mixer)) << "returns while the start still runs";
  for (int frame = 0; frame < 30; ++frame) device.Advance(1.0 / 60);
  EXPECT_EQ(device.device(), nullptr);
  EXPECT_FALSE(device.IsPlaying());
  EXPECT_EQ(source.timeSamples(), 0) << "nothing is consumed before the device is up";
  EXPECT_EQ(device.SampleRate(), mixer.SampleRate());
  EXPECT_TRUE(stages.calls.empty());

  stages.release.set_value(true);
  ASSERT_TRUE(AdvanceUntilUp(device));
  EXPECT_EQ(stages.calls, std::vector<std::string>{"open"});
  EXPECT_TRUE(device.IsPlaying());
  EXPECT_EQ(mixer.SampleRate(), 44100);
  EXPECT_EQ(device.SampleRate(), 44100);
  const int before = source.timeSamples();
  device.Advance(0.5);
  mixer.Update();
  EXPECT_NEAR(source.timeSamples() - before, 22050, 1) << "frames pass on to the device once it is up";

  device.Close();
  EXPECT_EQ(stages.calls, (std::vector<std::string>{"open", "stop"}));
  EXPECT_FALSE(device.IsOpen());
}

// Closing while the driver still starts waits for the start and undoes it; no device opens.
TEST(SdlDeferredAudioDevice, ClosingDuringTheStartWaitsForItAndOpensNothing) {
  HeldStages stages;
  AudioMixer mixer;
  SdlDeferredAudioDevice device(stages.Make());
  device.Open(mixer);
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stages.release.set_value(true);
  });
  device.Close();
  letGo.join();
  EXPECT_EQ(stages.calls, std::vector<std::string>{"stop"});
  device.Advance(1.0 / 60);
  EXPECT_EQ(device.device(), nullptr);
}

// A driver that cannot start still gives a device to play through, and nothing to undo; a
// silence asked before the device was up holds for it.
TEST(SdlDeferredAudioDevice, AFailedStartStillOpensADeviceAndAnEarlierSilenceHolds) {
  HeldStages stages;
  AudioMixer mixer;
  SdlDeferredAudioDevice device(stages.Make());
  device.Open(mixer);
  device.Silence();
  stages.release.set_value(false);
  ASSERT_TRUE(AdvanceUntilUp(device));
  EXPECT_EQ(stages.calls, std::vector<std::string>{"open without a start: no driver"});
  EXPECT_FALSE(device.IsPlaying());
  device.Close();
  EXPECT_EQ(stages.calls.size(), 1u) << "nothing to stop";
}

// A start that never returns: after the limit the pulled device takes over, as after a failed
// start, and closing does not wait for the stuck worker. Letting the worker go afterwards touches
// nothing the device has freed.
TEST(SdlDeferredAudioDevice, AStartThatNeverReturnsFallsBackToThePulledDeviceAndDoesNotHoldTheQuit) {
  auto held = std::make_shared<std::promise<void>>();
  std::shared_future<void> letGo = held->get_future().share();
  auto returned = std::make_shared<std::promise<void>>();
  std::future<void> workerReturned = returned->get_future();
  std::vector<std::string> calls;
  SdlDeferredAudioDevice::Stages stages;
  stages.start = [letGo, returned](std::string&) {
    letGo.wait();
    returned->set_value();
    return true;
  };
  stages.open = [&calls](AudioMixer& mixer, bool started, const std::string& error) -> std::unique_ptr<AudioDevice> {
    calls.push_back(started ? "open" : "open without a start: " + error);
    auto device = std::make_unique<engine::HeadlessAudioDevice>(44100);
    device->Open(mixer);
    return device;
  };
  stages.stop = [&calls] { calls.push_back("stop"); };
  stages.startLimit = std::chrono::milliseconds(50);

  AudioMixer mixer;
  engine::AudioSource source;
  source.SetClip(engine::AudioClip::FromPcm("tone", 1, 44100, std::vector<float>(44100, 0.1f)));
  source.Play();
  {
    SdlDeferredAudioDevice device(stages);
    device.Open(mixer);
    ASSERT_TRUE(AdvanceUntilUp(device)) << "the pulled device takes over after the limit";
    EXPECT_EQ(calls, std::vector<std::string>{"open without a start: it did not answer within 0.05 s"});
    const int before = source.timeSamples();
    device.Advance(0.5);
    mixer.Update();
    EXPECT_NEAR(source.timeSamples() - before, 22050, 1) << "the song moves on the pulled device";

    // Closing (and destroying) the device must not wait for the worker.
    std::future<void> closed = std::async(std::launch::async, [&device] { device.Close(); });
    EXPECT_EQ(closed.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    closed.wait();
  }
  EXPECT_EQ(calls.size(), 1u) << "a start that never said it started is not undone";
  held->set_value();
  EXPECT_EQ(workerReturned.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

// SDL's own stages under its dummy driver: a real callback device comes up.
TEST(SdlDeferredAudioDevice, SdlsDummyDriverComesUpAsASoundCard) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioMixer mixer;
  SdlDeferredAudioDevice device;
  device.Open(mixer);
  ASSERT_TRUE(AdvanceUntilUp(device));
  EXPECT_TRUE(device.IsPlaying());
  EXPECT_GT(device.LatencyFrames(), 0) << "a callback device, not the pulled one";
  device.Close();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
