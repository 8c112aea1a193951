// The sound of a headless run written to a WAV file: what the device mixed, sample for sample at
// 16 bits, a file that reads back while the run is still going, and a bad path that only logs.
#include "platform/engine/backend/headless/audio/WavFileWriter.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <memory>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"
#include "tests/platform/engine/audio/AudioTestSupport.h"

namespace {

using audiotest::LogCapture;
using audiotest::ScratchFolder;

struct ReadBack {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
};

bool Read(const std::string& path, ReadBack& out) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  out.rate = info.samplerate;
  out.channels = info.channels;
  out.samples.assign(static_cast<size_t>(info.frames * info.channels), 0.0f);
  sf_readf_float(f, out.samples.data(), info.frames);
  sf_close(f);
  return (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
}

// A mixer playing a loud looping sine through the pulled device, every mixed block kept and
// handed to the writer, as a headless run with --audio-out does.
struct PulledRig {
  engine::AudioMixer mixer;
  engine::HeadlessAudioDevice device{44100};
  std::unique_ptr<engine::AudioSource> source;
  std::vector<float> mixed;

  explicit PulledRig(engine::WavFileWriter& writer) {
    device.Open(mixer);
    source = std::make_unique<engine::AudioSource>();
    // Louder than full scale once mixed, so clamping is part of what is compared.
    source->SetClip(engine::AudioClip::FromPcm("tone", 1, 44100, audiotest::Sine(44100, 44100, 441.0, 1.0f)));
    source->SetVolume(1.4f);
    source->SetLoop(true);
    source->Play();
    device.SetSink([this, &writer](const float* s, int frames) {
      mixed.insert(mixed.end(), s, s + 2 * frames);
      writer.Write(s, frames);
    });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      device.Advance(1.0 / 60);
      mixer.Update();
    }
  }
};

TEST(WavFileWriterTest, HoldsExactlyWhatTheDeviceMixedAsSixteenBitStereo) {
  ScratchFolder folder;
  const std::string path = folder.File("run.wav");
  engine::WavFileWriter writer;
  ASSERT_TRUE(writer.Open(path, 44100, 1.0));
  PulledRig rig(writer);
  rig.Frames(90);
  writer.Close();

  ReadBack back;
  ASSERT_TRUE(Read(path, back));
  EXPECT_EQ(back.rate, 44100);
  EXPECT_EQ(back.channels, 2);
  ASSERT_EQ(back.samples.size(), rig.mixed.size());
  ASSERT_EQ(rig.mixed.size(), static_cast<size_t>(90 * 735 * 2));
  float peak = 0;
  for (size_t i = 0; i < back.samples.size(); ++i) {
    ASSERT_NEAR(back.samples[i], rig.mixed[i], 1.5 / 32768) << "sample " << i;
    peak = std::max(peak, std::abs(back.samples[i]));
  }
  EXPECT_GT(peak, 0.99f);  // the tone is there, clamped at full scale
}

TEST(WavFileWriterTest, AFileCutOffMidRunStillReadsUpToItsLastHeaderUpdate) {
  ScratchFolder folder;
  const std::string path = folder.File("killed.wav");
  engine::WavFileWriter writer;
  ASSERT_TRUE(writer.Open(path, 44100, 0.5));
  PulledRig rig(writer);
  rig.Frames(40);  // 0.67 s: one header update, at the block that passed 0.5 s
  // What a killed run leaves: the bytes on disk now, never closed.
  const std::string copy = folder.File("copy.wav");
  std::filesystem::copy_file(path, copy);
  ReadBack back;
  ASSERT_TRUE(Read(copy, back));
  EXPECT_EQ(back.channels, 2);
  EXPECT_GE(back.samples.size(), static_cast<size_t>(44100 / 2 * 2));
  EXPECT_LE(back.samples.size(), rig.mixed.size());
  for (size_t i = 0; i < back.samples.size(); i += 97) ASSERT_NEAR(back.samples[i], rig.mixed[i], 1.5 / 32768);
}

TEST(WavFileWriterTest, APathThatCannotBeWrittenIsLoggedAndWritingDoesNothing) {
  ScratchFolder folder;
  LogCapture log;
  engine::WavFileWriter writer;
  const std::string path = folder.File("no-such-folder/run.wav");
  EXPECT_FALSE(writer.Open(path, 48000, 1.0));
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_TRUE(log.Contains("cannot write " + path));
  const std::vector<float> block(2 * 64, 0.5f);
  writer.Write(block.data(), 64);
  writer.Close();
  EXPECT_EQ(writer.FramesWritten(), 0u);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
