// The HUD over a song in play, as a player sees it drawn: notes pass under the HUD, never through
// it, and the streak stays off the notes' way down to the judgment line.
#include <gtest/gtest.h>

#include "game/play/LevelRun.h"
#include "game/play/RunRecord.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UITemplates.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/ProgressScoreUIPanel.h"
#include "platform/engine/backend/headless/HeadlessBackend.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/Button.h"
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
    RegisterUITemplates(*eng);
    std::vector<ChartEvent> taps;
    for (int i = 0; i < 40; ++i) taps.push_back({kRate * 2 + i * kRate / 4, kRate * 2 + i * kRate / 4, 1});
    Play(taps, 14);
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

TEST_F(HudOverPlay, TheStreakStaysOffTheNotesWayToTheLine) {
  StartSong();
  if (HasFatalFailure()) return;
  RunRecord record;  // the run counts; the HUD shows each judgment it is told of
  for (int i = 0; i < 12; ++i)
    if (record.Judge(ComboType::Prefect)) hud->ShowJudgment(RunJudgment{0, ComboType::Prefect, &record});
  engine::DrawList list;
  eng->Render(list);
  ASSERT_TRUE(hud->comboText->gameObject()->activeInHierarchy());
  const engine::Rect streak = hud->comboText->drawnBlock();
  ASSERT_GT(streak.width, 0) << "the streak is drawn";
  // The lanes run across the middle of the screen from the top down to the line and the rings
  // around it; the streak reads below them.
  const float ringsBottom = LineY() - 48;
  EXPECT_LT(streak.yMax(), ringsBottom) << "the streak's top is at " << streak.yMax() << ", the line at " << LineY();
  EXPECT_GT(streak.y, 0);
}

}  // namespace
}  // namespace trilane::test
