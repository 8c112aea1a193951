#pragma once
// Mixes every AudioSource and every one-shot sound into the device's interleaved stereo float
// output. The engine makes one mixer at start-up (AudioMixer::Instance) before any source plays;
// the game never sees it: it sees AudioSource, and the frame loop alone sees the mixer and the
// device.
//
// Threads. Everything except Mix() is main-thread only. Mix() runs on the device's callback
// thread (or, for the headless device, on the main thread inside its Advance). Mix allocates
// nothing, takes no lock and touches no file: the main thread publishes each voice's wanted state
// through a lock-free TripleBuffer, and the audio thread publishes back, through atomics, the
// position it has consumed and the state version it has applied. Streamed songs are decoded here,
// from their bytes in memory (ClipStream); damage met while decoding one is logged once, the one
// time Mix takes the log's lock.
//
// Clip lifetime. Sources and one-shots hold their clips by std::shared_ptr on the main thread.
// When a voice stops using a clip, that reference moves to a retired list and is dropped by
// Update() only once the audio thread has applied a later version of that voice, so a clip is
// never freed under the callback and never freed on the audio thread.
//
// Positions. A voice's reported position is the count of clip frames consumed by buffers the
// device has taken, updated after each callback. Sound leaves the speaker later by the device's
// output latency (AudioDevice::LatencyFrames), which is reported separately so that a consumer
// can delay what it shows by that much; positions never run ahead on the wall clock. A real-time
// device also has each callback stamped on the monotonic clock (Time::MonotonicNow), reported
// with the position it left, so that a source can interpolate between callbacks (MusicClock).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/audio/TripleBuffer.h"
#include "platform/engine/audio/VoiceRenderer.h"
#include "platform/engine/audio/VoiceRequest.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioMixer {
 public:
  static constexpr int kSourceVoices = 256;
  static constexpr int kOneShotVoices = 32;
  static constexpr int kVoices = kSourceVoices + kOneShotVoices;

  // The last mixer made; cleared when it is destroyed.
  static AudioMixer* Instance;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Output frames per second. Set by a device when it opens, while no callback is running.
  void SetSampleRate(int rate);
  int SampleRate() const { return sampleRate_; }
  // Set by a device when it opens, while no callback is running: whether it plays in real time
  // (its callbacks are stamped and positions interpolated between them; false for the pulled
  // headless device, whose positions are exact at every frame), and its output latency in frames.
  void SetOutputClock(bool realTime, int latencyFrames);
  bool RealTime() const { return realTime_; }
  int LatencyFrames() const { return latencyFrames_; }

  // Main thread, once per frame (frame loop): frees clips the audio thread has let go of and
  // gives finished one-shot voices back.
  void Update();
  // Called by a device after its callback has stopped for good (close): the voices take in their
  // latest state on this thread, so that none is left pointing at a clip that goes now, and every
  // retired clip goes at once. A device opened later plays on from there.
  void DeviceStopped();

  // Audio thread (or main thread for the headless device): fills `out` with `frames` frames of
  // interleaved stereo, overwriting what was there. Output is clamped to -1..1.
  void Mix(float* out, int frames);

  // Plays a clip once on a voice of its own, from its start, at this volume and pitch; used for
  // overlapping hit sounds. When every one-shot voice is busy the oldest one is cut.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, float pitch);

  // Voices sounding as of the last Mix (for benchmarks and diagnostics).
  int ActiveVoices() const { return activeVoices_.load(std::memory_order_relaxed); }
  // Clip references waiting for the audio thread to let go of them.
  size_t RetiredClips() const { return retired_.size(); }

 private:
  friend class AudioSource;

  // The audio thread's report for one voice; the main thread reads it.
  struct Report {
    // `frame`, `stampSeconds` and `stampFrames` are written together under `seq` (odd while
    // writing), so that a reader sees them from one callback (ReadStamped).
    std::atomic<std::uint32_t> seq{0};
    std::atomic<std::int64_t> frame{0};
    std::atomic<double> stampSeconds{0};  // when the callback that reported `frame` began
    std::atomic<int> stampFrames{0};      // output frames that callback mixed
    std::atomic<std::uint32_t> seekGeneration{0};
    std::atomic<std::uint32_t> endedPlayGeneration{0};
    std::atomic<std::uint64_t> version{0};
  };
  struct Voice {
    TripleBuffer<VoiceRequest> request;  // main → audio
    Report report;                       // audio → main
    VoiceRenderer renderer;              // audio thread only
  };
  struct Retired {
    std::shared_ptr<const AudioClip> clip;
    int voice = 0;
    std::uint64_t version = 0;  // the first version of `voice` that no longer uses `clip`
  };
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;  // main thread's reference while the voice may play it
    VoiceRequest request;
    std::uint64_t startOrder = 0;
  };

  // For AudioSource (main thread).
  int AcquireVoice(AudioSource* owner);
  void ReleaseVoice(int voice, std::shared_ptr<const AudioClip> lastClip);
  // Stamps the request with the voice's next version and hands it to the audio thread.
  void Publish(int voice, VoiceRequest& request);
  // Keeps `clip` alive until the audio thread has applied `version` of `voice`.
  void Retire(std::shared_ptr<const AudioClip> clip, int voice, std::uint64_t version);
  std::uint32_t NextGeneration() { return ++generation_; }
  const Report& ReportOf(int voice) const { return voices_[static_cast<size_t>(voice)].report; }
  // The reading side of a voice (the audio thread, or the main thread once no callback runs):
  // applies a newer request, if any, and reports its version; true when there was one.
  bool TakeRequest(Voice& voice);
  // One callback's report of a voice: the clip frame it left the voice at, when it began and how
  // many output frames it mixed; `seq` tells reports apart. Main thread (for AudioSource).
  struct Stamped {
    std::uint32_t seq = 0;
    std::int64_t frame = 0;
    double stampSeconds = 0;
    int stampFrames = 0;
  };
  Stamped ReadStamped(int voice) const;

  std::unique_ptr<Voice[]> voices_ = std::make_unique<Voice[]>(kVoices);
  // Main-thread bookkeeping.
  std::array<AudioSource*, kSourceVoices> owners_ = {};
  std::array<std::uint64_t, kVoices> versions_ = {};
  std::array<OneShot, kOneShotVoices> oneShots_ = {};
  std::vector<Retired> retired_;
  std::uint32_t generation_ = 0;
  std::uint64_t oneShotOrder_ = 0;
  int sampleRate_ = 48000;
  bool realTime_ = false;
  int latencyFrames_ = 0;
  std::atomic<int> activeVoices_{0};
};

}  // namespace engine
