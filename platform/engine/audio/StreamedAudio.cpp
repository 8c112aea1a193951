/*
 * Builds a streamed clip from an encoded file and lends out its readers. Make opens a probe
 * decoder on the bytes, settles how many frames really decode, stores both edges and then opens
 * the readers; a failure on the way returns a result with an error and no audio. After that,
 * playing code claims a reader, and damage found later is logged through a flag shared by all
 * threads.
 */
#include "platform/engine/audio/StreamedAudio.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/audio/ClipStream.h"
#include "platform/engine/audio/MemorySoundFile.h"

namespace engine {

namespace {

constexpr sf_count_t kProbeChunk = 4096;

// Reads on from where `file` is until the data ends or `limit` frames are read; the count read.
std::int64_t ReadOn(SNDFILE* file, int channels, std::int64_t limit, std::vector<float>& scratch) {
  std::int64_t total = 0;
  scratch.resize(static_cast<size_t>(kProbeChunk * channels));
  while (total < limit) {
    // The last request is cut to what is left: for a limit of 5000 the reads ask for 4096 and then
    // 904 frames.
    const sf_count_t got = sf_readf_float(file, scratch.data(), std::min<std::int64_t>(kProbeChunk, limit - total));
    if (got <= 0) break;
    total += got;
  }
  return total;
}

// True when a frame decodes at `at`.
bool DecodesAt(SNDFILE* file, int channels, std::int64_t at, std::vector<float>& scratch) {
  // A seek that succeeds does not prove there is data, so one frame is decoded as well.
  return sf_seek(file, at, SEEK_SET) == at && ReadOn(file, channels, 1, scratch) == 1;
}

// Frames from `from` (exactly as an unbroken decode gives them) into `out`, zeros where they do not
// decode.
void DecodeEdge(SNDFILE* file, int channels, std::int64_t from, std::vector<float>& out, std::vector<float>& scratch) {
  out.assign(static_cast<size_t>(StreamedAudio::kEdgeFrames * channels), 0.0f);
  if (from < 0) return;
  // The frames before the wanted ones are decoded and thrown away, so the decoder has run up to
  // them; for the head, start and from are both 0 and nothing is skipped.
  const std::int64_t start = std::max<std::int64_t>(0, from - ClipStream::kSeekPrerollFrames);
  if (sf_seek(file, start, SEEK_SET) != start) return;
  if (ReadOn(file, channels, from - start, scratch) != from - start) return;
  sf_readf_float(file, out.data(), StreamedAudio::kEdgeFrames);
}

}  // namespace

StreamedAudio::MakeResult StreamedAudio::Make(std::vector<std::uint8_t> bytes, const SF_INFO& header,
                                              std::int64_t maxFrames, const std::string& label) {
  MakeResult result;
  std::shared_ptr<StreamedAudio> audio(new StreamedAudio());
  audio->bytes_ = std::move(bytes);
  audio->label_ = label;
  audio->channels_ = header.channels;
  audio->rate_ = header.samplerate;

  // The probe keeps a view of the bytes, so it is made on the member that now owns them.
  MemorySoundFile probe(audio->bytes_);
  SF_INFO info{};
  if (!probe.Open(info) || info.channels != header.channels) {
    result.error = Format("Audio clip \"{0}\" is not readable audio ({1})", label, sf_strerror(nullptr));
    return result;
  }
  SNDFILE* file = probe.file();
  const int channels = info.channels;
  std::vector<float> scratch;
  const std::int64_t declared = std::min<std::int64_t>(info.frames, maxFrames);

  // Where the header says the data ends, the last stretch is decoded to be sure of it.
  const std::int64_t tailFrom = std::max<std::int64_t>(0, declared - 2 * ClipStream::kSeekPrerollFrames);
  std::int64_t length = 0;
  // If this seek fails, length stays 0 and any declared length above 0 goes to the search below.
  if (sf_seek(file, tailFrom, SEEK_SET) == tailFrom) length = tailFrom + ReadOn(file, channels, maxFrames - tailFrom, scratch);
  if (length < declared) {
    // The data ends early (a cut file): find the last stretch that still decodes, then its end.
    if (!DecodesAt(file, channels, 0, scratch)) {
      result.error = Format("Audio clip \"{0}\" contains no audio frames (empty or truncated)", label);
      return result;
    }
    std::int64_t good = 0;
    std::int64_t bad = declared;
    // Frame `good` has decoded, and `bad` is the declared end or a frame that failed. With 1000000
    // declared, the first try is 500000; if it decodes, the next is 750000. This relies on the
    // readable part being one stretch from the start.
    while (bad - good > ClipStream::kSeekPrerollFrames) {
      const std::int64_t mid = good + (bad - good) / 2;
      (DecodesAt(file, channels, mid, scratch) ? good : bad) = mid;
    }
    if (sf_seek(file, good, SEEK_SET) == good) length = good + ReadOn(file, channels, maxFrames - good, scratch);
    // Frame `good` decoded once, so the clip has at least good + 1 frames even if the seek above
    // failed.
    length = std::max<std::int64_t>(length, good + 1);
    result.warning = Format("Audio clip \"{0}\" is truncated: decoded {1} of {2} frames ({3} s); playing what is there",
                            label, length, declared, static_cast<double>(length) / info.samplerate);
    Log::Warning(result.warning);
  }
  if (length <= 0) {
    result.error = Format("Audio clip \"{0}\" contains no audio frames (empty or truncated)", label);
    return result;
  }
  audio->frames_ = length;
  DecodeEdge(file, channels, 0, audio->head_, scratch);
  DecodeEdge(file, channels, length - kEdgeFrames, audio->tail_, scratch);

  for (std::unique_ptr<ClipStream>& reader : audio->readers_) {
    reader = ClipStream::Open(*audio);
    // One reader that fails to open fails the clip, which is why Claim can use each entry without
    // a null check.
    if (!reader) {
      result.error = Format("Audio clip \"{0}\" could not be opened for playing", label);
      return result;
    }
  }
  result.audio = std::move(audio);
  return result;
}

// Defined here because destroying the readers needs the full ClipStream type, which the header
// only declares.
StreamedAudio::~StreamedAudio() = default;

ClipStream* StreamedAudio::Claim() const {
  for (const std::unique_ptr<ClipStream>& reader : readers_) {
    if (reader->TryClaim()) return reader.get();
  }
  return nullptr;
}

void StreamedAudio::ReportDamage(std::int64_t frame) const {
  // The exchange hands false to the first caller alone, so one thread logs. Relaxed order is
  // enough, as the flag guards no other data.
  if (damageLogged_.exchange(true, std::memory_order_relaxed)) return;
  Log::Warningf("Audio clip \"{0}\" is damaged from {1} s on; it plays silence from there", label_,
                static_cast<double>(frame) / rate_);
}

}  // namespace engine
