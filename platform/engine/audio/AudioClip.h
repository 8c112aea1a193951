#pragma once
// A decoded sound: interleaved float PCM in memory, immutable once made, shared by every source
// that plays it (std::shared_ptr<const AudioClip>). Decoding reads MP3, Ogg Vorbis, WAV and FLAC
// through libsndfile, whose MP3 reader is gapless: frame 0 of the clip is the first sample the
// encoder was given, so choreography sample times line up with what is heard.
//
// Decoding is thread-safe and may run on a worker (the asset catalogue decodes off the main
// thread); it never throws and never crashes on bad input. A file that cannot be opened, is not
// audio, or yields no audio at all fails with a message. A truncated file that still decodes in
// part succeeds with the frames that are there and a warning (logged and returned): a song whose
// tail is cut plays and can be finished up to its last intact frame instead of refusing the level.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  struct DecodeResult {
    std::shared_ptr<const AudioClip> clip;  // null on failure
    std::string error;                      // why it failed; empty on success
    std::string warning;                    // set when a damaged file decoded only in part
    bool ok() const { return clip != nullptr; }
  };

  // Clips longer than this are refused: a corrupt header must not make us allocate gigabytes. So
  // are files over the limit for audio, and clips whose samples would take more memory than a
  // clip may (FileLimits::kAudioFile, kAudioPcmBytes), checked from the header before decoding
  // and again while decoding.
  static constexpr int kMaxSeconds = 20 * 60;
  static constexpr int kMaxChannels = 8;

  // The clip's name is the file name without folder and extension ("Song" for ".../Song.mp3").
  static DecodeResult DecodeFile(const std::string& path);
  // Bytes of a whole file held in memory (what the asset catalogue reads); copied as needed, so the
  // span need only live for the call.
  static DecodeResult DecodeMemory(std::span<const std::uint8_t> bytes, const std::string& name);
  // A clip from samples already in memory (generated sounds, tests). Null, with an error logged,
  // when the layout is impossible (channels outside 1..8, rate outside 1..384000, a sample count
  // that is not a whole number of frames).
  static std::shared_ptr<const AudioClip> FromPcm(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  // Frames per second of the clip's own data (not of the output device).
  int frequency() const { return frequency_; }
  // Length in frames (one frame = one value per channel).
  int samples() const { return samples_; }
  // Length in seconds.
  double length() const { return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0; }
  // samples() × channels() values, frame after frame.
  const float* data() const { return pcm_.data(); }

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> pcm);

  std::string name_;
  int channels_ = 0;
  int frequency_ = 0;
  int samples_ = 0;
  std::vector<float> pcm_;
};

}  // namespace engine
