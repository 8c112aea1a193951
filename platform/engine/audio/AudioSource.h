#pragma once
// A playing position in a clip: what the game holds to play music, previews and hit sounds.
// Main thread only. A source takes a voice of AudioMixer::Instance (at creation, or at first use
// if the mixer comes later); without a mixer it keeps its settings but stays silent and its
// position does not move.
//
// Units: timeSamples counts frames of the clip (per channel, at the clip's own rate), time is
// seconds of the clip. While playing, the position is what the output device has consumed (see
// AudioMixer), so it moves in steps of one device buffer and never runs ahead of the sound.
//
// Transport: Play() resumes a paused source, starts a stopped one from its position (from frame 0
// if that is the end of the clip), and starts a playing or played-out one again from frame 0 (a
// hit sound retriggers). Pause() keeps the position, UnPause() resumes only a paused source,
// Stop() rewinds to frame 0. A non-looping source that reaches the end of its clip stops there
// (isPlaying false, timeSamples = clip length).
#include <cstdint>
#include <memory>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/ClipSampler.h"
#include "platform/engine/audio/MusicClock.h"
#include "platform/engine/audio/SpectrumAnalyzer.h"
#include "platform/engine/audio/VoiceRequest.h"

namespace engine {

class AudioMixer;

class AudioSource {
 public:
  static constexpr float kMaxPitch = 16.0f;

  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A different clip stops the source and puts it at frame 0; the same clip changes nothing.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Plays `clip` once, overlapping whatever this source plays, at this source's volume × scale and
  // its current pitch (later changes to the source do not affect it).
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale);

  bool isPlaying() const;
  int timeSamples() const;
  // The frame heard at `nowSeconds` (a frame stamp, Time::frameStamp), in clip frames: on a
  // real-time device, interpolated between its callbacks and less its output latency (see
  // MusicClock), never going back while the source plays on; on the headless device, exactly
  // timeSamples(). Less the player's offset in both. Call once per frame for the source whose
  // position the game follows.
  double HeardFrame(double nowSeconds);
  // Milliseconds the player hears later than the device plays (0 by default; negative: earlier).
  void SetPlayerOffsetMs(double ms) { clock_.SetPlayerOffsetMs(ms); }
  double PlayerOffsetMs() const { return clock_.PlayerOffsetMs(); }
  // Seconds HeardFrame trails what the device consumed: output latency plus the player's offset.
  double HeardDelaySeconds() const;
  // Seeks (while playing, stopped or paused); clamped to 0 .. clip length.
  void SetTimeSamples(int frame);
  float time() const;
  void SetTime(float seconds);
  // Playback rate: 1 is normal, 1.5 plays half again as fast and higher, 0 freezes the position.
  float pitch() const { return request_.pitch; }
  void SetPitch(float pitch);
  float volume() const { return request_.volume; }
  void SetVolume(float volume);
  bool loop() const { return request_.loop; }
  void SetLoop(bool loop);

  // Fills samples[0 .. bins-1] with the magnitude spectrum (see SpectrumAnalyzer for scale and bin
  // frequencies) of the last 2 × bins output frames of `channel` (0 left, 1 right; a mono clip
  // sounds the same on both), scaled by the volume. Zeros while not playing. bins in 1..8192.
  void GetSpectrumData(float* samples, int bins, int channel, FFTWindow window);

 private:
  friend class AudioMixer;

  bool Attach();
  void DetachFromMixer();
  void Publish();
  void SeekTo(std::int64_t frame);
  bool Ended() const;
  std::uint32_t NewGeneration();

  std::shared_ptr<const AudioClip> clip_;
  VoiceRequest request_;
  AudioMixer* mixer_ = nullptr;
  int voice_ = -1;
  std::uint32_t localGeneration_ = 0;  // generations while no mixer is attached
  bool warnedSilent_ = false;
  bool warnedChannel_ = false;
  std::unique_ptr<SpectrumAnalyzer> spectrum_;
  ClipSampler spectrumSampler_;  // reads clip_ for the spectrum
  MusicClock clock_;
  std::uint32_t clockSeq_ = 0;  // the mixer report the clock saw last
  bool clockHasSeq_ = false;
};

}  // namespace engine
