#pragma once
// Plays a choreography's song on an AudioSource and delivers its events to the library's
// listeners as playback passes them. Main thread only.
//
// Update() is called once per frame, after the audio device has advanced and before the game's
// behaviours update (so that what they read is this frame's). Each Update reads the heard song
// position for the frame's stamp (GetHeardSampleTime: on a sound card interpolated between its
// callbacks, less its output latency and the player's offset; headless, the consumed position
// exactly), delivers, in start order and exactly once, every event whose start lies in
// [processed, now), where `now` is the heard position less the event delay, and then sets
// processed = now (GetProcessedSampleTime).
// Events are delivered at their start; spans get no further calls.
//
// Jumps. Seeking (SeekToSample, Stop, LoadSong) restarts the span at the new position: events
// before it are not delivered, events from it on are delivered (again, after a seek backwards) as
// playback passes them. A source moved backwards behind the player's back (a loop, a seek on the
// AudioSource itself) is treated the same way; a forward move is treated as playback.
//
// Event delay. Events, and the processed sample, trail the audio by the event delay (seconds of
// real time, so delaySeconds × sampleRate × pitch song samples): set it to the output latency and
// what the game shows lines up with what is heard. After a jump the processed sample holds at the
// new position until the audio is that far past it. A frozen source (pitch 0) keeps the delay it
// had, so freezing does not release the held-back events at once. When the clip has played to its
// end, the held-back events are delivered at once: no later audio would release them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/choreography/Choreography.h"
#include "platform/engine/audio/AudioSource.h"

namespace choreo {

class Choreographer;

class MusicPlayer {
 public:
  // The source must outlive the player. The player registers with the library; the library's
  // first live player is its GetMusicPlayer().
  MusicPlayer(Choreographer& library, engine::AudioSource& source);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Puts the song's clip on the source, stopped, at startSampleTime, and plays it if asked. False
  // (with a log line, and no song loaded) for a null choreography or one without an audio clip.
  bool LoadSong(std::shared_ptr<const Choreography> song, int startSampleTime, bool playImmediately);
  // No song: the source stops and lets go of its clip.
  void ClearSong();
  const std::shared_ptr<const Choreography>& GetCurrentChoreography() const { return song_; }

  // Play starts or resumes from the current position (from 0 once the clip has played out) and
  // does nothing while already playing.
  void Play();
  void Pause();
  // Stops and rewinds to sample 0.
  void Stop();
  bool IsPlaying() const;
  void SeekToSample(int sampleTime);

  // The song position: samples the output device has consumed, in the choreography's samples.
  int GetCurrentSampleTime() const;
  // The choreography's sample rate; 0 without a song.
  int GetSampleRate() const;
  // The clip's length in the choreography's samples (where the song position stops when the clip
  // plays out); 0 without a song. Events that start at or after it are never passed by playback.
  int GetLengthSamples() const;
  // The clip has played to its end: the position is at the clip's end and nothing plays (a seek
  // there while stopped counts too). False while it plays, when it is paused or stopped anywhere
  // else, and without a song.
  bool HasPlayedOut() const;
  // The sample up to which events have been processed (see above).
  int GetProcessedSampleTime() const { return static_cast<int>(processed_); }
  // The heard position as of the last Update, in the choreography's samples (fractional).
  double GetHeardSampleTime() const { return heard_; }
  // Milliseconds the player hears the sound later than the device plays it (0 by default;
  // negative: earlier); finite values within ±1000 only, others are refused with a warning.
  void SetPlayerOffsetMs(float ms);
  float GetPlayerOffsetMs() const;
  // Seconds that processed events trail the consumed audio: the event delay, the output latency
  // and the player's offset. A lead-in that must end as the first sample is heard starts the
  // audio this much before its end.
  float GetTotalDelayInSeconds() const;

  // Seconds, >= 0 (negative values are refused with a warning).
  void SetEventDelayInSeconds(float seconds);
  float GetEventDelayInSeconds() const { return eventDelaySeconds_; }
  // Delivers now every event the audio has passed but the delay still holds back; the processed
  // sample catches up with the song position. Nothing is pending after a seek backwards.
  void FlushDelayedEvents();
  // Forgets the processed span without delivering anything: processed = the song position.
  void ResetTimings();

  void Update();

  engine::AudioSource& GetAudioSource() { return source_; }

 private:
  friend class Choreographer;

  void DetachFromLibrary() { library_ = nullptr; }
  std::int64_t ToSongSamples(std::int64_t clipFrames) const;
  std::int64_t ToClipFrames(std::int64_t songSamples) const;
  std::int64_t DelaySamples() const;
  // Sets the processed sample and the track cursors to `sample` (a jump).
  void Reposition(std::int64_t sample);
  void Deliver(std::int64_t to);

  Choreographer* library_ = nullptr;
  engine::AudioSource& source_;
  std::shared_ptr<const Choreography> song_;
  std::vector<size_t> cursors_;  // per track: the first event not yet delivered
  std::int64_t processed_ = 0;
  std::int64_t lastSeen_ = 0;    // song position at the last look, to see backward jumps
  double heard_ = 0;             // heard song position at the last Update
  float eventDelaySeconds_ = 0.0f;
  float delayPitch_ = 1.0f;      // last non-zero pitch, for the delay
  std::uint64_t epoch_ = 0;      // changes on every jump, so a delivery run knows it was moved
  bool delivering_ = false;
};

}  // namespace choreo
