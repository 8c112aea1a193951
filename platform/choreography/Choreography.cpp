/*
 * Stores a song's data and finds its tracks by position or by event ID.
 */
#include "platform/choreography/Choreography.h"

namespace choreo {

Choreography::Choreography(std::string name, std::string audioClipAddress, int sampleRate,
                           std::vector<ChoreographyTrack> tracks)
    : name_(std::move(name)),
      audioClipAddress_(std::move(audioClipAddress)),
      sampleRate_(sampleRate),
      tracks_(std::move(tracks)) {}

const ChoreographyTrack* Choreography::GetTrackAtIndex(int index) const {
  // Tested before the cast, since a negative index would become a huge size_t. The pointer
  // returned points into tracks_, so it must not outlive this object.
  if (index < 0 || index >= GetNumTracks()) return nullptr;
  return &tracks_[static_cast<size_t>(index)];
}

const ChoreographyTrack* Choreography::GetTrackByID(const std::string& eventId) const {
  for (const ChoreographyTrack& track : tracks_) {
    if (track.GetEventID() == eventId) return &track;
  }
  return nullptr;
}

}  // namespace choreo
