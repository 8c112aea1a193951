#pragma once
// A song's choreography: its name, the address of its audio clip, the sample rate its event
// times count in, and its tracks. Made by ChoreographyLoader; the asset catalogue attaches the
// decoded clip (SetAudioClip) before handing it on, after which it is shared read-only
// (std::shared_ptr<const Choreography>) by the registry, the music player and the game.
#include <memory>
#include <string>
#include <vector>

#include "platform/choreography/ChoreographyTrack.h"
#include "platform/engine/audio/AudioClip.h"

namespace choreo {

class Choreography {
 public:
  Choreography(std::string name, std::string audioClipAddress, int sampleRate, std::vector<ChoreographyTrack> tracks);

  const std::string& GetName() const { return name_; }
  // "Assets/_Resources/MusicClip/<name>.mp3"
  const std::string& GetAudioClipAddress() const { return audioClipAddress_; }
  // Samples per second of every event time (frames of the clip at this rate).
  int GetSampleRate() const { return sampleRate_; }

  int GetNumTracks() const { return static_cast<int>(tracks_.size()); }
  // Null when out of range.
  const ChoreographyTrack* GetTrackAtIndex(int index) const;
  // The first track with this event ID, null when none.
  const ChoreographyTrack* GetTrackByID(const std::string& eventId) const;
  const std::vector<ChoreographyTrack>& GetTracks() const { return tracks_; }

  // Null until attached.
  const std::shared_ptr<const engine::AudioClip>& GetAudioClip() const { return clip_; }
  void SetAudioClip(std::shared_ptr<const engine::AudioClip> clip) { clip_ = std::move(clip); }

 private:
  std::string name_;
  std::string audioClipAddress_;
  int sampleRate_ = 44100;
  std::vector<ChoreographyTrack> tracks_;
  std::shared_ptr<const engine::AudioClip> clip_;
};

}  // namespace choreo
