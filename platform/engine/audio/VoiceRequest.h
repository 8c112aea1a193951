#pragma once
// What the main thread wants of one mixer voice, published whole through a TripleBuffer. Events
// (a seek, a new start of play) are carried as generation numbers: the audio thread acts when a
// generation differs from the one it last applied, so skipping an intermediate snapshot loses
// nothing but states that were already overwritten.
#include <cstdint>

namespace engine {

class AudioClip;

enum class VoiceTransport : std::uint8_t { Stopped, Playing, Paused };

struct VoiceRequest {
  // Kept alive by the main thread until the audio thread reports a version that no longer uses it.
  const AudioClip* clip = nullptr;
  std::uint64_t version = 0;         // increases with every publication on this voice
  std::uint32_t playGeneration = 0;  // new on each start of play (not on resume)
  std::uint32_t seekGeneration = 0;  // new on each seek; seekFrame is then the position
  std::int64_t seekFrame = 0;        // clip frames
  float pitch = 1.0f;                // playback rate, >= 0
  float volume = 1.0f;               // 0..1
  bool loop = false;
  VoiceTransport transport = VoiceTransport::Stopped;
};

}  // namespace engine
