#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/play/NoteLongPress.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UITemplates.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/level/DeathUIPanel.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/space/Camera.h"
#include "tests/game/play/PlayTestRig.h"

namespace trilane::test {
namespace {

int Ceil(double v) { return static_cast<int>(std::ceil(v)); }

class Death : public PlayRig {
 public:
  // Runs until the music has played `seconds` of the song.
  void PlayUntilSecond(double seconds) {
    ASSERT_TRUE(RunUntil([&] { return runner->Player().GetCurrentSampleTime() >= seconds * kRate; }, 2000));
  }
  int Sample() { return runner->Player().GetCurrentSampleTime(); }
  // A tap every half second from 1 s on, none of them played.
  void PlayUnplayedTaps(double seconds) {
    std::vector<ChartEvent> events;
    for (int i = 0; i < static_cast<int>((seconds - 2) * 2); ++i) events.push_back({kRate + i * kRate / 2, kRate + i * kRate / 2, 1});
    Play(events, seconds);
    RhythmGameControllerTestAccess::Hp(*runner) = 1;
  }
  // The death's rewind done, the revive granted and Play pressed.
  void ReviveAndStart() {
    ASSERT_TRUE(runner->IsDeathPending());
    Frames(30);  // the 0.4 s rewind; the death panel would open after another second
    runner->Revive();
    Frames(4);  // the three frame ends
    runner->ReviveStart();
  }
};

TEST_F(Death, TapRewindsAFixedSliceAndNeverBeforeTheStart) {
  struct Case {
    double at;
  };
  for (Case c : {Case{1.0}, Case{0.1}}) {
    SCOPED_TRACE(c.at);
    Play({{kRate * 4, kRate * 4, 1}}, 6);
    PlayUntilSecond(c.at);
    int s0 = Sample();
    runner->Zhun_Bei_Fu_Huo(nullptr);
    EXPECT_FALSE(runner->TouchEnable);
    EXPECT_FALSE(runner->P);
    Frames(30);
    EXPECT_EQ(Sample(), std::max(0, s0 - Ceil(kRate * 0.15)));
    EXPECT_TRUE(runner->IsDeathPending()) << "the panel's wait";
    runner->RestartLevel();
  }
}

TEST_F(Death, HoldRewindsItsDrawnLengthInTravelTimeToo) {
  Play({{kRate * 3, kRate * 4, 16}, {kRate * 4, kRate * 4, 16}}, 7);
  NoteLongPress* hold = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (hold = dynamic_cast<NoteLongPress*>(NoteAt(0))) != nullptr; }, 600));
  PlayUntilSecond(2.0);
  ASSERT_GT(std::fabs(hold->length), 0.5f);
  int s0 = Sample();
  runner->Zhun_Bei_Fu_Huo(hold);
  Frames(30);
  int back = Ceil(kRate * std::fabs(hold->length) / runner->NoteSpeed()) + Ceil(kRate * 0.15);
  EXPECT_EQ(Sample(), s0 - back);
}

TEST_F(Death, NothingIsJudgedFromTheDeathFrameUntilPlayResumes) {
  // Both halves of a double leave the screen in the same frame, with one heart left.
  Play({{kRate * 2, kRate * 2, 8}}, 6);
  RhythmGameControllerTestAccess::Hp(*runner) = 1;
  ASSERT_TRUE(RunUntil([&] { return runner->IsDeathPending(); }, 600));
  ASSERT_NE(runner->CurMiss, nullptr);
  NoteObject* other = NoteAt(runner->CurMiss->index == 0 ? 1 : 0);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(runner->HP(), 0) << "one counted miss costs one heart";
  EXPECT_EQ(runner->MissTimes().size(), 1u);
  EXPECT_FALSE(other->IsDisableNoteObject()) << "the second half is left for the rewind";

  Frames(30);  // the rewind; the death panel would open after another second
  EXPECT_FALSE(other->ClickAt(LineZ())) << "a hit while dead";
  runner->OutScreenMiss(other);
  EXPECT_EQ(runner->HP(), 0) << "a miss while dead";
  EXPECT_EQ(runner->MissTimes().size(), 1u);
  runner->Revive();
  Frames(4);  // the revive's three frame ends
  EXPECT_FALSE(other->ClickAt(LineZ())) << "a hit while the revive waits for Play";
  EXPECT_EQ(runner->Score(), 0);

  runner->ReviveStart();
  EXPECT_TRUE(other->ClickAt(LineZ())) << "judged again once play resumes";
  EXPECT_GT(runner->Score(), 0);
}

TEST_F(Death, ReviveEarlyInTheSongTurnsTheMissingPartIntoLeadIn) {
  Play({{kRate * 4, kRate * 4, 1}}, 6);
  PlayUntilSecond(1.65);
  runner->Zhun_Bei_Fu_Huo(nullptr);
  Frames(30);
  int s = Sample();  // about 1.5 s
  runner->Revive();
  EXPECT_EQ(Sample(), 0);
  float leadIn = static_cast<float>(Ceil(kRate * 2.0) - s) / kRate;
  EXPECT_NEAR(RhythmGameControllerTestAccess::LeadInLeft(*runner), leadIn, 1e-4f);
  EXPECT_NEAR(RhythmGameControllerTestAccess::TimeLeftToPlay(*runner),
              leadIn - runner->Player().GetEventDelayInSeconds(), 1e-4f);
  EXPECT_EQ(runner->FuHuoNumber(), 1);
  Frames(60);
  EXPECT_EQ(Sample(), 0) << "waits for Play";
  EXPECT_NEAR(RhythmGameControllerTestAccess::LeadInLeft(*runner), leadIn, 1e-4f) << "no lead-in runs before Play";
  runner->ReviveStart();
  EXPECT_TRUE(runner->P);
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return ++frames && Sample() > 0; }, 200));
  EXPECT_NEAR(frames / 60.0, leadIn - runner->Player().GetEventDelayInSeconds(), 3.0 / 60);
}

TEST_F(Death, ReviveAndStartAreRefusedOutOfTurn) {
  Play({{kRate * 4, kRate * 4, 1}}, 6);
  PlayUntilSecond(1.0);
  runner->Revive();
  runner->ReviveStart();
  EXPECT_EQ(runner->FuHuoNumber(), 0);
  EXPECT_FALSE(runner->IsInvincible());
}

TEST_F(Death, InvincibilityCostsNoMissAndTheFirstMissAfterItEndsTheRunAgain) {
  PlayUnplayedTaps(20);
  ASSERT_TRUE(RunUntil([&] { return runner->IsDeathPending(); }, 600));
  ASSERT_EQ(runner->MissTimes().size(), 1u);
  ReviveAndStart();
  EXPECT_TRUE(runner->IsInvincible());
  EXPECT_EQ(runner->HP(), 1);
  int invincibleFrames = 0;
  ASSERT_TRUE(RunUntil([&] { return !runner->IsInvincible() || (++invincibleFrames, false); }, 400));
  EXPECT_NEAR(invincibleFrames / 60.0, cache->InvincibleTime, 2.0 / 60);
  EXPECT_EQ(runner->MissTimes().size(), 1u) << "notes left the screen, none was counted";
  EXPECT_FALSE(runner->IsDeathPending());
  ASSERT_TRUE(RunUntil([&] { return runner->IsDeathPending(); }, 120)) << "a tap every half second";
  EXPECT_EQ(runner->MissTimes().size(), 2u);
}

TEST_F(Death, TheSixthDeathRestartsUnlessItIsTheUnscoredGuideSong) {
  struct Case {
    bool guide;
  };
  for (Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.guide);
    cache->GuideMusicName = c.guide ? "TestSong" : "SomeOtherSong";
    PlayUnplayedTaps(60);
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(RunUntil([&] { return runner->IsDeathPending(); }, 600));
      ReviveAndStart();
    }
    EXPECT_EQ(runner->FuHuoNumber(), 5);
    ASSERT_TRUE(RunUntil([&] { return runner->IsDeathPending(); }, 600));
    EXPECT_EQ(runner->KeYiFuHuo(), c.guide);
    Frames(30);
    EXPECT_EQ(runner->IsDeathPending(), c.guide) << "the failure is reported at the rewind's end";
    if (c.guide) runner->RestartLevel();
    EXPECT_EQ(runner->FuHuoNumber(), 0);
  }
}

TEST_F(Death, PauseFreezesTheNotes) {
  Play({{kRate * 3, kRate * 3, 1}}, 6);
  ASSERT_TRUE(RunUntil([&] { return NoteAt(0) != nullptr; }, 600));
  Frames(5);
  float z = NoteAt(0)->transform().position().z;
  runner->Pause(true);
  Frames(30);
  EXPECT_FLOAT_EQ(NoteAt(0)->transform().position().z, z);
  runner->Pause(false);
  Frames(5);
  EXPECT_LT(NoteAt(0)->transform().position().z, z);
}

class DeathWithPanels : public Death {
 public:
  // A level of unplayed taps with its panels, waiting on the home panel.
  void OpenTheHomePanel() {
    RegisterUITemplates(*eng);
    PlayUnplayedTaps(20);
    root = InternalUIRootUIPanel::Instance();
    ASSERT_NE(root, nullptr);
    home = root->GetInternalStartUIPanel();
    ASSERT_NE(home, nullptr);
  }
  // Plays unplayed taps through the home panel's Play and runs to the death panel.
  void PlayToTheDeathPanel() {
    OpenTheHomePanel();
    if (HasFatalFailure()) return;
    Frames(90);  // the Play button's delay
    home->guideButton->onClick.Invoke();  // the first-run guide lies over Play
    home->PlayButtonClick();
    RhythmGameControllerTestAccess::Hp(*runner) = 1;
    ASSERT_TRUE(RunUntil([&] { return runner->IsDeathPending(); }, 600));
    death = root->GetDeathUIPanel();
    ASSERT_NE(death, nullptr);
  }
  InternalUIRootUIPanel* root = nullptr;
  InternalStartPlayUIPanel* home = nullptr;
  DeathUIPanel* death = nullptr;
};

TEST_F(DeathWithPanels, GivingUpRestartsTheSong) {
  PlayToTheDeathPanel();
  ASSERT_TRUE(RunUntil([&] { return death->gameObject()->activeSelf(); }, 120));
  death->NoThanksClick();
  EXPECT_FALSE(death->gameObject()->activeSelf());
  EXPECT_FALSE(runner->IsDeathPending());
  EXPECT_EQ(runner->HP(), cache->HP);
  EXPECT_TRUE(runner->MissTimes().empty());
  EXPECT_TRUE(home->gameObject()->activeSelf()) << "waits for Play again";
}

TEST_F(DeathWithPanels, AFreeReviveGoesThroughTheHomePanelsPlayBackIntoTheSong) {
  PlayToTheDeathPanel();
  EXPECT_FALSE(death->gameObject()->activeSelf()) << "the rewind first";
  ASSERT_TRUE(RunUntil([&] { return death->gameObject()->activeSelf(); }, 120));
  EXPECT_TRUE(death->isFreeOffer()) << "the first-run guide is not done";
  death->GuideButtonCilck();
  EXPECT_FALSE(death->gameObject()->activeSelf());
  EXPECT_TRUE(runner->IsReviveWaiting());
  EXPECT_TRUE(home->gameObject()->activeSelf());
  home->PlayButtonClick();
  Frames(31);  // the blocking background comes down after the revive's three frame ends, and
               // Play waits half a second after the panel shows
  EXPECT_TRUE(runner->IsReviveWaiting()) << "a press on the blocking background does nothing";
  home->PlayButtonClick();
  EXPECT_FALSE(runner->IsReviveWaiting());
  EXPECT_TRUE(runner->IsInvincible());
  EXPECT_EQ(runner->FuHuoNumber(), 1);
  EXPECT_FALSE(home->gameObject()->activeSelf());
}

// The revive offer can lie over the lanes' judgment points (here the judgment line is moved up to
// it, as the 540x960 layout of the shipped game has it). A player still playing the lanes does
// not take it: not with the lane keys, nor with a finger held from before the panel showed; a
// tap that goes down on it once it is there does.
TEST_F(DeathWithPanels, LaneInputDoesNotTakeTheReviveOfferThatAppearsOverTheLanes) {
  PlayToTheDeathPanel();
  engine::Input& input = eng->input();
  engine::GameObject* offer = death->goGuideButton->gameObject();
  const float offerY = offer->GetComponent<engine::RectTransform>()->GetScreenRect().center().y;
  runner->rhythmLine->SetRhythmLinePosition(runner->mainCamera->ScreenToWorldPoint({0, offerY, 0}).z);
  const engine::Vector2 middle = input.LaneKeyPoint(1);
  Touch(1, engine::TouchPhase::Began, middle);  // a hold through the death
  ASSERT_TRUE(RunUntil([&] { return death->gameObject()->activeSelf(); }, 120));
  ASSERT_TRUE(death->isFreeOffer());
  for (int lane = 0; lane < engine::Input::kLaneCount; ++lane) {
    engine::GameObject* hit = engine::EventSystem::Instance()->RaycastTop(input.LaneKeyPoint(lane));
    ASSERT_TRUE(hit && hit->GetComponentInParent<engine::Button>() == death->goGuideButton)
        << "lane " << lane << " is under the FREE button";
  }
  for (int lane = 0; lane < engine::Input::kLaneCount; ++lane) {
    input.LaneKey(lane, 0, true);
    Frames(1);
    input.LaneKey(lane, 0, false);
    Frames(1);
  }
  Touch(1, engine::TouchPhase::Ended, middle);
  Frames(2);
  EXPECT_TRUE(death->gameObject()->activeSelf());
  EXPECT_FALSE(runner->IsReviveWaiting());

  Touch(0, engine::TouchPhase::Began, middle);
  Frames(1);
  Touch(0, engine::TouchPhase::Ended, middle);
  Frames(1);
  EXPECT_TRUE(runner->IsReviveWaiting()) << "a tap on the offer takes it";
}

TEST_F(DeathWithPanels, TheExtraHeartBoughtOnTheHomePanelJoinsTheRunAndIsOfferedAgainNextShow) {
  ASSERT_NO_FATAL_FAILURE(OpenTheHomePanel());
  // Two songs with all three milestones: the home panel offers an extra heart for a video.
  for (const char* song : {"A", "B"}) {
    datatable_level row;
    row.musicPath = song;
    cache->allMusicInfoItmes.push_back(row);
    cache->SetMusicStarCrownCount(song, 3);
  }
  home->Show();
  ASSERT_TRUE(home->isPlayVideoButton);
  const int hp = runner->HP();
  home->PlayVideoRewards();
  EXPECT_EQ(runner->HP(), hp + 1);
  EXPECT_FALSE(home->isPlayVideoButton) << "one heart per show";
  home->Show();
  EXPECT_TRUE(home->isPlayVideoButton) << "offered again on the next show";
}

}  // namespace
}  // namespace trilane::test
