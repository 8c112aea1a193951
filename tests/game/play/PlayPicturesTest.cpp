// The play field draws its notes and bursts from the build's pictures, and from triangle shapes
// when the pictures are not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "game/play/NoteHitEffect.h"
#include "game/play/NoteLongItem.h"
#include "game/play/NoteShortItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/space/Camera.h"

namespace trilane {
namespace {

struct PlayPictures : ::testing::TestWithParam<bool> {
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine_ = std::make_unique<engine::Engine>(
        engine::EngineConfig{540, 960, 7, engine::DateTime{2026, 12, 22, 10, 0, 0, 0}});
    engine_->scenes().Register("Level", 1, nullptr);
    engine_->scenes().LoadScene("Level");
    camera_ = engine::GameObject::Create("Main Camera", nullptr)->AddComponent<engine::Camera>();
    camera_->transform().localPosition = {0, 10, 0};
    if (GetParam()) {
      const std::string art = (std::filesystem::path(TRILANE_BUILD_DIR) / "content" / "art").string();
      ASSERT_GT(engine_->sprites().Load(art, engine_->textures()), 0);
    }
    engine_->RunFrame(1.0 / 60);
  }
  void TearDown() override {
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
    if (const engine::Sprite* s = engine_->sprites().Find(name)) {
      out.insert(s->texture);
      for (const engine::SpriteLevel& level : s->smaller) out.insert(level.texture);
    }
    return out;
  }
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
    if (art)
      EXPECT_TRUE(Within(used, Picture(c.picture))) << c.what;
    else
      EXPECT_EQ(used, (std::set<engine::TextureId>{0})) << c.what;
  }
  // A hold note: its head and cap from the note picture; its body stays a gradient.
  std::set<engine::TextureId> used = Textures([&](engine::DrawList& l) { hold->Render(l, *camera_); });
  if (art) {
    EXPECT_TRUE(used.count(0));
    used.erase(0);
    EXPECT_TRUE(Within(used, Picture("play/note")));
  } else
    EXPECT_EQ(used, (std::set<engine::TextureId>{0}));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutArt, PlayPictures, ::testing::Bool());

}  // namespace
}  // namespace trilane
