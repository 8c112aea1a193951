#pragma once
// A sound, immutable once made and shared by every source that plays it
// (std::shared_ptr<const AudioClip>). A short sound is decoded whole into interleaved float PCM
// (data()). A long one (kStreamFromSeconds and more: the songs) keeps only its encoded bytes and
// is decoded where it is played (ClipSampler, StreamedAudio), so a song costs the size of its
// file, not of its samples, and making the clip decodes no more than its ends. Decoding reads MP3, Ogg Vorbis, WAV and FLAC
// through libsndfile, whose MP3 reader is gapless: frame 0 of the clip is the first sample the
// encoder was given, so choreography sample times line up with what is heard.
//
// Decoding is thread-safe and may run on a worker (the asset catalogue decodes off the main
// thread); it never throws and never crashes on bad input. A file that cannot be opened, is not
// audio, or yields no audio at all fails with a message. A truncated file that still decodes in
// part succeeds with the frames that are there and a warning (logged and returned): a song whose
// tail is cut plays and can be finished up to its last intact frame instead of refusing the level.
// A streamed clip that turns out damaged further in, while it plays, logs that once and plays
// silence from there.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class StreamedAudio;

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
  // Files at least this long are streamed rather than decoded whole.
  static constexpr int kStreamFromSeconds = 20;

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

  // A clip over a stream already made (StreamedAudio::Make); null when it holds no frames.
  static std::shared_ptr<const AudioClip> FromStream(std::string name, int frequency,
                                                     std::shared_ptr<const StreamedAudio> streamed);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  // Frames per second of the clip's own data (not of the output device).
  int frequency() const { return frequency_; }
  // Length in frames (one frame = one value per channel).
  int samples() const { return samples_; }
  // Length in seconds.
  double length() const { return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0; }
  // samples() × channels() values, frame after frame; null for a streamed clip (read it through a
  // ClipSampler).
  const float* data() const { return streamed_ ? nullptr : pcm_.data(); }
  bool streamed() const { return streamed_ != nullptr; }

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

 private:
  friend class ClipSampler;

  AudioClip(std::string name, int channels, int frequency, std::vector<float> pcm);
  AudioClip(std::string name, int frequency, std::shared_ptr<const StreamedAudio> streamed);

  std::string name_;
  int channels_ = 0;
  int frequency_ = 0;
  int samples_ = 0;
  std::vector<float> pcm_;
  std::shared_ptr<const StreamedAudio> streamed_;
};

}  // namespace engine
