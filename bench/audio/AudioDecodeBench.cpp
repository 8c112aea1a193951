// A 3-minute stereo MP3 song: what making its clip costs the catalogue's worker before play (the
// clip streams, so only its ends are decoded), and what playing it through costs in decoding,
// each as a ratio to decoding the whole song to floats in one go, as a clip once was made.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/ClipSampler.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 180;

// Chords, a bass line and noise bursts: enough going on that the encoder spends real bits.
std::vector<float> Song() {
  const size_t frames = static_cast<size_t>(kRate) * kSeconds;
  std::vector<float> pcm(2 * frames);
  std::uint32_t x = 1;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const int bar = static_cast<int>(t / 2.0) % 4;
    const double root = 110.0 * std::pow(2.0, bar * 5 / 12.0);
    x = x * 1664525u + 1013904223u;
    const double noise = ((x >> 8) / 16777216.0 - 0.5) * std::exp(-20.0 * std::fmod(t, 0.25));
    const double tone = 0.2 * std::sin(2 * M_PI * root * t) + 0.1 * std::sin(2 * M_PI * root * 1.5 * t) +
                        0.08 * std::sin(2 * M_PI * root * 2.52 * t);
    pcm[2 * i] = static_cast<float>(tone + 0.3 * noise);
    pcm[2 * i + 1] = static_cast<float>(tone * 0.9 - 0.3 * noise);
  }
  return pcm;
}

bool Write(const std::string& path, int format, const std::vector<float>& pcm) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const sf_count_t frames = static_cast<sf_count_t>(pcm.size() / 2);
  for (sf_count_t done = 0; done < frames;) {
    const sf_count_t n = std::min<sf_count_t>(frames - done, 32768);  // big writes crash the encoders
    sf_writef_float(file, pcm.data() + 2 * done, n);
    done += n;
  }
  return sf_close(file) == 0;
}

// Every frame of the file to floats in memory, straight from libsndfile.
void DecodeWhole(benchmark::State& state, const std::string& path) {
  std::vector<float> pcm;
  for (auto _ : state) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
      state.SkipWithError("the song cannot be opened");
      break;
    }
    pcm.assign(static_cast<size_t>(info.frames * info.channels), 0.0f);
    sf_count_t total = 0;
    for (sf_count_t got; total < info.frames &&
                         (got = sf_readf_float(file, pcm.data() + total * info.channels,
                                               std::min<sf_count_t>(65536, info.frames - total))) > 0;) {
      total += got;
    }
    sf_close(file);
    benchmark::DoNotOptimize(pcm.data());
  }
}

void MakeClip(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  for (auto _ : state) {
    engine::AudioClip::DecodeResult result = engine::AudioClip::DecodeMemory(bytes, "song");
    if (!result.ok()) {
      state.SkipWithError(result.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(result.clip);
  }
}

// Reads the clip through from start to end as the mixer does, both channels of every frame.
void PlayThrough(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  engine::AudioClip::DecodeResult result = engine::AudioClip::DecodeMemory(bytes, "song");
  if (!result.ok()) {
    state.SkipWithError(result.error.c_str());
    return;
  }
  for (auto _ : state) {
    engine::ClipSampler sampler;
    sampler.Attach(result.clip.get());
    float sum = 0;
    for (int i = 0; i < result.clip->samples(); ++i) sum += sampler.Read(0, i, false) + sampler.Read(1, i, false);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["song_seconds_per_second"] =
      benchmark::Counter(static_cast<double>(kSeconds), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("trilane-decode-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string mp3 = (folder / "song.mp3").string();
  {
    const std::vector<float> pcm = Song();
    if (!Write(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, pcm)) {
      std::fprintf(stderr, "could not write the benchmark song to %s\n", folder.c_str());
      return 1;
    }
  }
  std::ifstream in(mp3, std::ios::binary);
  const std::vector<std::uint8_t> mp3Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  benchmark::RegisterBenchmark("BM_DecodeWholeMp3_3Min", DecodeWhole, mp3)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_MakeStreamedClipMp3_3Min", MakeClip, mp3Bytes)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PlayThroughMp3_3Min", PlayThrough, mp3Bytes)->Unit(benchmark::kMillisecond);
  const int status = bench::RunWithRatios(argc, argv,
                                          {{"BM_MakeStreamedClipMp3_3Min", "BM_DecodeWholeMp3_3Min"},
                                           {"BM_PlayThroughMp3_3Min", "BM_DecodeWholeMp3_3Min"}});
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return status;
}
