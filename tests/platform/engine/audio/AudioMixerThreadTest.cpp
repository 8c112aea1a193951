#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

namespace {

// The main thread swaps clips, seeks, retunes, fires one-shots and drops sources while another
// thread mixes without pause, as a sound card's callback would. Under the sanitizer build a clip
// freed while the mixer still reads it is a use-after-free report; here it must never happen, and
// every clip must be let go of in the end.
TEST(AudioMixerThreads, ClipsAreNeverFreedUnderTheCallback) {
  auto owned = std::make_unique<AudioMixer>();
  AudioMixer& mixer = *owned;
  std::atomic<bool> stop{false};
  std::atomic<long> callbacks{0};
  std::thread audio([&] {
    std::vector<float> out(2 * 256);
    while (!stop.load()) {
      mixer.Mix(out.data(), 256);
      callbacks.fetch_add(1);
    }
  });

  std::vector<std::weak_ptr<const AudioClip>> made;
  auto newClip = [&](int i) {
    std::vector<float> pcm(static_cast<size_t>(500 + (i % 7) * 300), 0.01f * static_cast<float>(i % 10));
    auto clip = AudioClip::FromPcm("c" + std::to_string(i), 1 + i % 2, i % 3 == 0 ? 44100 : 48000, std::move(pcm));
    made.push_back(clip);
    return clip;
  };
  {
    std::vector<std::unique_ptr<AudioSource>> sources(8);
    for (auto& s : sources) s = std::make_unique<AudioSource>();
    for (int i = 0; i < 6000; ++i) {
      AudioSource& s = *sources[static_cast<size_t>(i) % sources.size()];
      switch (i % 6) {
        case 0: s.SetClip(newClip(i)); s.Play(); break;
        case 1: s.SetTimeSamples(i % 400); break;
        case 2: s.SetPitch(0.5f + static_cast<float>(i % 4) * 0.5f); s.SetLoop(i % 12 == 2); break;
        case 3: s.PlayOneShot(newClip(i), 1.0f); break;
        case 4: sources[static_cast<size_t>(i) % sources.size()] = std::make_unique<AudioSource>(); break;
        case 5: s.Pause(); s.SetVolume(0.5f); s.Play(); break;
      }
      mixer.Update();
      if (i % 64 == 0) std::this_thread::yield();
    }
  }
  // Let the callback apply the last requests, then hand back everything.
  const long seen = callbacks.load();
  while (callbacks.load() < seen + 4) std::this_thread::yield();
  mixer.Update();
  for (int i = 0; i < 4000 && mixer.RetiredClips() > 0; ++i) {
    std::this_thread::yield();
    mixer.Update();
  }
  stop = true;
  audio.join();
  EXPECT_GT(callbacks.load(), 10);
  mixer.Update();
  // One-shots still held by their voices are released once they have played out; what remains
  // must all go when the device stops.
  mixer.DeviceStopped();
  for (int i = 0; i < AudioMixer::kOneShotVoices; ++i) mixer.Update();
  int alive = 0;
  for (auto& w : made) alive += w.expired() ? 0 : 1;
  EXPECT_LE(alive, AudioMixer::kOneShotVoices);  // at most the last one-shot on each voice
  owned.reset();
  for (auto& w : made) EXPECT_TRUE(w.expired());
}

}  // namespace
