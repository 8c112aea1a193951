/*
 * Plays short charts through the real level runner and checks how a pass ends, pauses, restarts
 * and is given up. Event times are in samples, kRate to the second; code 1 is a note and the text
 * "1000" is the end mark. A win shows in two steps: GetIsSuccess turns true when the song ends,
 * and TouchEnable turns false later, when the result is up, so tests wait for them in that order.
 * TouchEnable is also false during a pause. Except in the last test, which builds the screens and
 * presses their buttons, there is no home panel and Play starts the pass at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UITemplates.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/GoldAward.h"
#include "game/ui/level/InternalUIController.h"
#include "game/ui/level/SettlementUIPanel.h"
#include "game/ui/level/StopUIPanel.h"
#include "platform/engine/ui/Button.h"
#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

class Run : public PlayRig {};

TEST_F(Run, ProgressStaysWithinZeroAndOneAcrossTheEndMark) {
  Play({{kRate / 2, kRate / 2, 0, "1000"}}, 3);
  // Each starts at the opposite end of the range, so the exact checks below prove both that 0 and
  // 1 were reached and that neither was passed.
  float lowest = 1, highest = 0;
  // 150 frames are 2.5 s: 1 s of lead-in, 0.5 s to the end mark and about 1 s beyond it. The clip
  // lasts 3 s, so progress is full at the end mark and not at the end of the audio.
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    lowest = std::min(lowest, runner->GetMusicProgress());
    highest = std::max(highest, runner->GetMusicProgress());
  }
  EXPECT_TRUE(runner->GetIsSuccess());
  EXPECT_EQ(lowest, 0.0f);
  EXPECT_EQ(highest, 1.0f);
  EXPECT_EQ(runner->CurrentGameData().Progress, runner->GetMusicProgress());
}

TEST_F(Run, ASongWhoseAudioEndsBeforeItsEndMarkEndsWithTheAudio) {
  struct Case {
    const char* name;
    std::vector<ChartEvent> chart;  // over one second of audio
    const char* logged;
  };
  const Case cases[] = {
      {"end mark past the audio",
       {{kRate / 2, kRate / 2, 1}, {kRate * 2, kRate * 2, 1}, {kRate * 3, kRate * 3, 0, "1000"}},
       "the clip of \"TestSong\" is 2 s short of its end mark: it ends at 1 s, the end mark is at 3 s; the song ends "
       "with its audio (1 note past its end left out)"},
      {"no end mark",
       {{kRate / 2, kRate / 2, 1}, {kRate * 2, kRate * 2, 1}},
       "the chart of \"TestSong\" has no end mark; the song ends with its audio at 1 s (1 note past its end left out)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rig and its runner are shared by both cases, so a line logged by the first must not
    // satisfy the second.
    lines.clear();
    Play(c.chart, 1);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(c.logged) != std::string::npos; }),
              lines.end());
    // Of the notes at 0.5 s and 2 s only the first lies within the 1 s clip. The end mark is not
    // counted among these events either.
    EXPECT_EQ(runner->NewEvents().size(), 1u) << "the note past the audio is left out";
    ASSERT_TRUE(RunUntil([&] { return runner->GetIsSuccess(); }, 60 * 5)) << "the pass ends with the audio";
    EXPECT_EQ(runner->GetMusicProgress(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return !runner->TouchEnable; }, 3000)) << "the result is up";
    EXPECT_TRUE(runner->CurrentGameData().IsSuccess);
  }
}

// The last note, just before a short clip runs out, is still falling when the pass is won: it
// cannot take the last heart of a song that has ended.
TEST_F(Run, ANoteStillFallingWhenTheClipPlaysOutCostsNothing) {
  // The note is due at 0.97 s and the clip ends at 1 s, so it could only be judged a miss after
  // the audio has run out. With one heart left, that miss would be a death.
  Play({{kRate * 97 / 100, kRate * 97 / 100, 1}, {kRate * 3, kRate * 3, 0, "1000"}}, 1);
  RhythmGameControllerTestAccess::Hp(*runner) = 1;
  ASSERT_TRUE(RunUntil([&] { return runner->GetIsSuccess(); }, 60 * 5));
  ASSERT_TRUE(RunUntil([&] { return !runner->TouchEnable; }, 3000)) << "the result is up";
  EXPECT_FALSE(runner->IsDeathPending());
  EXPECT_EQ(runner->HP(), 1);
  EXPECT_TRUE(runner->MissTimes().empty());
  EXPECT_TRUE(runner->CurrentGameData().IsSuccess);
}

TEST_F(Run, InfiniteModeEndsAfterItsThirdPass) {
  Play({{kRate, kRate, 0, "1000"}}, 3);
  runner->SetIfiniteMode(true);
  std::vector<int> counts;
  std::vector<int> levels;
  int lastCount = 0;
  // Samples the endless count after each frame and stores the speed level whenever it changes. The
  // count rises at the end of a cycle, while the level is still that of the cycle just played,
  // hence levels 0, 1, 2 for counts 1, 2, 3. The limit of 6000 frames (100 s) stops a run that
  // never ends.
  for (int i = 0; i < 6000 && runner->TouchEnable; ++i) {
    Frames(1);
    int count = runner->CurrentGameData().IfiniteCount;
    if (count != lastCount) {
      counts.push_back(count);
      levels.push_back(runner->SpeedUpLevel());
      lastCount = count;
    }
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(runner->TouchEnable) << "the result is up";
  EXPECT_FALSE(runner->Playing());
  EXPECT_TRUE(runner->CurrentGameData().IsSuccess);
  EXPECT_TRUE(runner->CurrentGameData().IsIfiniteMode);
  // The third pass uses the third factor: 10 * 1.2 = 12 units per second.
  EXPECT_FLOAT_EQ(runner->NoteSpeed(), 10 * cache->SpeedUpParam[2]);
}

TEST_F(Run, OutsideInfiniteModeTheFirstEndMarkEndsThePass) {
  Play({{kRate / 2, kRate / 2, 0, "1000"}}, 3);
  ASSERT_TRUE(RunUntil([&] { return !runner->TouchEnable; }, 3000));
  EXPECT_EQ(runner->SpeedUpLevel(), 0);
  EXPECT_EQ(runner->CurrentGameData().IfiniteCount, 0);
}

TEST_F(Run, PauseFreezesTheLeadIn) {
  Play({{kRate * 2, kRate * 2, 1}}, 4);
  Frames(10);
  float left = RhythmGameControllerTestAccess::LeadInLeft(*runner);
  ASSERT_GT(left, 0.5f);
  runner->Pause(true);
  // Two seconds, longer than the whole lead-in, so a countdown that kept going would have run out.
  Frames(120);
  EXPECT_FLOAT_EQ(RhythmGameControllerTestAccess::LeadInLeft(*runner), left);
  EXPECT_FALSE(runner->Audio().isPlaying());
  EXPECT_FALSE(runner->TouchEnable);
  runner->Pause(false);
  EXPECT_FALSE(runner->Audio().isPlaying()) << "resuming before the music began does not start it early";
  // Counted inside the condition, which RunUntil also tests once before its first frame. After 10
  // of 60 lead-in frames about 0.83 s is left, so around 50 is expected, with 2 frames of slack.
  int frames = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        ++frames;
        return runner->Audio().isPlaying();
      },
      120));
  EXPECT_NEAR(frames, left * 60, 2);
}

TEST_F(Run, ALeadInThatIsOverBeforeItStartsStillStartsTheMusic) {
  for (float lead : {0.0f, -1.0f}) {
    SCOPED_TRACE(lead);
    // Must be set before Play, which starts the pass straight away. A lead-in of zero or less
    // leaves nothing to count down, yet the music still has to start.
    cache->Time0 = lead;
    Play({{kRate / 2, kRate / 2, 0, "1000"}}, 2);
    Frames(2);
    EXPECT_TRUE(runner->Audio().isPlaying());
    ASSERT_TRUE(RunUntil([&] { return runner->GetIsSuccess(); }, 120)) << "the end mark is passed";
    ASSERT_TRUE(RunUntil([&] { return !runner->TouchEnable; }, 3000)) << "the result is up";
  }
}

TEST_F(Run, RestartRebuildsTheSongAndWaitsAtItsStart) {
  Play({{kRate * 2, kRate * 2, 1}, {kRate * 3, kRate * 3, 0, "1000"}}, 4);
  // Waits until the tap has been taken from the chart, so that the restart has a moved index and a
  // note to undo.
  ASSERT_TRUE(RunUntil([&] { return runner->PendingEventIdx() == 1; }, 600));
  runner->OnMatch(RhythmItmeType::None, ComboType::Prefect, nullptr);
  runner->RestartLevel();
  EXPECT_EQ(runner->Score(), 0);
  EXPECT_EQ(runner->PendingEventIdx(), 0);
  EXPECT_TRUE(runner->LiveNotes().empty());
  EXPECT_EQ(runner->CurSampleTime(), 0);
  // The chart's one note is back in the list, neither lost nor added a second time.
  EXPECT_EQ(runner->NewEvents().size(), 1u);
}

TEST_F(Run, NoBannerIsShownWhileNotesFallAndPlayStartingOrResumingTakesItDown) {
  int shown = 0, hidden = 0;
  cache->SetBanner({[&] { ++shown; }, [&] { ++hidden; }});
  cache->SetNotesFalling([this] { return runner->NotesFalling(); });
  cache->GuideMusicName = "GuideSong";
  cache->SetMusicStarCrownCount("GuideSong", 1);  // banners are due from now on
  // Running totals of banners shown and hidden. Starting a pass hides once even when none is up,
  // which is why the first expected pair is (0, 1).
  auto counts = [&] { return std::pair{shown, hidden}; };

  Play({{kRate * 4, kRate * 4, 1}}, 8);  // without a home panel the pass starts at once
  EXPECT_EQ(counts(), std::pair(0, 1)) << "the pass starts";
  cache->ShowBanner("AdStart", "TestSong");
  EXPECT_EQ(counts(), std::pair(0, 1)) << "refused while notes fall";

  runner->Pause(true);
  cache->ShowBanner("AdPause", "TestSong");
  EXPECT_EQ(counts(), std::pair(1, 1)) << "the pause carries one";
  runner->Pause(false);
  EXPECT_EQ(counts(), std::pair(1, 2)) << "play resumes";

  Frames(60);
  // Puts the runner into its wait for a revive directly, without a missed note. Notes no longer
  // fall, so a banner is let through.
  runner->Zhun_Bei_Fu_Huo(nullptr);
  cache->ShowBanner("AdRevive", "TestSong");
  EXPECT_EQ(counts(), std::pair(2, 2)) << "the death panel carries one";
  Frames(30);
  runner->Revive();
  cache->ShowBanner("AdStart", "TestSong");
  EXPECT_EQ(counts(), std::pair(3, 2)) << "so does the continue screen";
  Frames(4);
  // Revive alone leaves the runner waiting on the continue screen, where a banner may stay. Only
  // this call sets the notes falling again and takes the banner down.
  runner->ReviveStart();
  EXPECT_EQ(counts(), std::pair(3, 3)) << "play resumes after the revive";
  cache->ShowBanner("AdStart", "TestSong");
  EXPECT_EQ(counts(), std::pair(3, 3));
}

TEST_F(Run, QuittingAnEndlessRunFromThePauseKeepsTheMusicStoppedBehindTheResults) {
  // Paused while the second pass plays, and in the wait between the first end mark and the
  // speed-up.
  struct Case {
    const char* when;
    bool playing;
  };
  // With the screens registered there is a home panel, so Play only loads the song and the pass
  // waits for the button.
  RegisterUITemplates(*eng);
  for (Case c : {Case{"second pass", true}, Case{"before the speed-up", false}}) {
    SCOPED_TRACE(c.when);
    Play({{kRate, kRate, 0, "1000"}}, 3);
    InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
    ASSERT_NE(root, nullptr);
    InternalStartPlayUIPanel* home = root->GetInternalStartUIPanel();
    ASSERT_NE(home, nullptr);
    Frames(90);  // the Play button's delay
    home->guideButton->onClick.Invoke();  // the first-run guide lies over Play
    home->PlayButtonClick();
    runner->SetIfiniteMode(true);
    // The two moments to pause at: the second pass with its music running, at level 1, or the
    // first end mark just passed, with the level still 0. The endless count is 1 in both, so the
    // results show a success although the player quit.
    if (c.playing)
      ASSERT_TRUE(RunUntil([&] { return runner->SpeedUpLevel() == 1 && runner->Audio().isPlaying(); }, 600));
    else
      ASSERT_TRUE(RunUntil([&] { return runner->GetIsSuccess(); }, 600));
    ASSERT_EQ(runner->CurrentGameData().IfiniteCount, 1);

    root->GetInternalUIController()->stopButton->onClick.Invoke();
    StopUIPanel* pause = root->GetStopUIPanel();
    ASSERT_TRUE(pause->gameObject()->activeSelf());
    pause->quitButton->onClick.Invoke();
    pause->yesButton->onClick.Invoke();
    SettlementUIPanel* results = root->GetSettlementUIPanel();
    EXPECT_TRUE(results->gameObject()->activeSelf());
    EXPECT_TRUE(results->gameData.IsSuccess);

    // Read after quitting and compared with itself later, since it differs between the two cases.
    const int level = runner->SpeedUpLevel();
    Frames(300);  // past the song's end mark and both waits of a speed-up
    EXPECT_FALSE(runner->Audio().isPlaying()) << "the music stays stopped";
    EXPECT_FALSE(runner->Playing());
    EXPECT_EQ(runner->SpeedUpLevel(), level) << "no further endless pass";
    EXPECT_FALSE(runner->isGoldClick) << "no coin shower";
    EXPECT_EQ(GoldAward::Instance()->madeCount(), 0);
    EXPECT_TRUE(results->gameObject()->activeSelf());
    // Hidden by hand, so that the next case cannot find the results still open from this one.
    results->gameObject()->SetActive(false);
  }
}

}  // namespace
}  // namespace trilane::test
