// The play field draws its notes and bursts from the build's pictures, and from triangle shapes
// when the pictures are not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/play/NoteHitEffect.h"
#include "game/play/NoteLongItem.h"
#include "game/play/NoteShortItem.h"
#include "game/play/PlayPictures.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/space/Camera.h"
#include "tests/support/TestPaths.h"

namespace trilane {
namespace {

// The bool parameter says whether the built art is loaded, so a test runs once with pictures and
// once without. SetUp leaves a loaded scene, a camera above the field and one frame already run.
// camera_ does not own its component, so it must not be used once TearDown has reset engine_.
struct PlayPictures : ::testing::TestWithParam<bool> {
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine_ = std::make_unique<engine::Engine>(
        engine::EngineConfig{540, 960, 7, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}});
    engine_->scenes().Register("Level", 1, nullptr);
    engine_->scenes().LoadScene("Level");
    camera_ = engine::GameObject::Create("Main Camera", nullptr)->AddComponent<engine::Camera>();
    camera_->transform().localPosition = {0, 10, 0};
    // The art comes from the build folder, so the content must be built before the true case can
    // run. If no sprite loads, the assertion fails SetUp and gtest skips the test body.
    if (GetParam()) {
      const std::string art = (std::filesystem::path(TRILANE_BUILD_DIR) / "content" / "art").string();
      ASSERT_GT(engine_->sprites().Load(art, engine_->textures()), 0);
    }
    engine_->RunFrame(1.0 / 60);
  }
  void TearDown() override {
    // The engine goes first, while the log is still quiet; the echo is then turned back on for
    // later tests in the same process.
    engine_.reset();
    engine::Log::SetEcho(true);
  }
  // The textures of the triangle commands that `draw` adds (0 for plain colour).
  std::set<engine::TextureId> Textures(const std::function<void(engine::DrawList&)>& draw) {
    engine::DrawList list;
    draw(list);
    std::set<engine::TextureId> out;
    for (const engine::DrawCommand& c : list.commands)
      if (c.kind == engine::DrawCommand::Kind::Triangles) out.insert(c.texture);
    return out;
  }
  // The picture's textures, every size of it.
  std::set<engine::TextureId> Picture(const char* name) {
    std::set<engine::TextureId> out;
    // A name with no sprite gives an empty set, and Within then fails for whatever textures were
    // used instead of passing by accident.
    if (const engine::Sprite* s = engine_->sprites().Find(name)) {
      out.insert(s->texture);
      // Each smaller size has a texture of its own, so a note drawn from a reduced size still
      // counts as using its picture.
      for (const engine::SpriteLevel& level : s->smaller) out.insert(level.texture);
    }
    return out;
  }
  // std::includes needs sorted ranges, which std::set gives. With allowed {5, 6}, used {6} passes
  // and {0, 6} fails. The empty check matters because an empty set is included in any other, so a
  // draw that added no triangles would otherwise pass.
  static bool Within(const std::set<engine::TextureId>& used, const std::set<engine::TextureId>& allowed) {
    return !used.empty() && std::includes(allowed.begin(), allowed.end(), used.begin(), used.end());
  }
  std::unique_ptr<engine::Engine> engine_;
  engine::Camera* camera_ = nullptr;
};

TEST_P(PlayPictures, NotesAndBurstsUseTheirPicturesOrFallBackToShapes) {
  const bool art = GetParam();
  auto* tap = engine::GameObject::Create("tap", nullptr)->AddComponent<NoteShortItem>();
  auto* hold = engine::GameObject::Create("hold", nullptr)->AddComponent<NoteLongItem>();
  hold->Reset(4);
  auto* burst = engine::GameObject::Create("burst", nullptr)->AddComponent<NoteHitEffect>();
  struct Case {
    const char* what;
    std::function<void(engine::DrawList&)> draw;
    const char* picture;
  };
  // Both burst cases share one object. Play runs inside the lambda, just before Render, so each
  // case draws the hit it has just started.
  const Case cases[] = {
      {"tap note", [&](engine::DrawList& l) { tap->Render(l, *camera_); }, "play/note"},
      {"perfect burst",
       [&](engine::DrawList& l) {
         burst->Play(ComboType::Prefect);
         burst->Render(l, *camera_);
       },
       "play/hit_burst"},
      {"miss ring",
       [&](engine::DrawList& l) {
         burst->Play(ComboType::Miss);
         burst->Render(l, *camera_);
       },
       "play/miss_ring"},
  };
  for (const Case& c : cases) {
    std::set<engine::TextureId> used = Textures(c.draw);
    // With art, one plain-coloured triangle is enough to fail, as its 0 is not among the picture's
    // textures. Without art the set must be exactly {0}, so drawing nothing fails as well.
    if (art)
      EXPECT_TRUE(Within(used, Picture(c.picture))) << c.what;
    else
      EXPECT_EQ(used, (std::set<engine::TextureId>{0})) << c.what;
  }
  // A hold note: its head and cap from the note picture; its body stays a gradient.
  std::set<engine::TextureId> used = Textures([&](engine::DrawList& l) { hold->Render(l, *camera_); });
  if (art) {
    // The gradient body has no texture, so 0 must be there, and it is taken out before the rest is
    // compared with the picture. A hold that drew only its body would leave an empty set, which
    // Within refuses.
    EXPECT_TRUE(used.count(0));
    used.erase(0);
    EXPECT_TRUE(Within(used, Picture("play/note")));
  } else
    EXPECT_EQ(used, (std::set<engine::TextureId>{0}));
}

// A rimmed stadium left out of the rim where the body hides it looks as the two whole stadiums
// do, and covers fewer pixels; a see-through rim or body is drawn whole.
TEST(RimmedPill, LooksAsTheTwoWholeStadiumsAndDrawsLessWhereBothAreOpaque) {
  engine::Log::SetEcho(false);
  engine::Engine eng{engine::EngineConfig{240, 160, 7, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}}};
  const std::string art = (std::filesystem::path(TRILANE_BUILD_DIR) / "content" / "art").string();
  ASSERT_GT(eng.sprites().Load(art, eng.textures()), 0);
  engine::HeadlessBackend backend(240, 160, 60);
  ASSERT_TRUE(backend.Open(eng));
  const engine::Color rim = engine::Color::Hex(0xe8fbff, 1), body = engine::Color::Hex(0x35e0ff, 1);
  // r is the outer stadium, inset the width of the rim on each side, and lessDrawn says whether
  // the rimmed version is expected to leave out the hidden part of the rim.
  struct Case {
    engine::Rect r;
    float inset;
    float bodyAlpha;
    bool lessDrawn;
  };
  const Case cases[] = {
      {{20.3f, 30.6f, 101.4f, 34.5f}, 3, 1, true},   // a tap note
      {{40, 90, 84, 23.8f}, 2, 1, true},             // a hold's end cap
      {{10, 10, 220, 74}, 3, 1, true},               // a large one
      {{60, 60, 40, 40}, 3, 1, false},               // as wide as it is high: no middle
      {{20, 30, 101, 34}, 3, 0.35f, false},          // a let-go hold: see-through
  };
  // Adds up the area of each triangle as half the cross product of two sides: (0,0), (4,0), (0,3)
  // gives |4*3 - 0*0| / 2 = 6. The absolute value makes the winding irrelevant. Overlapping
  // triangles count each time, so this measures what is painted, not what is seen.
  auto area = [](const engine::DrawList& l) {
    double a = 0;
    // Written as i + 2 < size because size() - 2 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
      const engine::Vector2 p = l.vertices[l.indices[i]].position, q = l.vertices[l.indices[i + 1]].position,
                            t = l.vertices[l.indices[i + 2]].position;
      a += std::abs((q.x - p.x) * (t.y - p.y) - (t.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r.width) + "x" + std::to_string(c.r.height));
    const engine::Color b = body.WithAlpha(c.bodyAlpha);
    engine::DrawList whole, rimmed;
    // Both lists start from the same background, so a difference between the images can only come
    // from the stadiums.
    whole.clearColor = rimmed.clearColor = engine::Color::Hex(0x102030, 1);
    play_pictures::Pill(whole, c.r, rim);
    // The reference image: the body is painted over the whole rim, shrunk by the inset on all four
    // sides. The first case turns {20.3, 30.6, 101.4, 34.5} into {23.3, 33.6, 95.4, 28.5}.
    play_pictures::Pill(whole, {c.r.x + c.inset, c.r.y + c.inset, c.r.width - 2 * c.inset, c.r.height - 2 * c.inset}, b);
    play_pictures::RimmedPill(rimmed, c.r, c.inset, rim, b);
    std::vector<uint8_t> a, z;
    ASSERT_TRUE(backend.DrawToPixels(whole, a));
    ASSERT_TRUE(backend.DrawToPixels(rimmed, z));
    ASSERT_EQ(a.size(), z.size());
    int worst = 0, inked = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      worst = std::max(worst, std::abs(a[i] - z[i]));
      // Counts bytes, not pixels: i % 4 picks the same channel of the first pixel, so one changed
      // pixel can add up to four. The first pixel is always background here, since no case reaches
      // a corner of the 240 by 160 image.
      if (a[i] != a[i % 4]) ++inked;  // not the background of the first pixel
    }
    // Two blank images would also match each other, so the comparison means something only if
    // enough was drawn.
    EXPECT_GT(inked, 500) << "the stadiums were drawn";
    EXPECT_LE(worst, 1);
    // Where both colours are opaque, at least a tenth of the painted area must be saved. A
    // see-through body blends with the rim under it, so leaving rim out there would change the
    // colour; the areas must then agree.
    if (c.lessDrawn)
      EXPECT_LT(area(rimmed), area(whole) * 0.9);
    else
      EXPECT_NEAR(area(rimmed), area(whole), 1e-3);
  }
  backend.Close();
  engine::Log::SetEcho(true);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutArt, PlayPictures, ::testing::Bool());

}  // namespace
}  // namespace trilane
