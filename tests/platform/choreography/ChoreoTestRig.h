#pragma once
// A headless audio setup with a choreography library and its music player, stepped frame by frame
// as the frame loop would: the device advances, the mixer tidies up, the player delivers.
#include <memory>
#include <string>
#include <vector>

#include "platform/choreography/Choreographer.h"
#include "platform/choreography/MusicPlayer.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"

namespace choreotest {

// A choreography over a silent clip. Each event's payload is its index in `starts`, so a
// delivery log says exactly which events came and in what order.
inline std::shared_ptr<choreo::Choreography> Song(const std::string& name, int sampleRate, int clipRate,
                                                  double seconds, const std::vector<int>& starts) {
  std::vector<choreo::ChoreoEvent> events;
  for (size_t i = 0; i < starts.size(); ++i) {
    choreo::ChoreoEvent e;
    e.StartSample = starts[i];
    e.EndSample = starts[i] + (i % 3 == 1 ? 5000 : 0);
    e.payload = static_cast<int>(i);
    events.push_back(e);
  }
  std::vector<choreo::ChoreographyTrack> tracks;
  tracks.emplace_back("Notes", std::move(events));
  auto song = std::make_shared<choreo::Choreography>(name, "Assets/_Resources/MusicClip/" + name + ".mp3", sampleRate,
                                                     std::move(tracks));
  song->SetAudioClip(engine::AudioClip::FromPcm(name, 1, clipRate,
                                                std::vector<float>(static_cast<size_t>(seconds * clipRate), 0.0f)));
  return song;
}

struct Rig {
  Rig() { device.Open(mixer); }

  void Frame(double dt) {
    device.Advance(dt);
    mixer.Update();
    player.Update();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame(1.0 / 60);
  }
  // Records every delivered event's payload, with the processed and song samples at the time.
  void Listen(const std::string& eventId) {
    library.RegisterForEvents(eventId, this, [this](const choreo::ChoreoEvent& e) {
      delivered.push_back(e.GetIntValue());
      starts.push_back(e.StartSample);
      songSampleAtDelivery.push_back(player.GetCurrentSampleTime());
    });
  }

  engine::AudioMixer mixer;
  engine::HeadlessAudioDevice device{48000};
  engine::AudioSource source;
  choreo::Choreographer library;
  choreo::MusicPlayer player{library, source};
  std::vector<int> delivered;
  std::vector<int> starts;
  std::vector<int> songSampleAtDelivery;
};

// Indices of the events whose start lies in [from, to).
inline std::vector<int> Between(const std::vector<int>& starts, int from, int to) {
  std::vector<int> out;
  for (size_t i = 0; i < starts.size(); ++i)
    if (starts[i] >= from && starts[i] < to) out.push_back(static_cast<int>(i));
  return out;
}

inline std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace choreotest
