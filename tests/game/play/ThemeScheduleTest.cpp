/*
 * The tests play short charts through the rig and check what a theme mark, a chart row whose third
 * value is 88, does to the song's look, its live notes and its scroll speed. A test makes its
 * choices of theme, templates or pictures before Play, then steps frames until the runner's
 * ThemeChangeNumber, its sample time or a live note reaches the state it wants. It then compares
 * the single GameThemeController and the note objects with the theme table or with values read
 * earlier. The first test needs no game and checks the list of theme stages alone.
 */
#include <gtest/gtest.h>

#include "game/play/ThemeStages.h"
#include <filesystem>
#include <optional>
#include <cmath>

#include "game/play/NoteShortItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/SpriteCatalog.h"
#include "platform/engine/space/Camera.h"
#include "game/themes/GameThemeController.h"
#include "game/themes/ThemeTable.h"
#include "game/ui/UITemplates.h"
#include "tests/game/play/PlayTestRig.h"
#include "tests/support/TestPaths.h"

namespace trilane::test {
namespace {

// An empty list answers -1. ProGettThemeStageNumber looks at the next stage without moving on,
// while GettThemeStageNumber returns it and advances, so with 4 and 5 queued a look gives 4 and
// three reads give 4, 5, 4.
TEST(ThemeStages, AreReadInTurnAndWrapRound) {
  ThemeStages stages;
  EXPECT_EQ(stages.GettThemeStageNumber(), -1);
  EXPECT_EQ(stages.ProGettThemeStageNumber(), -1);
  for (int n : {4, 5}) stages.SettThemeStageNumber(n);
  EXPECT_EQ(stages.ProGettThemeStageNumber(), 4);
  EXPECT_EQ(stages.GettThemeStageNumber(), 4);
  EXPECT_EQ(stages.GettThemeStageNumber(), 5);
  EXPECT_EQ(stages.GettThemeStageNumber(), 4);
}

class ThemeSchedule : public PlayRig {};

TEST_F(ThemeSchedule, MarksFlipTheLookAndLiveNotesSwapTheirVisualWithoutMoving) {
  // Times are in samples, kRate to the second. The marks at 2 s and 4 s lie before the note at 5
  // s, so that note is still on its way when the second mark flips the look.
  Play({{kRate * 2, kRate * 2, 88}, {kRate * 4, kRate * 4, 88}, {kRate * 5, kRate * 5, 1}, {kRate * 6, kRate * 6, 0, "1000"}},
       8);
  GameThemeController* theme = GameThemeController::Instance();
  ASSERT_NE(theme, nullptr);
  EXPECT_TRUE(theme->IsLowTide());
  ASSERT_TRUE(RunUntil([&] { return runner->ThemeChangeNumber() == 1; }, 400));
  EXPECT_FALSE(theme->IsLowTide()) << "the first mark switches to high tide";
  EXPECT_GE(runner->CurSampleTime(), kRate * 2);

  NoteObject* note = nullptr;
  // The note is caught after the first mark and before the second, so it must already wear its
  // high-tide item. That gives the later swap to low tide something to change.
  ASSERT_TRUE(RunUntil([&] { return (note = NoteAt(0)) != nullptr; }, 400));
  ASSERT_FALSE(note->allNormalHighTide.empty());
  EXPECT_EQ(note->goNoteItem, note->allNormalHighTide[0]);
  ASSERT_TRUE(RunUntil([&] { return runner->ThemeChangeNumber() == 2; }, 400));
  // The position is read just before one more frame is run. In that frame the note should only
  // travel NoteSpeed() / 60, for example 0.2 units at 12 units/s, so a swap that also shifted the
  // note by more than the 0.05 tolerance would show.
  float before = note->transform().position().z;
  Frames(1);
  EXPECT_TRUE(theme->IsLowTide()) << "the second mark switches back";
  EXPECT_EQ(note->goNoteItem, note->allNormalLowTide[0]);
  EXPECT_NEAR(note->transform().position().z, before - runner->NoteSpeed() / 60, 0.05f) << "the swap does not move it";
}

// A song's theme is made once: the set-up when the song has loaded makes each look's five items
// once, and a restart or an endless cycle of the same song makes nothing new.
TEST_F(ThemeSchedule, ASongsThemeIsSetUpOnceAndARestartOrAnEndlessCycleMakesNothingNew) {
  RegisterUITemplates(*eng);  // with the home panel, which sets the theme up when a song loads
  GameThemeController* theme = GameThemeController::Instance();
  ASSERT_NE(theme, nullptr);
  int made = 0;
  // Each template is replaced by one that counts and then calls the original. The init-capture
  // copies the original before the assignment; a wrapper that looked the template up in the list
  // would call itself. This has to be done before Play, because loading the song makes the items.
  for (auto* list : {&theme->themeTapItemListLowTide, &theme->themeTapItemListHighTide, &theme->themeClickItemListLowTide,
                     &theme->themeClickItemListHighTide, &theme->comboListLowTide, &theme->comboListHighTide,
                     &theme->comboCountListLowTide, &theme->comboCountListHighTide, &theme->transitionListLowTide,
                     &theme->transitionListHighTide})
    for (ThemeItemTemplate& make : *list)
      make = [inner = make, &made](engine::GameObject* parent) {
        ++made;
        return inner(parent);
      };
  Play({{kRate * 2, kRate * 2, 88}, {kRate * 3, kRate * 3, 1}, {kRate * 6, kRate * 6, 0, "1000"}}, 8);
  Frames(2);
  EXPECT_EQ(made, 10) << "five items in each of the song's two looks";
  // The pointers are kept as well as the count, so that the check after the restart and the cycle
  // proves the same objects are still in use, in the same order.
  const std::vector<engine::GameObject*> items = theme->AllMade();
  EXPECT_EQ(items.size(), 10u);
  runner->RestartLevel();
  Frames(2);
  runner->SpeedUpAndStart();
  Frames(2);
  EXPECT_EQ(made, 10);
  EXPECT_EQ(theme->AllMade(), items);
  EXPECT_TRUE(theme->IsLowTide());
  EXPECT_NE(theme->Hud().tapItem, nullptr);
}

// The player's theme is not the first one: notes show in its colours, in each look in turn.
TEST_F(ThemeSchedule, LiveNotesWearThePlayersThemeInEachLook) {
  cache->PlayerDefaultTheme(2);
  Play({{kRate * 2, kRate * 2, 1}, {kRate * 3, kRate * 3, 88}, {kRate * 4, kRate * 4, 1}, {kRate * 6, kRate * 6, 0, "1000"}},
       8);
  // The stages of the pass, as the home panel fills them once the song has loaded.
  runner->themeStages.InitThemeStage();
  // With theme 2 as the stage queued here, reads wrap back to it. The mark therefore changes the
  // look and not the theme, and both colours can be compared with one table entry.
  runner->themeStages.SettThemeStageNumber(2);
  const ThemeEntry& chosen = ThemeTable::Shipped().Themes().at(2);
  // If both looks had the same colour, the last check would pass even when the mark changed
  // nothing.
  ASSERT_NE(chosen.Look(true).note.color, chosen.Look(false).note.color) << "the two looks must differ";
  // Gives nullopt when the note has no item, the item is inactive or it has no NoteShortItem. A
  // note that shows nothing is thus told apart from one in the wrong colour, and has_value() must
  // be checked before the result is dereferenced.
  auto shownColor = [](NoteObject* note) -> std::optional<engine::Color> {
    if (!note->goNoteItem || !note->goNoteItem->activeSelf()) return std::nullopt;
    if (auto* item = note->goNoteItem->GetComponent<NoteShortItem>()) return item->color;
    return std::nullopt;
  };
  NoteObject* note = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (note = NoteAt(0)) != nullptr; }, 400));
  ASSERT_TRUE(shownColor(note).has_value()) << "the note shows nothing in theme 2";
  EXPECT_EQ(*shownColor(note), chosen.Look(true).note.color);
  ASSERT_TRUE(RunUntil([&] { return runner->ThemeChangeNumber() == 1; }, 400));
  Frames(1);
  ASSERT_TRUE(RunUntil([&] { return (note = NoteAt(1)) != nullptr; }, 400));
  ASSERT_TRUE(shownColor(note).has_value());
  EXPECT_EQ(*shownColor(note), chosen.Look(false).note.color) << "after the mark, the high-tide look";
}

// Each theme's notes have their own picture, taps and holds alike, and a build without the
// picture still draws the note as its plain shape.
TEST_F(ThemeSchedule, NotesAreDrawnWithTheirThemesPicture) {
  const std::string art = (std::filesystem::path(TRILANE_BUILD_DIR) / "content" / "art").string();
  // Without loaded pictures the notes fall back to their plain shape, so the test stops here if
  // none were found.
  ASSERT_GT(eng->sprites().Load(art, eng->textures()), 0);
  cache->PlayerDefaultTheme(1);
  // The single note and the start of the hold share the time 2 s, so both are alive together and
  // can be checked in one pass.
  Play({{kRate * 2, kRate * 2, 1}, {kRate * 2, kRate * 3, 16}, {kRate * 3, kRate * 3, 16}, {kRate * 6, kRate * 6, 0, "1000"}},
       8);
  const std::string picture = ThemeTable::Shipped().Themes().at(1).Look(true).note.sprite;
  const engine::Sprite* sprite = eng->sprites().Find(picture);
  ASSERT_NE(sprite, nullptr) << picture;
  // Drawn from the picture: a corner of the texture region the picture has on its page.
  auto fromPicture = [&](const engine::DrawList& list) {
    // A matching texture is not enough, since a page can hold several pictures. The vertices that
    // each command's indices reach are searched for the corner of this picture's own region.
    for (const engine::DrawCommand& c : list.commands) {
      if (c.kind != engine::DrawCommand::Kind::Triangles || c.texture != sprite->texture) continue;
      for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        const engine::Vector2 uv = list.vertices[list.indices[i]].uv;
        std::vector<engine::Rect> regions{sprite->uv};
        // The smaller copies of the picture have regions of their own, and a note drawn from one
        // of them counts too.
        for (const engine::SpriteLevel& level : sprite->smaller) regions.push_back(level.uv);
        for (const engine::Rect& r : regions)
          if (std::abs(uv.x - r.x) < 1e-4f && std::abs(uv.y - r.y) < 1e-4f) return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(RunUntil([&] { return NoteAt(0) && NoteAt(1); }, 400));
  for (int index : {0, 1}) {
    SCOPED_TRACE(index == 0 ? "one note" : "the other");
    std::vector<engine::Renderer*> drawn;
    NoteAt(index)->goNoteItem->GetComponentsInChildren(false, drawn);
    ASSERT_FALSE(drawn.empty());
    engine::DrawList list;
    // Rendering into a fresh list keeps the rest of the scene out, so a match can come only from
    // this note's renderers.
    for (engine::Renderer* r : drawn) r->Render(list, *runner->mainCamera);
    EXPECT_TRUE(fromPicture(list)) << "drawn without " << picture;
  }
}

TEST_F(ThemeSchedule, TheSpeedRampRunsOnlyInTheWindowBeforeTheFirstMark) {
  Play({{kRate * 3, kRate * 3, 88}, {kRate * 6, kRate * 6, 0, "1000"}}, 8);
  // The test song ramps from 10 to 14 units/s over Time5 (1 s) before the mark.
  RhythmGameControllerTestAccess::SetSpeeds(*runner, 10, 14);
  // 2.5 s is halfway through the ramp from 2 s to 3 s, so the speed should be 10 + (14 - 10) * 0.5
  // = 12. The ramp gains 4 units/s in a second, so the tolerance of 0.3 allows 0.075 s, between
  // four and five frames.
  ASSERT_TRUE(RunUntil([&] { return runner->Player().GetProcessedSampleTime() >= kRate * 5 / 2; }, 400));
  EXPECT_NEAR(runner->LevelSpeed(), 12, 0.3f);
  ASSERT_TRUE(RunUntil([&] { return runner->ThemeChangeNumber() == 1; }, 400));
  float after = runner->LevelSpeed();
  EXPECT_NEAR(after, 14, 0.3f);
  Frames(60);
  // The comparison is exact because nothing may touch the speed any more, not even by a rounding
  // step.
  EXPECT_EQ(runner->LevelSpeed(), after) << "no ramp after the first mark";
}

}  // namespace
}  // namespace trilane::test
