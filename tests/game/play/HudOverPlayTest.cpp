// The HUD over a song in play, as a player sees it drawn: notes pass under the HUD, never through
// it, and the streak stays off the notes' way down to the judgment line.
#include <gtest/gtest.h>

#include "game/play/LevelRun.h"
#include "game/play/RhythmLine.h"
#include "game/play/RunRecord.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UITemplates.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
#include "game/themes/GameThemeController.h"
#include "game/themes/MaterialRenderer.h"
#include "game/themes/ThemeClickItem.h"
#include "game/themes/ThemeTapItem.h"
#include "game/themes/ThemeTransitionItem.h"
#include "game/play/PlayFieldRenderer.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Animator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIQueries.h"
#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

class HudOverPlay : public PlayRig {
 public:
  // A later launch's song of taps in every lane, started from the home panel, HUD up.
  void StartSong() {
    std::vector<ChartEvent> taps;
    for (int i = 0; i < 40; ++i) taps.push_back({kRate * 2 + i * kRate / 4, kRate * 2 + i * kRate / 4, 1});
    StartSong(taps);
  }
  void StartSong(const std::vector<ChartEvent>& chart) {
    RegisterUITemplates(*eng);
    Play(chart, 14);
    root = InternalUIRootUIPanel::Instance();
    ASSERT_NE(root, nullptr);
    Frames(90);  // the Play button's delay
    InternalStartPlayUIPanel* home = root->GetInternalStartUIPanel();
    home->guideButton->onClick.Invoke();  // the first-run guide lies over Play
    home->PlayButtonClick();
    Frames(60);
    hud = root->GetInternalUIController();
    ASSERT_NE(hud, nullptr);
    hud->StopButtonHide(true);  // as on a later launch
    ASSERT_TRUE(hud->gameObject()->activeInHierarchy());
  }
  // Screen y of the judgment line (pixels from the bottom).
  float LineY() const { return ScreenOf(runner->rhythmLine->transform().position()).y; }

  InternalUIRootUIPanel* root = nullptr;
  InternalUIController* hud = nullptr;
};

// Pixels of the drawn frame, rows from the top.
struct Frame {
  std::vector<uint8_t> rgba;
  uint32_t At(int x, int yFromBottom) const {
    const size_t i = (static_cast<size_t>(960 - 1 - yFromBottom) * 540 + static_cast<size_t>(x)) * 4;
    return uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
  }
};

TEST_F(HudOverPlay, NotesPassUnderTheHudWithoutShowingThroughIt) {
  StartSong();
  if (HasFatalFailure()) return;
  engine::HeadlessBackend backend(540, 960, 60);
  ASSERT_TRUE(backend.Open(*eng));
  engine::Rect bar;
  ASSERT_TRUE(engine::ScreenRectOf(hud->progressScoreUIPanel->progressBG, bar));
  // The HUD's parts over the lanes: the progress bar's track and the hearts.
  struct Spot {
    const char* what;
    engine::Rect rect;
  };
  std::vector<Spot> spots{{"the progress bar", bar}};
  for (engine::GameObject* heart : hud->HPList)
    if (engine::Rect r; engine::ScreenRectOf(heart, r)) spots.push_back({"a heart", r});

  engine::DrawList list;
  Frame empty;
  eng->Render(list);
  ASSERT_TRUE(backend.DrawToPixels(list, empty.rgba));
  // Each spot's centre line, drawn with notes passing under it, looks as it does with none.
  int checked = 0, showing = 0;
  for (int frame = 0; frame < 900 && !runner->GetIsSuccess() && showing < 3; ++frame) {
    Frames(1);
    std::vector<std::pair<const Spot*, engine::Vector2>> under;
    // A tap note is about 100 pixels wide: its middle and points 40 pixels to either side.
    for (NoteObject* n : runner->LiveNotes())
      for (float dx : {-40.0f, 0.0f, 40.0f}) {
        const engine::Vector2 at = ScreenOf(n->transform().position()) + engine::Vector2{dx, 0};
        // The bar's filled part grows as the song goes on; only its unfilled part is the same as
        // on the first frame.
        const float filled = bar.x + bar.width * hud->progressScoreUIPanel->progressImage->fillAmount + 4;
        for (const Spot& s : spots)
          if (s.rect.Contains(at) && (&s != &spots.front() || at.x > filled)) under.push_back({&s, at});
      }
    if (under.empty()) continue;
    eng->Render(list);
    Frame now;
    ASSERT_TRUE(backend.DrawToPixels(list, now.rgba));
    for (const auto& [spot, at] : under) {
      const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
      ++checked;
      const bool same = now.At(x, y) == empty.At(x, y);
      showing += !same;
      EXPECT_TRUE(same) << "a note shows through " << spot->what << " at " << x << "," << y << ": " << std::hex
                        << now.At(x, y) << " instead of " << empty.At(x, y);
    }
  }
  EXPECT_GT(checked, 0) << "no note passed under the HUD";
  backend.Close();
}

// The score's pill turns to its phase colour while the song is in its high-tide look, from a
// theme mark to the next, and back at the next and at a restart.
TEST_F(HudOverPlay, TheScoreTurnsToItsPhaseColourInTheHighTideLook) {
  StartSong({{kRate * 3, kRate * 3, 88}, {kRate * 5, kRate * 5, 88}, {kRate * 6, kRate * 6, 1}, {kRate * 7, kRate * 7, 88},
             {kRate * 12, kRate * 12, 0, "1000"}});
  if (HasFatalFailure()) return;
  engine::Image* pill = hud->progressScoreUIPanel->scoreTextBG;
  ASSERT_NE(pill, nullptr);
  const engine::Color resting = pill->color;
  for (int change : {1, 2, 3}) {
    SCOPED_TRACE("after mark " + std::to_string(change));
    ASSERT_TRUE(RunUntil([&] { return runner->ThemeChangeNumber() == change; }, 600));
    Frames(1);
    if (change % 2) EXPECT_EQ(pill->color, engine::Color(0.988f, 0.886f, 0.411f, 1));
    else EXPECT_EQ(pill->color, resting);
  }
  runner->RestartLevel();
  Frames(2);
  EXPECT_EQ(pill->color, resting);
}

// Every text on screen that reads a streak ("STREAK  N").
std::vector<engine::Text*> StreakTextsShown(engine::Engine& eng) {
  std::vector<engine::Text*> all, shown;
  for (int i = 0; i < eng.scenes().sceneCount(); ++i)
    for (const auto& top : eng.scenes().GetSceneAt(i)->roots())
      if (top->activeSelf()) top->GetComponentsInChildren(false, all);
  for (engine::Text* t : all)
    if (t->text.rfind("STREAK", 0) == 0) shown.push_back(t);
  return shown;
}

TEST_F(HudOverPlay, TheStreakReadsOnceAtItsMilestonesAndStaysOffTheNotesWayToTheLine) {
  StartSong();
  if (HasFatalFailure()) return;
  RunRecord record;  // the run counts; the HUD shows each judgment it is told of
  auto perfects = [&](int n) {
    for (int i = 0; i < n; ++i)
      if (record.Judge(ComboType::Prefect)) hud->ShowJudgment(RunJudgment{0, ComboType::Prefect, &record});
    Frames(1);
  };
  perfects(9);
  EXPECT_TRUE(StreakTextsShown(*eng).empty()) << "a streak of 9 is no milestone";
  perfects(3);
  const std::vector<engine::Text*> streaks = StreakTextsShown(*eng);
  ASSERT_EQ(streaks.size(), 1u) << "one streak text at the milestone of 10";
  EXPECT_EQ(streaks[0]->text, "STREAK  10");
  engine::DrawList list;
  eng->Render(list);
  const engine::Rect streak = streaks[0]->drawnBlock();
  ASSERT_GT(streak.width, 0) << "the streak is drawn";
  // The lanes run across the middle of the screen from the top down to the line and the rings
  // around it; the streak reads below them.
  const float ringsBottom = LineY() - 48;
  EXPECT_LT(streak.yMax(), ringsBottom) << "the streak's top is at " << streak.yMax() << ", the line at " << LineY();
  EXPECT_GT(streak.y, 0);
}

// The widest that any drawn part under `root` gets, in world units, and whether all of them draw
// under the notes.
struct EffectSpan {
  float widest = 0;
  int topOrder = -1000;
};
void Measure(engine::GameObject* root, EffectSpan& span) {
  std::vector<MaterialRenderer*> parts;
  root->GetComponentsInChildren(false, parts);
  for (MaterialRenderer* r : parts) {
    if (!r->sharedMaterial) continue;
    span.widest = std::max(span.widest, r->DrawnSize().x);
    span.topOrder = std::max(span.topOrder, r->sortingOrder);
  }
}

TEST_F(HudOverPlay, TheThemesHitEffectsPlayInsideTheLaneThatWasHitAndUnderTheNotes) {
  cache->comboCount = {10, 25, 50};  // the save store's streak milestones, as the tables set them
  StartSong();
  if (HasFatalFailure()) return;
  GameThemeController* theme = GameThemeController::Instance();
  ASSERT_NE(theme, nullptr);
  RhythmLine* line = runner->rhythmLine;
  const float laneWidth = std::abs(line->GetRhythmPoint(1).x - line->GetRhythmPoint(0).x);
  RunRecord record;
  EffectSpan span;
  // Up the tap effect's levels to past its first streak milestone, lane after lane.
  for (int i = 0; i < 60; ++i) {
    const int lane = (i * 2) % 3;
    ASSERT_TRUE(record.Judge(ComboType::Prefect));
    RunJudgment hit{lane, ComboType::Prefect, &record};
    hit.posZ = line->transform().position().z;
    hud->ShowJudgment(hit);
    SCOPED_TRACE("streak " + std::to_string(record.combo) + ", lane " + std::to_string(lane));
    const float laneX = line->GetRhythmPoint(lane).x;
    ThemeTapItem* tap = theme->Hud().tapItem;
    ASSERT_NE(tap, nullptr);
    ASSERT_NE(tap->currentAnimator, nullptr);
    EXPECT_NEAR(tap->currentAnimator->transform().position().x, laneX, 0.01f) << "the burst";
    const int streak = record.combo;
    if (streak == 10 || streak == 25 || streak == 50) {
      EXPECT_TRUE(tap->ComboShowing());
      EXPECT_NEAR(tap->goCombos->transform.position().x, laneX, 0.01f) << "the streak ring, at the milestone's lane";
    }
    ThemeClickItem* click = theme->Hud().clickItem;
    ASSERT_NE(click, nullptr);
    EXPECT_NEAR(click->themeClick[static_cast<size_t>(lane)]->transform.position().x, laneX, 0.01f) << "the flash";
    for (int f = 0; f < 6; ++f) {
      Frames(1);
      Measure(tap->gameObject(), span);
      Measure(click->gameObject(), span);
    }
  }
  EXPECT_LE(span.widest, laneWidth + 0.01f) << "an effect spills out of its lane";
  // What every kind of note draws with, from the notes' own templates.
  int lowest = 1000;
  for (const auto& [name, make] : runner->noteObjs) {
    engine::GameObject* note = make(nullptr);
    std::vector<engine::Renderer*> drawn;
    note->GetComponentsInChildren(true, drawn);
    for (engine::Renderer* r : drawn) lowest = std::min(lowest, r->sortingOrder);
    engine::GameObject::Destroy(note);
  }
  ASSERT_LT(lowest, 1000);
  EXPECT_LT(span.topOrder, lowest) << "an effect draws over the notes";
}

// The transition's band lies across the line for a whole high tide: the line and the lanes'
// edges and targets draw over it, so the player always sees where to hit.
TEST_F(HudOverPlay, TheTransitionBandLiesUnderTheLineAndTheLanes) {
  StartSong();
  if (HasFatalFailure()) return;
  GameThemeController* theme = GameThemeController::Instance();
  ASSERT_NE(theme, nullptr);
  theme->TransitionThemeChange(theme->ThemeNumber(), true);
  ThemeTransitionItem* transition = theme->Hud().transitionItem;
  ASSERT_NE(transition, nullptr);
  std::vector<MaterialRenderer*> band;
  transition->gameObject()->GetComponentsInChildren(true, band);
  ASSERT_FALSE(band.empty());
  std::vector<engine::Renderer*> above{runner->rhythmLine->gameObject()->GetComponent<PlayFieldRenderer>()};
  for (MaterialRenderer* line : theme->judgmentLineMeshRenderer) above.push_back(line);
  for (MaterialRenderer* part : band)
    for (engine::Renderer* r : above) {
      ASSERT_NE(r, nullptr);
      EXPECT_LT(part->sortingOrder, r->sortingOrder);
    }
}

}  // namespace
}  // namespace trilane::test
