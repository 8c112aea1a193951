/*
 * Turns the playback position of an audio source into song samples and sends a choreography's
 * events to the library as that position passes them. Loading and seeking place the source, the
 * processed mark and the per-track cursors at one position; Update then works out how far events
 * may go, and Deliver merges the tracks up to there. Listeners may move or unload the player from
 * inside a delivery, so every jump raises an epoch that the running delivery checks.
 */
#include "platform/choreography/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/choreography/Choreographer.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Time.h"

namespace choreo {

MusicPlayer::MusicPlayer(Choreographer& library, engine::AudioSource& source) : library_(&library), source_(source) {
  library.AddPlayer(this);
}

MusicPlayer::~MusicPlayer() {
  // DetachFromLibrary nulls library_, and a player detached that way must not call back into the
  // library here.
  if (library_) library_->RemovePlayer(this);
}

// Multiplies before dividing, in 64 bits, and drops the fraction: 96000 frames of a 48000 Hz clip
// are 88200 samples of a 44100 Hz song.
std::int64_t MusicPlayer::ToSongSamples(std::int64_t clipFrames) const {
  if (!song_) return 0;
  const int clipRate = song_->GetAudioClip()->frequency();
  const int songRate = song_->GetSampleRate();
  return clipRate == songRate ? clipFrames : clipFrames * songRate / clipRate;
}

std::int64_t MusicPlayer::ToClipFrames(std::int64_t songSamples) const {
  if (!song_) return 0;
  const int clipRate = song_->GetAudioClip()->frequency();
  const int songRate = song_->GetSampleRate();
  return clipRate == songRate ? songSamples : songSamples * clipRate / songRate;
}

std::int64_t MusicPlayer::DelaySamples() const {
  if (!song_ || eventDelaySeconds_ <= 0.0f) return 0;
  // Pitch scales the delay because a faster source passes more song samples per real second: 0.1 s
  // at 44100 Hz and pitch 1.5 is 6615 samples.
  return std::llround(static_cast<double>(eventDelaySeconds_) * song_->GetSampleRate() * delayPitch_);
}

bool MusicPlayer::LoadSong(std::shared_ptr<const Choreography> song, int startSampleTime, bool playImmediately) {
  if (!song) {
    engine::Log::Warning("MusicPlayer: asked to load no choreography");
    ClearSong();
    return false;
  }
  if (!song->GetAudioClip()) {
    engine::Log::Errorf("MusicPlayer: choreography \"{0}\" has no audio clip ({1} was not attached); it cannot play",
                        song->GetName(), song->GetAudioClipAddress());
    ClearSong();
    return false;
  }
  const auto& clip = song->GetAudioClip();
  if (clip->frequency() != song->GetSampleRate()) {
    engine::Log::Warningf("MusicPlayer: \"{0}\" counts events at {1} Hz but its clip runs at {2} Hz; converting",
                          song->GetName(), song->GetSampleRate(), clip->frequency());
  }
  song_ = std::move(song);
  // Song and cursors must be in place before SeekToSample, which converts through song_ and fills
  // one cursor per track.
  cursors_.assign(static_cast<size_t>(song_->GetNumTracks()), 0);
  source_.SetClip(clip);
  source_.Stop();
  SeekToSample(startSampleTime);
  if (playImmediately) Play();
  return true;
}

void MusicPlayer::ClearSong() {
  source_.Stop();
  source_.SetClip(nullptr);
  song_ = nullptr;
  cursors_.clear();
  processed_ = 0;
  lastSeen_ = 0;
  heard_ = 0;
  // Ends a delivery that is running when a listener unloads the song; its loop would otherwise
  // index the emptied cursors_.
  ++epoch_;
}

void MusicPlayer::Play() {
  if (!song_) {
    engine::Log::Warning("MusicPlayer: Play with no song loaded");
    return;
  }
  if (source_.isPlaying()) return;
  source_.Play();
}

void MusicPlayer::Pause() {
  if (song_) source_.Pause();
}

void MusicPlayer::Stop() {
  if (!song_) return;
  source_.Stop();
  Reposition(0);
  lastSeen_ = 0;
}

bool MusicPlayer::IsPlaying() const { return song_ && source_.isPlaying(); }

void MusicPlayer::SeekToSample(int sampleTime) {
  if (!song_) return;
  const std::int64_t length = ToSongSamples(song_->GetAudioClip()->samples());
  const std::int64_t target = std::clamp<std::int64_t>(sampleTime, 0, length);
  source_.SetTimeSamples(static_cast<int>(ToClipFrames(target)));
  Reposition(target);
  // Read back instead of copied from target, since conversion can lose a sample: song sample 1 at
  // 44100 Hz is frame 1 at 48000 Hz, which converts back to 0. A remembered 1 would then look like
  // a backward jump.
  lastSeen_ = GetCurrentSampleTime();
}

int MusicPlayer::GetCurrentSampleTime() const {
  return song_ ? static_cast<int>(ToSongSamples(source_.timeSamples())) : 0;
}

int MusicPlayer::GetSampleRate() const { return song_ ? song_->GetSampleRate() : 0; }

int MusicPlayer::GetLengthSamples() const {
  return song_ ? static_cast<int>(ToSongSamples(song_->GetAudioClip()->samples())) : 0;
}

bool MusicPlayer::HasPlayedOut() const {
  return song_ && !source_.isPlaying() && GetCurrentSampleTime() >= GetLengthSamples();
}

void MusicPlayer::SetEventDelayInSeconds(float seconds) {
  // The negated comparison also catches NaN, for which every ordering test is false.
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
    engine::Log::Warningf("MusicPlayer: event delay {0} s refused; it must be 0 or more", seconds);
    return;
  }
  eventDelaySeconds_ = seconds;
}

void MusicPlayer::Reposition(std::int64_t sample) {
  processed_ = sample;
  heard_ = static_cast<double>(sample);
  for (size_t t = 0; t < cursors_.size(); ++t) {
    const auto& events = song_->GetTracks()[t].GetAllEvents();
    // Finds the first event at or after the sample, relying on start order. With starts 100, 200,
    // 200, 300 and sample 200 the cursor is 1, so both events at 200 are still to come.
    auto it = std::lower_bound(events.begin(), events.end(), sample,
                               [](const ChoreoEvent& e, std::int64_t s) { return e.StartSample < s; });
    cursors_[t] = static_cast<size_t>(it - events.begin());
  }
  ++epoch_;
}

void MusicPlayer::Deliver(std::int64_t to) {
  if (!library_) {
    processed_ = to;
    return;
  }
  // Held for the run: a listener may unload the song or load another one.
  const std::shared_ptr<const Choreography> song = song_;
  const std::uint64_t epoch = epoch_;
  // Set before any listener runs: they read the new value, and a listener's own seek is not
  // overwritten afterwards.
  processed_ = to;
  // Makes Update and FlushDelayedEvents return at once if a listener calls them, so runs never
  // nest.
  delivering_ = true;
  const auto& tracks = song->GetTracks();
  for (;;) {
    size_t best = tracks.size();
    int bestStart = std::numeric_limits<int>::max();
    for (size_t t = 0; t < tracks.size(); ++t) {
      const auto& events = tracks[t].GetAllEvents();
      const size_t c = cursors_[t];
      // Strict comparisons leave an event at `to` for the next run and give equal starts to the
      // lower track index.
      if (c < events.size() && events[c].StartSample < to && events[c].StartSample < bestStart) {
        best = t;
        bestStart = events[c].StartSample;
      }
    }
    if (best == tracks.size()) break;
    // The cursor advances before the call, so a listener that repositions the player does not have
    // its new cursor bumped.
    const ChoreoEvent& event = tracks[best].GetAllEvents()[cursors_[best]++];
    library_->DeliverEvent(tracks[best].GetEventID(), event);
    if (epoch_ != epoch || !library_) break;  // a listener moved the player: its new position rules
  }
  delivering_ = false;
}

void MusicPlayer::SetPlayerOffsetMs(float ms) {
  if (!std::isfinite(ms) || std::fabs(ms) > 1000.0f) {
    engine::Log::Warningf("MusicPlayer: player offset {0} ms refused; it must lie within -1000 to 1000", ms);
    return;
  }
  source_.SetPlayerOffsetMs(ms);
}

float MusicPlayer::GetPlayerOffsetMs() const { return static_cast<float>(source_.PlayerOffsetMs()); }

float MusicPlayer::GetTotalDelayInSeconds() const {
  return eventDelaySeconds_ + static_cast<float>(source_.HeardDelaySeconds());
}

void MusicPlayer::Update() {
  if (!song_ || delivering_) return;
  const double frame = source_.HeardFrame(engine::Time::frameStamp());
  const int clipRate = song_->GetAudioClip()->frequency();
  heard_ = clipRate == song_->GetSampleRate() ? frame : frame * song_->GetSampleRate() / clipRate;
  const std::int64_t position = GetCurrentSampleTime();
  // Reposition also replaces heard_, so `now` cannot exceed processed_ in this call and delivery
  // resumes on a later Update.
  if (position < lastSeen_) Reposition(position);
  lastSeen_ = position;
  if (source_.pitch() > 0.0f) delayPitch_ = source_.pitch();
  // Once the clip has played out the audio clock stops, so nothing would ever release the last
  // delay's worth of events (the end mark of a song often lies there): they go at once.
  const bool playedOut = position >= ToSongSamples(song_->GetAudioClip()->samples());
  const std::int64_t now = playedOut ? position : static_cast<std::int64_t>(std::floor(heard_)) - DelaySamples();
  // After a jump to 10000 with a delay of 4410, `now` stays at or below 10000 until the heard
  // position reaches 14411; the mark holds meanwhile.
  if (now > processed_) Deliver(now);
}

void MusicPlayer::FlushDelayedEvents() {
  if (!song_ || delivering_) return;
  const std::int64_t position = GetCurrentSampleTime();
  if (position < lastSeen_) Reposition(position);
  lastSeen_ = position;
  // Goes by the consumed position, without delay or latency. Later Updates deliver nothing until
  // their delayed position passes this mark.
  if (position > processed_) Deliver(position);
}

void MusicPlayer::ResetTimings() {
  if (!song_) return;
  const std::int64_t position = GetCurrentSampleTime();
  // Events before the position are skipped, while one starting exactly on it is still delivered.
  // Called from a listener, this also ends the running delivery.
  Reposition(position);
  lastSeen_ = position;
}

}  // namespace choreo
