// The play field's small effects: the music pulse on materials, the shine's private material and
// its band, and the billboard that stays upright.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/themes/ImageShineMaterialAnimation.h"
#include "game/themes/LookAtCamera.h"
#include "game/themes/MaterialRenderer.h"
#include "game/themes/MusicEffect.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/ui/Image.h"
#include "tests/support/LogCapture.h"

namespace trilane {
namespace {

// Each test gets its own engine with the scene "Game" loaded, and builds its objects through
// Object() as roots without a parent. Some tests call Update() or the drawing getters directly to
// check one step alone, while others run whole frames so that the engine drives the components.
class PlayEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    eng_.scenes().Register("Game", 1, nullptr);
    eng_.scenes().LoadScene("Game");
  }
  engine::GameObject* Object(const char* name) { return engine::GameObject::Create(name, nullptr); }

  // The capture is declared ahead of the engine because members are built in order and destroyed
  // in reverse, so it covers the engine's construction and teardown as well.
  test_support::LogCapture log_;
  engine::Engine eng_{engine::EngineConfig{}};
};

// A sine at 48 kHz centred on bin `bin` of a 64-bin spectrum (375 Hz a bin).
std::shared_ptr<const engine::AudioClip> Sine(int bin, float amplitude) {
  // One second of mono sound. Bin 7 gives 7 × 375 = 2625 Hz, a whole number of cycles in the
  // buffer.
  std::vector<float> pcm(48000);
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = amplitude * static_cast<float>(std::sin(2 * 3.14159265358979 * bin * 375.0 * static_cast<double>(i) / 48000));
  return engine::AudioClip::FromPcm("sine", 1, 48000, pcm);
}

TEST_F(PlayEffects, TheMusicPulseFollowsTheMeanOfItsBinsOnEveryMaterial) {
  engine::AudioMixer mixer;
  mixer.SetSampleRate(48000);
  engine::AudioSource source;
  auto* effect = Object("Pulse")->AddComponent<MusicEffect>();
  effect->audioSource = &source;
  effect->m_isScale = true;
  auto track = std::make_shared<Material>();
  auto line = std::make_shared<Material>();
  effect->m_materialList = {track, line};
  // Two floats for each of the 4800 frames that Mix is asked for, a tenth of a second at 48 kHz.
  std::vector<float> out(2 * 4800);

  // For bin 7 the mean is (0.135 + 0.115) / 5 = 0.05. The cases share one source and one pair of
  // materials, so the second also shows that the level comes back down after the first.
  struct Case {
    int bin;     // where the sine sits
    float mean;  // the mean of bins 5..9 through the Hamming window, amplitude 0.5
  };
  // In band: the peak (0.54 × 0.25) and its two neighbours (0.23 × 0.25 each) over five bins.
  // Out of band: nothing reaches bins 5..9.
  for (const Case& c : {Case{7, (0.135f + 2 * 0.0575f) / 5}, Case{30, 0}}) {
    SCOPED_TRACE(c.bin);
    source.SetClip(Sine(c.bin, 0.5f));
    source.Play();
    // The block is mixed between Play and Update, so the effect has freshly played sound to
    // measure.
    mixer.Mix(out.data(), 4800);
    effect->Update();
    EXPECT_NEAR(effect->Level(), c.mean, 0.004f);
    // The materials are compared with Level() and not with the expected mean, which keeps the
    // spectrum's tolerance out of the factors. A level of 0.05 gives an emission and blend of 1
    // and a scale of 1.05. The default of -1 makes a property that was never written fail.
    for (const auto& m : {track, line}) {
      EXPECT_FLOAT_EQ(m->GetFloat("_Emission", -1), effect->Level() * 20);
      EXPECT_FLOAT_EQ(m->GetFloat("_Blend", -1), effect->Level() * 20);
      EXPECT_FLOAT_EQ(m->GetFloat("_Scale", -1), effect->Level() + 1);
    }
  }

  source.Stop();
  effect->Update();
  EXPECT_FLOAT_EQ(track->GetFloat("_Emission", -1), 0) << "silence settles the pulse";

  // An upper value of 80 lies beyond the last bin, 63, so the reading is cut to 60 .. 63. Update
  // runs twice but one warning is expected: the fault must not fill the log frame after frame.
  effect->m_sampleOffset = 60;
  effect->m_sampleRate = 80;
  effect->Update();
  effect->Update();
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "are not a range of the 64 bins; reading 60 .. 63"), 1);
}

TEST_F(PlayEffects, ASurfaceShowsThePulseAsGrowthAndLight) {
  auto material = std::make_shared<Material>();
  material->color = engine::Color(0.2f, 0.2f, 0.4f, 1);
  auto* surface = Object("Track")->AddComponent<MaterialRenderer>();
  surface->sharedMaterial = material;
  surface->size = {6, 10};
  // Read before any property is set, which pins down that a material without "_Scale" and
  // "_Emission" is drawn in its own colour.
  const engine::Color rest = surface->DrawnColor();
  EXPECT_EQ(rest, material->color);
  material->SetFloat("_Scale", 1.5f);
  material->SetFloat("_Emission", 20);
  // The scale multiplies both sides at drawing time: 6 × 1.5 = 9 and 10 × 1.5 = 15.
  EXPECT_FLOAT_EQ(surface->DrawnSize().x, 9);
  EXPECT_FLOAT_EQ(surface->DrawnSize().y, 15);
  const engine::Color lit = surface->DrawnColor();
  // The direction of the change is checked, not its amount, so the lighting formula may be tuned.
  // Alpha has to stay at 1.
  EXPECT_GT(lit.r, rest.r);
  EXPECT_GT(lit.b, rest.b);
  EXPECT_FLOAT_EQ(lit.a, 1);
}

TEST_F(PlayEffects, AShineAnimatesAPrivateCopyAndLeavesTheSharedMaterialAlone) {
  auto shared = std::make_shared<Material>();
  shared->color = engine::Color(0.2f, 0.4f, 0.6f, 1);
  engine::GameObject* shining = Object("Shining");
  auto* renderer = shining->AddComponent<MaterialRenderer>();
  renderer->sharedMaterial = shared;
  // A second wearer of the same material, there to show that the swap on the first renderer does
  // not reach it.
  auto* other = Object("Other")->AddComponent<MaterialRenderer>();
  other->sharedMaterial = shared;
  auto* shine = shining->AddComponent<ImageShineMaterialAnimation>();
  shine->Percent = 0.25f;
  shine->ShineColor = engine::Color(1, 0.9f, 0.5f, 1);
  // The values are set before the first frame, and the checks below read what that frame made of
  // them.
  eng_.RunFrame(1.0 / 60);

  ASSERT_NE(shine->OwnMaterial(), nullptr);
  EXPECT_EQ(renderer->sharedMaterial, shine->OwnMaterial());
  EXPECT_NE(renderer->sharedMaterial, shared);
  EXPECT_EQ(renderer->sharedMaterial->color, shared->color) << "a copy of what it wore";
  EXPECT_FLOAT_EQ(shine->OwnMaterial()->GetFloat("_Percent", -1), 0.25f);
  // The test sets neither the angle nor the width, so 30 is the component's own default for both.
  EXPECT_FLOAT_EQ(shine->OwnMaterial()->GetFloat("_Angle", -1), 30);
  EXPECT_FLOAT_EQ(shine->OwnMaterial()->GetFloat("_Width", -1), 30);
  EXPECT_EQ(shine->OwnMaterial()->GetColor("_ShineColor", {}), engine::Color(1, 0.9f, 0.5f, 1));
  EXPECT_FALSE(shared->HasFloat("_Percent")) << "the others keep the shared material untouched";
  EXPECT_EQ(other->sharedMaterial, shared);

  // A component that wrote its values just once, when it made the copy, would still show 0.25
  // here.
  shine->Percent = 0.75f;
  eng_.RunFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(shine->OwnMaterial()->GetFloat("_Percent", -1), 0.75f) << "set again after every frame";
}

// Three ways to have no material: no renderer or image at all, a renderer whose material is null,
// and an image without one. The general warning comes from all three, and the last two cases add
// one line each that tells them apart.
TEST_F(PlayEffects, AShineWithoutAMaterialSaysWhatIsMissing) {
  Object("Bare")->AddComponent<ImageShineMaterialAnimation>();
  engine::GameObject* empty = Object("Empty");
  empty->AddComponent<MaterialRenderer>();
  empty->AddComponent<ImageShineMaterialAnimation>();
  engine::GameObject* ui = Object("Ui");
  ui->AddComponent<engine::Image>();
  ui->AddComponent<ImageShineMaterialAnimation>();
  eng_.RunFrame(1.0 / 60);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "Missing materials for ImageShineMaterialAnimation."), 3);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "ImageShineMaterialAnimation renderer.sharedMaterial == null."), 1);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "ImageShineMaterialAnimation graphic.materialForRendering == null."), 1);
}

TEST_F(PlayEffects, ABillboardStaysUprightUnderATurningParent) {
  Object("Main Camera")->AddComponent<engine::Camera>();
  engine::GameObject* parent = Object("Spinner");
  parent->transform.localRotationZ = 30;
  engine::GameObject* child = engine::GameObject::Create("Label", parent);
  child->AddComponent<LookAtCamera>();
  // To stay upright the child has to cancel its parent's turn: -30 against 30, then 75 against
  // -75. A correction made once and kept would leave the label at -75 - 30 = -105 on the second
  // pass.
  for (float turn : {30.0f, -75.0f}) {
    parent->transform.localRotationZ = turn;
    eng_.RunFrame(1.0 / 60);
    EXPECT_NEAR(child->transform.rotationZ(), 0, 1e-4f) << turn;
  }
}

}  // namespace
}  // namespace trilane
