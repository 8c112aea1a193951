// The mixer's cost per second of audio. Each iteration mixes one second at 48 kHz in 512-frame
// callbacks, so its time per iteration is the cost as a fraction of real time
// ("realtime_fraction"); each scene is also given as a ratio to mixing with nothing playing, and
// the song streamed from its MP3 as a ratio to the same song held decoded in memory.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"

namespace {

constexpr int kDeviceRate = 48000;
constexpr int kCallbackFrames = 512;

std::shared_ptr<const engine::AudioClip> Tone(int channels, int rate, double seconds, double hz) {
  const size_t frames = static_cast<size_t>(seconds * rate);
  std::vector<float> pcm(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          0.2f * static_cast<float>(std::sin(2 * M_PI * hz * (1 + 0.01 * c) * static_cast<double>(i) / rate));
  return engine::AudioClip::FromPcm("tone", channels, rate, std::move(pcm));
}

// The tone encoded as an MP3 and made into a clip from its bytes, as a song is: streamed.
std::shared_ptr<const engine::AudioClip> Streamed(const std::shared_ptr<const engine::AudioClip>& tone) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("trilane-mix-bench-" + std::to_string(::getpid()) + ".mp3");
  SF_INFO info{};
  info.samplerate = tone->frequency();
  info.channels = tone->channels();
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return nullptr;
  for (sf_count_t done = 0; done < tone->samples();) {
    const sf_count_t n = std::min<sf_count_t>(tone->samples() - done, 32768);  // big writes crash the encoder
    sf_writef_float(file, tone->data() + done * tone->channels(), n);
    done += n;
  }
  sf_close(file);
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return engine::AudioClip::DecodeMemory(bytes, "song").clip;
}

struct Scene {
  float songPitch = 1.0f;
  bool song = true;
  int hitsPerSecond = 0;  // one-shot hit sounds fired while mixing
  int panelSources = 0;   // other sources playing along (previews, UI sounds)
  bool streamed = false;  // the song streamed from its MP3
};

void Mix(benchmark::State& state, Scene scene) {
  engine::AudioMixer mixer;
  mixer.SetSampleRate(kDeviceRate);
  engine::AudioSource song;
  if (scene.song) {
    auto clip = Tone(2, 44100, 30.0, 220.0);
    if (scene.streamed) clip = Streamed(clip);
    if (!clip) {
      state.SkipWithError("the streamed song could not be made");
      return;
    }
    song.SetClip(clip);
    song.SetLoop(true);
    song.SetPitch(scene.songPitch);
    song.Play();
  }
  std::vector<std::unique_ptr<engine::AudioSource>> panels;
  auto panelClip = Tone(1, 48000, 2.0, 660.0);
  for (int i = 0; i < scene.panelSources; ++i) {
    panels.push_back(std::make_unique<engine::AudioSource>());
    panels.back()->SetClip(panelClip);
    panels.back()->SetLoop(true);
    panels.back()->Play();
  }
  engine::AudioSource hitSource;
  auto hit = Tone(1, 44100, 0.3, 1200.0);
  std::vector<float> out(2 * kCallbackFrames);
  const int callbacks = kDeviceRate / kCallbackFrames;  // 93 full callbacks ...
  const int rest = kDeviceRate - callbacks * kCallbackFrames;  // ... and one of 384 frames
  const int hitEvery = scene.hitsPerSecond > 0 ? std::max(1, callbacks / scene.hitsPerSecond) : 0;
  for (auto _ : state) {
    for (int c = 0; c < callbacks; ++c) {
      if (hitEvery && c % hitEvery == 0) hitSource.PlayOneShot(hit, 1.0f);
      mixer.Mix(out.data(), kCallbackFrames);
      mixer.Update();
    }
    mixer.Mix(out.data(), rest);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["realtime_fraction"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["voices"] = mixer.ActiveVoices();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_MixNothingPlaying", Mix, Scene{1.0f, false, 0, 0, false})->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_MixSong", Mix, Scene{1.0f, true, 0, 0, false})->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_MixStreamedSong", Mix, Scene{1.0f, true, 0, 0, true})->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_MixSongAtPitch1_5", Mix, Scene{1.5f, true, 0, 0, false})->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_MixSongHitsAndPanels", Mix, Scene{1.0f, true, 12, 2, false})->Unit(benchmark::kMillisecond);
  return bench::RunWithRatios(argc, argv,
                              {{"BM_MixSong", "BM_MixNothingPlaying"},
                               {"BM_MixStreamedSong", "BM_MixSong"},
                               {"BM_MixSongAtPitch1_5", "BM_MixNothingPlaying"},
                               {"BM_MixSongHitsAndPanels", "BM_MixNothingPlaying"}});
}
