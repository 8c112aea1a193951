/*
 * Holds the state wanted of one mixer voice in request_ and publishes the whole of it after a
 * change; the position and the end of a play come back through the voice's report. The two
 * directions are matched by generation numbers: a seek counts as taken, or a play as ended, once
 * the report carries the number last asked for. Changes made without a voice stay in request_, and
 * Attach hands them over when it finds one.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/ClipSampler.h"

namespace engine {

AudioSource::AudioSource() { Attach(); }

AudioSource::~AudioSource() {
  if (mixer_) mixer_->ReleaseVoice(voice_, std::move(clip_));
}

// The mixer's counter is shared by its sources, so that a voice passed from one to another does
// not meet the last owner's number again.
std::uint32_t AudioSource::NewGeneration() { return mixer_ ? mixer_->NextGeneration() : ++localGeneration_; }

bool AudioSource::Attach() {
  if (mixer_) return true;
  AudioMixer* mixer = AudioMixer::Instance;
  if (!mixer) return false;
  const int voice = mixer->AcquireVoice(this);
  if (voice < 0) return false;
  // Set before NewGeneration runs below, so that the numbers come from the mixer's counter and not
  // from localGeneration_.
  mixer_ = mixer;
  voice_ = voice;
  // The voice may have served another source: fresh generations make it take our seek and start.
  request_.seekGeneration = NewGeneration();
  if (request_.transport != VoiceTransport::Stopped) request_.playGeneration = NewGeneration();
  Publish();
  return true;
}

void AudioSource::DetachFromMixer() {
  // Read while mixer_ is still set, since timeSamples takes the position from the voice's report;
  // afterwards seekFrame alone holds it, and a later Attach seeks there.
  request_.seekFrame = timeSamples();
  mixer_ = nullptr;
  voice_ = -1;
}

void AudioSource::Publish() {
  request_.clip = clip_.get();
  if (mixer_) mixer_->Publish(voice_, request_);
}

// A played-out source keeps transport Playing in its request; only the report tells the end.
// Comparing generations keeps the end of an earlier play from being taken for the end of this one.
bool AudioSource::Ended() const {
  if (!mixer_ || request_.transport != VoiceTransport::Playing) return false;
  return mixer_->ReportOf(voice_).endedPlayGeneration.load(std::memory_order_acquire) == request_.playGeneration;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  Attach();
  // The sampler may be read only while its clip lives, so it lets go before the reference moves
  // on.
  spectrumSampler_.Detach();
  std::shared_ptr<const AudioClip> previous = std::move(clip_);
  clip_ = std::move(clip);
  request_.transport = VoiceTransport::Stopped;
  request_.seekGeneration = NewGeneration();
  request_.seekFrame = 0;
  Publish();
  // Must follow Publish, which stamps request_.version: that is the first version without the
  // previous clip, and the mixer keeps the clip until it has been applied.
  if (mixer_) mixer_->Retire(std::move(previous), voice_, request_.version);
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning("AudioSource.Play: the source has no clip");
    return;
  }
  // A failed Attach does not end the call: the request still turns to Playing, and the play begins
  // once a later call finds a voice.
  if (!Attach() && !warnedSilent_) {
    warnedSilent_ = true;
    Log::Warningf("AudioSource: no audio mixer; \"{0}\" stays silent and its position does not move", clip_->name());
  }
  switch (request_.transport) {
    case VoiceTransport::Paused:
      request_.transport = VoiceTransport::Playing;
      break;
    // Also the case of a source that has played out, since its request still says Playing.
    case VoiceTransport::Playing:
      request_.seekGeneration = NewGeneration();
      request_.seekFrame = 0;
      request_.playGeneration = NewGeneration();
      break;
    case VoiceTransport::Stopped:
      // With a clip of 48000 frames, a stopped source put at 48000 starts from 0, and one put at
      // 47999 plays its last frame.
      if (timeSamples() >= clip_->samples()) {
        request_.seekGeneration = NewGeneration();
        request_.seekFrame = 0;
      }
      request_.transport = VoiceTransport::Playing;
      request_.playGeneration = NewGeneration();
      break;
  }
  Publish();
}

void AudioSource::Pause() {
  if (request_.transport != VoiceTransport::Playing) return;
  if (Ended()) return;  // played out: it is stopped already
  request_.transport = VoiceTransport::Paused;
  Publish();
}

void AudioSource::UnPause() {
  if (request_.transport != VoiceTransport::Paused) return;
  request_.transport = VoiceTransport::Playing;
  Publish();
}

void AudioSource::Stop() {
  Attach();
  request_.transport = VoiceTransport::Stopped;
  request_.seekGeneration = NewGeneration();
  request_.seekFrame = 0;
  Publish();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) return;
  Attach();
  if (!mixer_) {
    Log::Warningf("AudioSource.PlayOneShot: no audio mixer; \"{0}\" is not played", clip->name());
    return;
  }
  mixer_->PlayOneShot(std::move(clip), request_.volume * std::max(volumeScale, 0.0f), request_.pitch);
}

bool AudioSource::isPlaying() const { return request_.transport == VoiceTransport::Playing && clip_ && !Ended(); }

int AudioSource::timeSamples() const {
  if (!mixer_) return static_cast<int>(request_.seekFrame);
  const auto& report = mixer_->ReportOf(voice_);
  // Until the audio thread has taken our last seek, the position is where that seek put it.
  if (report.seekGeneration.load(std::memory_order_acquire) != request_.seekGeneration) {
    return static_cast<int>(request_.seekFrame);
  }
  return static_cast<int>(report.frame.load(std::memory_order_relaxed));
}

void AudioSource::SeekTo(std::int64_t frame) {
  Attach();
  const std::int64_t limit = clip_ ? clip_->samples() : 0;
  request_.seekGeneration = NewGeneration();
  request_.seekFrame = std::clamp<std::int64_t>(frame, 0, limit);
  Publish();
}

void AudioSource::SetTimeSamples(int frame) { SeekTo(frame); }

double AudioSource::HeardDelaySeconds() const {
  const double latency = mixer_ && mixer_->SampleRate() > 0
                             ? static_cast<double>(mixer_->LatencyFrames()) / mixer_->SampleRate()
                             : 0.0;
  return latency + clock_.PlayerOffsetMs() / 1000.0;
}

double AudioSource::HeardFrame(double nowSeconds) {
  // Clip frames per second of real time: pitch 1.5 on a 44100 Hz clip gives 66150.
  const double speed = clip_ ? static_cast<double>(request_.pitch) * clip_->frequency() : 0.0;
  const bool realTime = mixer_ && mixer_->RealTime() && mixer_->SampleRate() > 0;
  clock_.SetLatencySeconds(realTime ? static_cast<double>(mixer_->LatencyFrames()) / mixer_->SampleRate() : 0.0);
  const bool seekPending =
      mixer_ && mixer_->ReportOf(voice_).seekGeneration.load(std::memory_order_acquire) != request_.seekGeneration;
  if (!realTime || seekPending || speed <= 0 || !isPlaying()) {
    // Nothing to interpolate: the exact position, and the next report starts a new line.
    clock_.Reset(timeSamples(), speed);
    clockHasSeq_ = false;
    if (realTime) {
      // Counts the standing report as seen: it may come from before the seek or pause, and
      // observing it on the next call would bring an old position into the clock.
      clockSeq_ = mixer_->ReadStamped(voice_).seq;
      clockHasSeq_ = true;
    }
    return clock_.Position(nowSeconds);
  }
  const AudioMixer::Stamped report = mixer_->ReadStamped(voice_);
  if (!clockHasSeq_ || report.seq != clockSeq_) {
    clockSeq_ = report.seq;
    clockHasSeq_ = true;
    const double deviceRate = mixer_->SampleRate();
    // The callback's buffer ends being consumed one buffer after it began; a reading may run a
    // quarter buffer past the report before the next one is late.
    const double slack = 0.25 * mixer_->LatencyFrames() * speed / deviceRate;
    // With a latency of 960 frames, a 48000 Hz device and a speed of 44100, slack is 220.5 clip
    // frames; a callback of 480 frames is entered 0.01 s after its stamp.
    clock_.Observe(static_cast<double>(report.frame), report.stampSeconds + report.stampFrames / deviceRate, speed,
                   slack);
  }
  return clock_.Position(nowSeconds);
}

float AudioSource::time() const {
  return clip_ ? static_cast<float>(static_cast<double>(timeSamples()) / clip_->frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (!clip_ || !std::isfinite(seconds)) return;
  SeekTo(static_cast<std::int64_t>(std::floor(static_cast<double>(seconds) * clip_->frequency())));
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isfinite(pitch)) {
    Log::Warning("AudioSource.pitch: ignored a value that is not a number");
    return;
  }
  pitch = std::clamp(pitch, 0.0f, kMaxPitch);
  // Compared after clamping, so that asking twice for 20 publishes 16 once.
  if (pitch == request_.pitch) return;
  Attach();
  request_.pitch = pitch;
  Publish();
}

void AudioSource::SetVolume(float volume) {
  if (!std::isfinite(volume)) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == request_.volume) return;
  Attach();
  request_.volume = volume;
  Publish();
}

void AudioSource::SetLoop(bool loop) {
  if (loop == request_.loop) return;
  Attach();
  request_.loop = loop;
  Publish();
}

void AudioSource::GetSpectrumData(float* samples, int bins, int channel, FFTWindow window) {
  if (!samples || bins < 1 || bins > SpectrumAnalyzer::kMaxBins) {
    Log::Warningf("AudioSource.GetSpectrumData: {0} bins asked; 1 to {1} are possible", bins,
                  SpectrumAnalyzer::kMaxBins);
    return;
  }
  // Cleared before the checks below, so that their early returns leave zeros and not old values.
  std::fill(samples, samples + bins, 0.0f);
  if (channel < 0 || channel > 1) {
    if (!warnedChannel_) Log::Warningf("AudioSource.GetSpectrumData: channel {0} does not exist (0 or 1)", channel);
    warnedChannel_ = true;
    return;
  }
  if (!isPlaying()) return;
  if (!spectrum_ || spectrum_->bins() != bins) spectrum_ = std::make_unique<SpectrumAnalyzer>(bins);

  // Rebuild what the output held: the frames before the consumed position, at the output rate.
  const AudioClip& clip = *clip_;
  spectrumSampler_.Attach(&clip);
  const int clipChannel = std::min(channel, clip.channels() - 1);
  const int outputRate = mixer_ ? mixer_->SampleRate() : clip.frequency();
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output steps by
  // 0.91875.
  const double step = static_cast<double>(request_.pitch) * clip.frequency() / outputRate;
  const double end = timeSamples();
  const int n = 2 * bins;
  float* input = spectrum_->input();
  for (int j = 0; j < n; ++j) {
    // The oldest frame comes first and the last lies one step before the position. With 1024 bins
    // and a step of 0.91875, reading starts 1881.6 clip frames back; before frame 0 it gets
    // silence, or the clip's end when looping.
    const double p = end - static_cast<double>(n - j) * step;
    input[j] = spectrumSampler_.Read(clipChannel, p, request_.loop) * request_.volume;
  }
  spectrum_->Run(window, samples);
}

}  // namespace engine
