#pragma once
// The part of a long clip that is kept instead of its samples: the encoded file in memory, its
// true length, a few frames at each end (a loop wraps through them without seeking), and a small
// set of readers (ClipStream) that decode it where it is played. Immutable once made, apart from
// the readers, which are claimed one user at a time.
//
// Made on any thread (the catalogue's workers); shared by the clip and by every ClipSampler that
// reads it, so a sampler may let go after the clip is gone.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <sndfile.h>

namespace engine {

class ClipStream;

class StreamedAudio {
 public:
  static constexpr int kReaders = 4;
  static constexpr int kEdgeFrames = 4;

  struct MakeResult {
    std::shared_ptr<const StreamedAudio> audio;  // null on failure
    std::string error;
    std::string warning;  // set when the data ends before the length its header gives
  };

  // `bytes` hold an encoded file whose header gave `info`; `label` names it in messages. The
  // length is found without decoding the whole: the end is decoded when it is where the header
  // says; otherwise the last frame that decodes is searched for. At most `maxFrames` are kept.
  static MakeResult Make(std::vector<std::uint8_t> bytes, const SF_INFO& info, std::int64_t maxFrames,
                         const std::string& label);
  ~StreamedAudio();
  StreamedAudio(const StreamedAudio&) = delete;
  StreamedAudio& operator=(const StreamedAudio&) = delete;

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  int channels() const { return channels_; }
  std::int64_t frames() const { return frames_; }
  const std::string& label() const { return label_; }

  // A free reader, now the caller's until it releases it; null when all are taken. Lock-free.
  ClipStream* Claim() const;
  // The first and last kEdgeFrames frames (channels() values each); zeros where they do not
  // decode. Frame i of Head is clip frame i; frame i of Tail is frame frames() - kEdgeFrames + i.
  const float* Head(std::int64_t i) const { return head_.data() + static_cast<size_t>(i * channels_); }
  const float* Tail(std::int64_t i) const { return tail_.data() + static_cast<size_t>(i * channels_); }

  // A reader found damage at `frame`: logged once per clip (any thread).
  void ReportDamage(std::int64_t frame) const;

 private:
  StreamedAudio() = default;

  std::vector<std::uint8_t> bytes_;
  std::string label_;
  int channels_ = 1;
  int rate_ = 1;
  std::int64_t frames_ = 0;
  std::vector<float> head_;
  std::vector<float> tail_;
  std::array<std::unique_ptr<ClipStream>, kReaders> readers_;
  mutable std::atomic<bool> damageLogged_{false};
};

}  // namespace engine
