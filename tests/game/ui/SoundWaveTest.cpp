// The sound wave around the preview, fed a tone on one spectrum bin: that bin's bars rise halfway
// to their target each frame and the others stay flat; quiet upper bins are raised to be seen; a
// paused source leaves them; opening twice builds the rings once.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/ui/common/SoundWaveUI.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"
#include "platform/engine/render/DrawList.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

// 128 bins of 256 frames at 48 kHz: bin k is k × 187.5 Hz. A sine of amplitude 0.04 on bin 40
// reads 0.02 there, whose target height is 0.02 × 50 × 3 = 3; bin 40 drives bar 40 − 32 = 8.
constexpr int kRate = 48000;
constexpr int kBin = 40;
constexpr size_t kBar = kBin - 32;

std::shared_ptr<const engine::AudioClip> Tone(const char* name, float amplitude) {
  std::vector<float> pcm(kRate * 2);
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = amplitude * static_cast<float>(std::sin(2 * 3.14159265358979 * kBin * 187.5 * static_cast<double>(i) / kRate));
  return engine::AudioClip::FromPcm(name, 1, kRate, std::move(pcm));
}

class SoundWaveTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    host_->OpenHeadlessAudio(kRate);
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    wave_ = root_->GetSoundWaveUI();
    ASSERT_NE(wave_, nullptr);
    source_ = std::make_unique<engine::AudioSource>();
    source_->SetClip(Tone("tone", 0.04f));
    source_->SetLoop(true);
    source_->Play();
  }
  void TearDown() override {
    source_.reset();
    UITest::TearDown();
  }
  float Height(const std::vector<engine::GameObject*>& ring, size_t bar) { return ring.at(bar)->transform.localScale.y; }

  InternalUIRootUIPanel* root_ = nullptr;
  SoundWaveUI* wave_ = nullptr;
  std::unique_ptr<engine::AudioSource> source_;
};

TEST_F(SoundWaveTest, TheTonesBarsRiseHalfwayEachFrameAndTheOthersStayFlat) {
  wave_->Init(source_.get());
  ASSERT_EQ(wave_->allSoundWaveItemLeft.size(), 64u);
  ASSERT_EQ(wave_->allSoundWaveItemRigth.size(), 64u);
  Frames(1, 1.0 / 60);
  for (const auto* ring : {&wave_->allSoundWaveItemLeft, &wave_->allSoundWaveItemRigth}) {
    EXPECT_NEAR(Height(*ring, kBar), 1.5f, 0.05f);
    EXPECT_EQ(ring->at(kBar)->transform.localScale.x, 3.0f);
    EXPECT_LT(Height(*ring, kBar - 4), 0.05f);
    EXPECT_LT(Height(*ring, kBar + 20), 0.05f);
  }
  Frames(1, 1.0 / 60);
  EXPECT_NEAR(Height(wave_->allSoundWaveItemRigth, kBar), 2.25f, 0.08f);

  // Loud: the bar stops at maxLength + phaseValue − 1.
  source_->SetClip(Tone("loud", 0.5f));
  source_->Play();
  Frames(10, 1.0 / 60);
  EXPECT_FLOAT_EQ(Height(wave_->allSoundWaveItemRigth, kBar), 5.5f);
}

// Music like ours: its energy low down, little of it in the upper bins the bars read. A loud bass
// tone (bin 4, outside the bars) under two quiet high ones (bins 40 and 60, the second half as
// loud): the bars still stand clear of flat, and in the same proportion as the music.
TEST_F(SoundWaveTest, QuietUpperBinsStillRaiseTheBarsInProportion) {
  std::vector<float> pcm(kRate * 2);
  for (size_t i = 0; i < pcm.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    pcm[i] = static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * 4 * 187.5 * t) +
                                0.004 * std::sin(2 * 3.14159265358979 * 40 * 187.5 * t) +
                                0.002 * std::sin(2 * 3.14159265358979 * 60 * 187.5 * t));
  }
  source_->SetClip(engine::AudioClip::FromPcm("song", 1, kRate, std::move(pcm)));
  source_->Play();
  wave_->Init(source_.get());
  Frames(30, 1.0 / 60);
  const float high = Height(wave_->allSoundWaveItemRigth, kBar);
  const float higher = Height(wave_->allSoundWaveItemRigth, kBar + 20);
  EXPECT_GT(high, 2.0f) << "the bars barely move on quiet upper bins";
  EXPECT_LT(high, 5.5f) << "raised up to the cap";
  EXPECT_NEAR(higher / high, 0.5f, 0.08f) << "the bars lost their proportion";
  EXPECT_LT(Height(wave_->allSoundWaveItemRigth, kBar + 10), 0.1f);
}

TEST_F(SoundWaveTest, APausedSourceLeavesTheBarsWhereTheyAre) {
  wave_->Init(source_.get());
  Frames(3, 1.0 / 60);
  const float before = Height(wave_->allSoundWaveItemLeft, kBar);
  ASSERT_GT(before, 1.0f);
  source_->Pause();
  Frames(5, 1.0 / 60);
  EXPECT_EQ(Height(wave_->allSoundWaveItemLeft, kBar), before);
}

TEST_F(SoundWaveTest, OpeningAgainFlattensTheSameRingsAndFollowsTheNewSource) {
  wave_->Init(source_.get());
  Frames(3, 1.0 / 60);
  engine::GameObject* bar = wave_->allSoundWaveItemRigth.at(kBar);
  engine::AudioSource other;
  wave_->Init(&other);
  EXPECT_EQ(wave_->allSoundWaveItemRigth.size(), 64u);
  EXPECT_EQ(wave_->allSoundWaveItemRigth.at(kBar), bar) << "the rings were built again";
  EXPECT_EQ(wave_->parentRight->childCount(), 64);
  EXPECT_EQ(bar->transform.localScale.y, 0.0f);
  EXPECT_EQ(wave_->audioSource(), &other);
  Frames(3, 1.0 / 60);  // the old source still plays, the new one has no clip
  EXPECT_EQ(bar->transform.localScale.y, 0.0f);
  wave_->Hide();
  EXPECT_FALSE(wave_->gameObject()->activeSelf());
}

TEST_F(SoundWaveTest, TheRootMakesItOnceOutsideTheDisplayLayers) {
  EXPECT_EQ(root_->GetSoundWaveUI(), wave_);
  EXPECT_EQ(wave_->gameObject()->parent(), root_->gameObject());
}

// What a player sees of a loud tone: the ring drawn round the middle of the screen, its lit bar
// standing out, with soft (anti-aliased) edges rather than stair steps.
TEST_F(SoundWaveTest, TheLitBarsAreDrawnWithSoftEdges) {
  engine::HeadlessBackend backend(540, 960, 60);
  ASSERT_TRUE(backend.Open(*engine_));
  source_->SetClip(Tone("loud", 0.5f));
  source_->Play();
  wave_->Init(source_.get());
  Frames(10, 1.0 / 60);
  engine::DrawList list;
  engine_->Render(list);
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(backend.DrawToPixels(list, rgba));
  if (const char* shot = std::getenv("TRILANE_WAVE_SHOT")) backend.Screenshot(list, shot);
  int lit = 0, soft = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const int g = rgba[i + 1], b = rgba[i + 2];
    if (g > 150 && b > 150) ++lit;
    else if (g > 20 && b > 20) ++soft;
  }
  EXPECT_GT(lit, 50) << "no bar is drawn";
  EXPECT_GT(soft, 10) << "the bars' edges are hard";
  backend.Close();
}

}  // namespace
}  // namespace trilane::test
