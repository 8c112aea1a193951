#include "platform/engine/audio/AudioMixer.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Time.h"

namespace engine {

AudioMixer* AudioMixer::Instance = nullptr;

AudioMixer::AudioMixer() {
  retired_.reserve(64);
  Instance = this;
}

AudioMixer::~AudioMixer() {
  // Sources outlive the mixer in some tear-down orders; they go on as silent, unattached sources.
  for (AudioSource* owner : owners_) {
    if (owner) owner->DetachFromMixer();
  }
  if (Instance == this) Instance = nullptr;
}

void AudioMixer::SetSampleRate(int rate) {
  if (rate <= 0) {
    Log::Errorf("AudioMixer: refused sample rate {0}", rate);
    return;
  }
  sampleRate_ = rate;
  for (int i = 0; i < kVoices; ++i) voices_[i].renderer.SetDeviceRate(rate);
}

void AudioMixer::SetOutputClock(bool realTime, int latencyFrames) {
  realTime_ = realTime;
  latencyFrames_ = std::max(0, latencyFrames);
}

AudioMixer::Stamped AudioMixer::ReadStamped(int voice) const {
  const Report& report = voices_[static_cast<size_t>(voice)].report;
  Stamped out;
  // The writer holds `seq` odd only for three stores, so a retry is short and rare. The fields
  // are read with acquire: a field from a newer callback then shows that callback's odd `seq`
  // to the check below (no fences, which the race checker cannot follow).
  for (;;) {
    const std::uint32_t before = report.seq.load(std::memory_order_acquire);
    if (before & 1u) continue;
    out.frame = report.frame.load(std::memory_order_acquire);
    out.stampSeconds = report.stampSeconds.load(std::memory_order_acquire);
    out.stampFrames = report.stampFrames.load(std::memory_order_acquire);
    if (report.seq.load(std::memory_order_relaxed) == before) {
      out.seq = before;
      return out;
    }
  }
}

int AudioMixer::AcquireVoice(AudioSource* owner) {
  for (int i = 0; i < kSourceVoices; ++i) {
    if (!owners_[static_cast<size_t>(i)]) {
      owners_[static_cast<size_t>(i)] = owner;
      return i;
    }
  }
  Log::Warningf("AudioMixer: all {0} source voices are taken; a new audio source stays silent", kSourceVoices);
  return -1;
}

void AudioMixer::ReleaseVoice(int voice, std::shared_ptr<const AudioClip> lastClip) {
  if (voice < 0 || voice >= kSourceVoices) return;
  VoiceRequest silence;
  silence.seekGeneration = NextGeneration();
  Publish(voice, silence);
  Retire(std::move(lastClip), voice, silence.version);
  owners_[static_cast<size_t>(voice)] = nullptr;
}

void AudioMixer::Publish(int voice, VoiceRequest& request) {
  request.version = ++versions_[static_cast<size_t>(voice)];
  voices_[voice].request.Write(request);
}

void AudioMixer::Retire(std::shared_ptr<const AudioClip> clip, int voice, std::uint64_t version) {
  if (!clip) return;
  retired_.push_back(Retired{std::move(clip), voice, version});
}

void AudioMixer::Update() {
  // One-shot voices that have played out let go of their clip, so a sound is not held for ever
  // by a voice that happened to play it last.
  for (int i = 0; i < kOneShotVoices; ++i) {
    OneShot& shot = oneShots_[static_cast<size_t>(i)];
    const int voice = kSourceVoices + i;
    if (!shot.clip) continue;
    const Report& report = voices_[voice].report;
    if (report.version.load(std::memory_order_acquire) < shot.request.version) continue;
    if (report.endedPlayGeneration.load(std::memory_order_relaxed) != shot.request.playGeneration) continue;
    shot.request.clip = nullptr;
    shot.request.transport = VoiceTransport::Stopped;
    Publish(voice, shot.request);
    Retire(std::move(shot.clip), voice, shot.request.version);
    shot.clip = nullptr;
  }
  std::erase_if(retired_, [this](const Retired& r) {
    return voices_[r.voice].report.version.load(std::memory_order_acquire) >= r.version;
  });
}

bool AudioMixer::TakeRequest(Voice& voice) {
  VoiceRequest request;
  if (!voice.request.Read(request)) return false;
  voice.renderer.Apply(request);
  // From here on this voice no longer uses the clips of older versions.
  voice.report.version.store(request.version, std::memory_order_release);
  return true;
}

void AudioMixer::DeviceStopped() {
  // No callback reads the voices now, so this thread takes their latest requests in its place:
  // each renderer lets go of every clip but the one its owner still holds (a stream it ends is
  // freed here, not on the next device's audio thread), and the retired clips can all go.
  for (int i = 0; i < kVoices; ++i) TakeRequest(voices_[i]);
  retired_.clear();
}

void AudioMixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
  if (!clip) return;
  int chosen = -1;
  for (int i = 0; i < kOneShotVoices && chosen < 0; ++i) {
    if (!oneShots_[static_cast<size_t>(i)].clip) chosen = i;
  }
  if (chosen < 0) {
    // Every voice is still sounding: cut the one that started first.
    chosen = 0;
    for (int i = 1; i < kOneShotVoices; ++i) {
      if (oneShots_[static_cast<size_t>(i)].startOrder < oneShots_[static_cast<size_t>(chosen)].startOrder) chosen = i;
    }
  }
  OneShot& shot = oneShots_[static_cast<size_t>(chosen)];
  const int voice = kSourceVoices + chosen;
  std::shared_ptr<const AudioClip> previous = std::move(shot.clip);
  shot.clip = std::move(clip);
  shot.startOrder = ++oneShotOrder_;
  shot.request.clip = shot.clip.get();
  shot.request.seekGeneration = NextGeneration();
  shot.request.seekFrame = 0;
  shot.request.playGeneration = NextGeneration();
  shot.request.transport = VoiceTransport::Playing;
  shot.request.volume = std::clamp(volume, 0.0f, 1.0f);
  shot.request.pitch = std::max(pitch, 0.0f);
  shot.request.loop = false;
  Publish(voice, shot.request);
  if (previous && previous != shot.clip) Retire(std::move(previous), voice, shot.request.version);
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  const double stamp = realTime_ ? Time::MonotonicNow() : 0.0;
  int active = 0;
  for (int i = 0; i < kVoices; ++i) {
    Voice& voice = voices_[i];
    const bool changed = TakeRequest(voice);
    const bool audible = voice.renderer.Audible();
    if (audible) {
      ++active;
      voice.renderer.Render(out, frames);
    }
    if (!changed && !audible) continue;
    voice.report.seq.fetch_add(1, std::memory_order_relaxed);
    voice.report.frame.store(voice.renderer.Frame(), std::memory_order_release);
    voice.report.stampSeconds.store(stamp, std::memory_order_release);
    voice.report.stampFrames.store(frames, std::memory_order_release);
    voice.report.seq.fetch_add(1, std::memory_order_release);
    voice.report.endedPlayGeneration.store(voice.renderer.EndedPlayGeneration(), std::memory_order_relaxed);
    voice.report.seekGeneration.store(voice.renderer.AppliedSeekGeneration(), std::memory_order_release);
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  activeVoices_.store(active, std::memory_order_relaxed);
}

}  // namespace engine
