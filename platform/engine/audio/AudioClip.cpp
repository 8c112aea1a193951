#include "platform/engine/audio/AudioClip.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/engine/BoundedRead.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryRelease.h"
#include "platform/engine/audio/MemorySoundFile.h"
#include "platform/engine/audio/StreamedAudio.h"

namespace engine {

namespace {

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Reads every frame of an opened file. The frame count in the header is only a hint: a damaged
// file may hold fewer frames (truncation) and an MP3 without a length tag holds an estimate.
// `name` becomes the clip's name; `label` names the source in messages (the path, for files).
std::int64_t MaxFrames(const SF_INFO& info) { return static_cast<std::int64_t>(info.samplerate) * AudioClip::kMaxSeconds; }

// A clip long enough to stream, by its header (a header that gives no length is decoded whole).
bool Streams(const SF_INFO& info) {
  return info.frames >= static_cast<sf_count_t>(info.samplerate) * AudioClip::kStreamFromSeconds &&
         info.frames <= MaxFrames(info);
}

// What the header alone rules out: empty when the clip may be decoded.
std::string CheckHeader(const SF_INFO& info, const std::string& label) {
  if (info.channels < 1 || info.channels > AudioClip::kMaxChannels) {
    return Format("Audio clip \"{0}\" has {1} channels; 1 to {2} are supported", label, info.channels,
                  AudioClip::kMaxChannels);
  }
  if (info.samplerate < 1 || info.samplerate > 384000) {
    return Format("Audio clip \"{0}\" has an impossible sample rate of {1} Hz", label, info.samplerate);
  }
  const sf_count_t maxValues = static_cast<sf_count_t>(FileLimits::kAudioPcmBytes / sizeof(float));
  if (info.frames > 0 && info.frames <= MaxFrames(info) && info.frames > maxValues / info.channels) {
    return Format("Audio clip \"{0}\" would decode to {1} bytes of samples, over the {2} limit for a clip", label,
                  static_cast<std::uint64_t>(info.frames) * info.channels * sizeof(float),
                  ByteCountText(FileLimits::kAudioPcmBytes));
  }
  return {};
}

// A streamed clip over `bytes` (the whole encoded file).
AudioClip::DecodeResult Stream(std::vector<std::uint8_t> bytes, const SF_INFO& info, const std::string& name,
                               const std::string& label) {
  AudioClip::DecodeResult result;
  StreamedAudio::MakeResult made = StreamedAudio::Make(std::move(bytes), info, MaxFrames(info), label);
  result.warning = std::move(made.warning);
  if (!made.audio) {
    result.error = std::move(made.error);
    return result;
  }
  result.clip = AudioClip::FromStream(name, info.samplerate, std::move(made.audio));
  if (!result.clip) result.error = Format("Audio clip \"{0}\" could not be built", label);
  return result;
}

AudioClip::DecodeResult ReadAll(SNDFILE* file, const SF_INFO& info, const std::string& name, const std::string& label) {
  // The header has passed CheckHeader.
  AudioClip::DecodeResult result;
  const int channels = info.channels;
  const sf_count_t maxFrames = static_cast<sf_count_t>(info.samplerate) * AudioClip::kMaxSeconds;
  const sf_count_t declared = info.frames;
  // libsndfile's MP3 and Vorbis readers misbehave on huge single calls; read in bounded chunks.
  constexpr sf_count_t kChunkFrames = 65536;

  // The samples a clip may hold in memory, whatever its rate and channels (FileLimits).
  const sf_count_t maxValues = static_cast<sf_count_t>(FileLimits::kAudioPcmBytes / sizeof(float));

  std::vector<float> pcm;
  if (declared > 0 && declared <= maxFrames) pcm.reserve(static_cast<size_t>(declared * channels));
  sf_count_t total = 0;
  for (;;) {
    if (total >= maxFrames) {
      result.error = Format("Audio clip \"{0}\" is longer than {1} minutes and was refused", label,
                            AudioClip::kMaxSeconds / 60);
      return result;
    }
    if ((total + kChunkFrames) * channels > maxValues) {
      result.error = Format("Audio clip \"{0}\" decodes to more than the {1} limit of samples for a clip", label,
                            ByteCountText(FileLimits::kAudioPcmBytes));
      return result;
    }
    if (declared > 0 && total >= declared) {
      // At the end the header gives: look for more without growing the buffer past its size.
      float more[AudioClip::kMaxChannels] = {};
      if (sf_readf_float(file, more, 1) != 1) break;
      pcm.insert(pcm.end(), more, more + channels);
      ++total;
      continue;
    }
    const sf_count_t step = declared > total ? std::min(kChunkFrames, declared - total) : kChunkFrames;
    pcm.resize(static_cast<size_t>((total + step) * channels));
    sf_count_t got = sf_readf_float(file, pcm.data() + total * channels, step);
    if (got <= 0) break;
    total += got;
  }
  pcm.resize(static_cast<size_t>(total * channels));
  pcm.shrink_to_fit();

  const int error = sf_error(file);
  if (total == 0) {
    result.error = error != SF_ERR_NO_ERROR
                       ? Format("Audio clip \"{0}\" could not be decoded: {1}", label, sf_strerror(file))
                       : Format("Audio clip \"{0}\" contains no audio frames (empty or truncated)", label);
    return result;
  }

  // A WAV whose data chunk is cut short: libsndfile shortens the frame count itself and notes
  // the declared size in its log ("data : 88200 (should be 44100)").
  char log[2048] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
  const bool shortChunk = std::strstr(log, "should be") != nullptr;
  const bool shortStream = declared > 0 && declared < maxFrames && total < declared;
  if (shortStream || shortChunk || error != SF_ERR_NO_ERROR) {
    result.warning = shortStream
        ? Format("Audio clip \"{0}\" is truncated: decoded {1} of {2} frames ({3} s); playing what is there",
                 label, total, declared, static_cast<double>(total) / info.samplerate)
        : Format("Audio clip \"{0}\" is damaged or truncated; playing the {1} frames ({2} s) that decode",
                 label, total, static_cast<double>(total) / info.samplerate);
    Log::Warning(result.warning);
  }
  result.clip = AudioClip::FromPcm(name, channels, info.samplerate, std::move(pcm));
  if (!result.clip) result.error = Format("Audio clip \"{0}\" could not be built", label);
  return result;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> pcm)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      samples_(static_cast<int>(pcm.size() / static_cast<size_t>(channels))),
      pcm_(std::move(pcm)) {}

AudioClip::AudioClip(std::string name, int frequency, std::shared_ptr<const StreamedAudio> streamed)
    : name_(std::move(name)),
      channels_(streamed->channels()),
      frequency_(frequency),
      samples_(static_cast<int>(streamed->frames())),
      streamed_(std::move(streamed)) {}

AudioClip::~AudioClip() {
  if (!streamed_) return;
  streamed_.reset();
  // A song is the largest thing the game frees: hand what the allocator keeps back to the system,
  // so the memory between songs stays at its floor.
  MemoryRelease::Trim();
}

std::shared_ptr<const AudioClip> AudioClip::FromStream(std::string name, int frequency,
                                                       std::shared_ptr<const StreamedAudio> streamed) {
  if (!streamed || streamed->frames() <= 0 || streamed->frames() > std::numeric_limits<int>::max()) return nullptr;
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), frequency, std::move(streamed)));
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, int channels, int frequency,
                                                    std::vector<float> interleaved) {
  if (channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > 384000 ||
      interleaved.size() % static_cast<size_t>(channels) != 0 ||
      interleaved.size() / static_cast<size_t>(channels) > static_cast<size_t>(std::numeric_limits<int>::max())) {
    Log::Errorf("Audio clip \"{0}\": impossible PCM layout ({1} channels, {2} Hz, {3} values)", name, channels,
                frequency, interleaved.size());
    return nullptr;
  }
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

AudioClip::DecodeResult AudioClip::DecodeFile(const std::string& path) {
  DecodeResult result;
  const std::string name = StemOf(path);
  int fd = -1;
  FileReadError openError;
  if (!OpenFileBounded(path, FileLimits::kAudioFile, fd, openError)) {
    switch (openError.failure) {
      case ReadFailure::Missing: result.error = Format("Audio file \"{0}\" was not found", path); break;
      case ReadFailure::NotAFile: result.error = Format("Audio file \"{0}\" is not a regular file", path); break;
      default: result.error = "Audio file " + openError.message; break;
    }
    return result;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || status.st_size == 0) {
    ::close(fd);
    result.error = Format("Audio file \"{0}\" is empty", path);
    return result;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);  // closes fd, also on failure
  if (!file) {
    result.error = Format("Audio file \"{0}\" is not a readable audio file ({1})", path, sf_strerror(nullptr));
    return result;
  }
  result.error = CheckHeader(info, path);
  if (!result.error.empty() || !Streams(info)) {
    if (result.error.empty()) result = ReadAll(file, info, name, path);
    sf_close(file);
    return result;
  }
  sf_close(file);
  std::vector<std::uint8_t> bytes;
  FileReadError readError;
  if (!ReadFileBounded(path, FileLimits::kAudioFile, bytes, readError)) {
    result.error = "Audio file " + readError.message;
    return result;
  }
  return Stream(std::move(bytes), info, name, path);
}

AudioClip::DecodeResult AudioClip::DecodeMemory(std::span<const std::uint8_t> bytes, const std::string& name) {
  DecodeResult result;
  if (bytes.empty()) {
    result.error = Format("Audio clip \"{0}\" is empty (0 bytes)", name);
    return result;
  }
  if (bytes.size() > FileLimits::kAudioFile.maxBytes) {
    result.error = Format("Audio clip \"{0}\" is {1} bytes, over the {2} limit for {3}", name, bytes.size(),
                          ByteCountText(FileLimits::kAudioFile.maxBytes), FileLimits::kAudioFile.name);
    return result;
  }
  SF_INFO info{};
  {
    MemorySoundFile memory(bytes);
    if (!memory.Open(info)) {
      result.error = Format("Audio clip \"{0}\" is not readable audio ({1})", name, sf_strerror(nullptr));
      return result;
    }
    result.error = CheckHeader(info, name);
    if (!result.error.empty()) return result;
    if (!Streams(info)) return ReadAll(memory.file(), info, name, name);
  }
  return Stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), info, name, name);
}

}  // namespace engine
