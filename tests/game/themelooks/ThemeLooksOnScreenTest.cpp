// Every shipped theme drawn as a player sees it: the background, the track and the judgment line
// of its low-tide look differ plainly from its high-tide look on screen, with the built pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "game/themes/GameThemeController.h"
#include "game/themes/MaterialRenderer.h"
#include "game/themes/Reflect.h"
#include "game/themes/ThemeLooksBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/space/Camera.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPaths.h"

namespace trilane {
namespace {

struct Mean {
  float r = 0, g = 0, b = 0;
  float DistanceTo(const Mean& o) const { return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b)); }
};

// The mean colour (0..255 a channel) of a screen rectangle, y from the bottom.
Mean MeanOf(const std::vector<uint8_t>& rgba, int x0, int y0, int w, int h) {
  Mean m;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const size_t i = (static_cast<size_t>(960 - 1 - y) * 540 + static_cast<size_t>(x)) * 4;
      m.r += rgba[i];
      m.g += rgba[i + 1];
      m.b += rgba[i + 2];
    }
  const float n = static_cast<float>(w * h);
  return {m.r / n, m.g / n, m.b / n};
}

TEST(ThemeLooksOnScreen, EveryThemesTwoLooksDifferInBackgroundTrackAndJudgmentLine) {
  test_support::LogCapture log;
  engine::Engine eng{engine::EngineConfig{}};
  eng.sprites().Load((std::filesystem::path(TRILANE_BUILD_DIR) / "content" / "art").string(), eng.textures());
  eng.scenes().Register("Game", 1, nullptr);
  eng.scenes().LoadScene("Game");
  engine::HeadlessBackend backend(540, 960, 60);
  ASSERT_TRUE(backend.Open(eng));

  engine::GameObject* cam = engine::GameObject::Create("Main Camera", nullptr);
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 20, 0};
  cam->AddComponent<engine::Camera>()->orthographicSize = 8;
  auto* theme = engine::GameObject::Create("GameThemeController", nullptr)->AddComponent<GameThemeController>();
  ThemeLooksBuilder::Fill(*theme, ThemeTable::Shipped());
  auto surface = [&](const char* name, engine::Vector3 at, engine::Vector2 size, int order) {
    engine::GameObject* o = engine::GameObject::Create(name, nullptr);
    o->transform.localPosition = at;
    auto* r = o->AddComponent<MaterialRenderer>();
    r->size = size;
    r->sortingOrder = order;
    return r;
  };
  const float lanes = 3 * ThemeLooksBuilder::kLaneWidth;
  theme->bgMeshRenderer.push_back(surface("Background", {0, 0, 0}, {9, 16}, -3));
  theme->trackMeshRenderer.push_back(surface("Track", {0, 0, 0}, {lanes, 16}, -2));
  theme->judgmentLineMeshRenderer.push_back(surface("JudgmentLine", {0, 0, -5}, {lanes + 0.4f, 0.3f}, -1));

  const char* shots = std::getenv("TRILANE_THEME_SHOTS");  // a folder: each look is saved there
  for (int n = 0; n < ThemeTable::Shipped().Count(); ++n) {
    SCOPED_TRACE(ThemeTable::Shipped().Themes()[static_cast<size_t>(n)].name);
    theme->DataReduction();
    theme->Init(n, true);
    theme->Init(n, false);
    Mean looks[2][3];
    for (int tide = 0; tide < 2; ++tide) {
      theme->ThemeChange(n, tide == 0, tide == 0);
      eng.RunFrame(1.0 / 60);
      engine::DrawList list;
      eng.Render(list);
      std::vector<uint8_t> rgba;
      ASSERT_TRUE(backend.DrawToPixels(list, rgba));
      // The judgment line sits at z = -5: 5 world units below the middle, 30 pixels a unit.
      looks[tide][0] = MeanOf(rgba, 10, 600, 60, 300);    // background beside the lanes
      looks[tide][1] = MeanOf(rgba, 200, 600, 140, 300);  // the track
      looks[tide][2] = MeanOf(rgba, 200, 328, 140, 4);    // the judgment line
      if (shots)
        backend.Screenshot(list, std::string(shots) + "/" + std::to_string(n) + (tide == 0 ? "_low.png" : "_high.png"));
    }
    for (int part = 0; part < 3; ++part)
      EXPECT_GT(looks[0][part].DistanceTo(looks[1][part]), 40.0f) << "part " << part;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Picture"), 0);
}

// The full-screen pictures of the themes not worn take no memory: wearing a theme holds its own
// (both looks) and gives back the ones of the theme worn before.
TEST(ThemeLooksOnScreen, OnlyTheWornThemesSurfacePicturesAreHeld) {
  test_support::LogCapture log;
  engine::Engine eng{engine::EngineConfig{}};
  eng.sprites().Load((std::filesystem::path(TRILANE_BUILD_DIR) / "content" / "art").string(), eng.textures());
  eng.scenes().Register("Game", 1, nullptr);
  eng.scenes().LoadScene("Game");
  auto* theme = engine::GameObject::Create("GameThemeController", nullptr)->AddComponent<GameThemeController>();
  const ThemeTable& table = ThemeTable::Shipped();
  ThemeLooksBuilder::Fill(*theme, table);
  auto held = [&](int n) {
    int count = 0;
    for (bool low : {true, false})
      for (const auto* list : {&table.Themes()[static_cast<size_t>(n)].Look(low).background,
                               &table.Themes()[static_cast<size_t>(n)].Look(low).track})
        for (const Material& m : *list) count += eng.sprites().Find(m.sprite) != nullptr;
    return count;
  };
  ASSERT_GE(table.Count(), 2);
  for (int n = 0; n < table.Count(); ++n) EXPECT_EQ(held(n), 0) << "theme " << n << " before any is worn";
  const size_t before = eng.textures().all().size();
  for (int worn : {1, 0}) {
    SCOPED_TRACE("wearing theme " + std::to_string(worn));
    theme->ThemeChange(worn, true, true);
    theme->ThemeChange(worn, false, false);
    for (int n = 0; n < table.Count(); ++n)
      if (n == worn) EXPECT_EQ(held(n), 4) << "both backgrounds and the track in each look";
      else EXPECT_EQ(held(n), 0) << "theme " << n;
  }
  EXPECT_EQ(eng.textures().all().size(), before + 3) << "theme 0's two backgrounds and its track";
  theme->ThemeBg(2);
  EXPECT_NE(eng.sprites().Find(table.Themes()[2].Look(true).background.front().sprite), nullptr) << "a preview";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Picture"), 0);
}

// A white square at its object, as a note stands in for it.
class Square : public engine::Renderer {
 public:
  void Render(engine::DrawList& list, const engine::Camera& camera) override {
    const engine::Vector3 at = camera.WorldToScreenPoint(transform().position());
    list.FillRect({at.x - 20, at.y - 20, 40, 40}, engine::Color(1, 1, 1, 1));
  }
};

// The notes mirrored in the track beyond the judgment line: faint, fainter the farther they are,
// only below the line and only on the track.
TEST(ThemeLooksOnScreen, NotesAreMirroredFaintlyInTheTrackBelowTheLine) {
  engine::Engine eng{engine::EngineConfig{}};
  eng.scenes().Register("Game", 1, nullptr);
  eng.scenes().LoadScene("Game");
  engine::HeadlessBackend backend(540, 960, 60);
  ASSERT_TRUE(backend.Open(eng));
  engine::GameObject* cam = engine::GameObject::Create("Main Camera", nullptr);
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 20, 0};
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = 8;  // 60 pixels a unit; z = 0 is the middle of the screen
  camera->backgroundColor = engine::Color(0, 0, 0, 1);

  engine::GameObject* line = engine::GameObject::Create("RhythmLine", nullptr);
  line->transform.localPosition = {0, 0, -2};
  engine::GameObject* notes = engine::GameObject::Create("actNotesParent", nullptr);
  auto note = [&](float x, float z) {
    engine::GameObject* o = engine::GameObject::Create("Note", notes);
    o->transform.localPosition = {x, 0, z};
    o->AddComponent<Square>()->sortingOrder = 10;
  };
  note(-2.08f, -1);  // 1 unit above the line
  note(0, 1);        // 3 units above
  note(2.08f, -4);   // past the line
  note(4.5f, 0);     // beside the track
  auto* reflect = engine::GameObject::Create("Reflection", line)->AddComponent<Reflect>();
  reflect->reflected = {notes};
  reflect->width = 3 * ThemeLooksBuilder::kLaneWidth;
  reflect->fadeDistance = 6;
  reflect->strength = 0.3f;
  reflect->sortingOrder = -1;

  eng.RunFrame(1.0 / 60);
  engine::DrawList list;
  eng.Render(list);
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(backend.DrawToPixels(list, rgba));
  // The red of the pixel at screen x, y (from the bottom), for a world point.
  auto at = [&](float x, float z) {
    const int px = static_cast<int>(270 + x * 60), py = static_cast<int>(480 + z * 60);
    return static_cast<int>(rgba[(static_cast<size_t>(960 - 1 - py) * 540 + static_cast<size_t>(px)) * 4]);
  };
  EXPECT_EQ(at(-2.08f, -1), 255) << "the note itself";
  const int near = at(-2.08f, -3), far = at(0, -5);
  EXPECT_GT(near, 30) << "the reflection of the note 1 unit above the line";
  EXPECT_LT(near, 128) << "a reflection is faint";
  EXPECT_GT(far, 10);
  EXPECT_LT(far, near) << "farther from the line, fainter";
  EXPECT_EQ(at(2.08f, 0), 0) << "nothing is mirrored above the line";
  EXPECT_EQ(at(4.5f, -4), 0) << "nothing is mirrored beside the track";
}

}  // namespace
}  // namespace trilane
