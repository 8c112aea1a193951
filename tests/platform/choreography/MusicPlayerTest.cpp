#include "platform/choreography/MusicPlayer.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/platform/choreography/ChoreoTestRig.h"
#include "tests/platform/engine/audio/AudioTestSupport.h"

using choreotest::Between;
using choreotest::Concat;
using choreotest::Rig;
using choreotest::Song;

namespace {

// Events on frame boundaries (735 samples per 1/60 s at 44.1 kHz), on the same sample, at 0 and
// near the end of a 4 s song.
const std::vector<int> kStarts = {0, 0, 734, 735, 736, 1470, 5000, 5000, 22050, 44099, 44100, 60000,
                                  88200, 100000, 120000, 150000, 170000, 176000};

std::vector<int> All() { return Between(kStarts, 0, INT_MAX); }

TEST(MusicPlayer, PlayingThroughDeliversEveryEventOnceInOrder) {
  Rig rig;
  rig.Listen("Notes");
  ASSERT_TRUE(rig.player.LoadSong(Song("S", 44100, 44100, 4.0, kStarts), 0, true));
  EXPECT_EQ(rig.player.GetSampleRate(), 44100);
  int previous = 0;
  for (int i = 0; i < 260; ++i) {
    rig.Frame(1.0 / 60);
    EXPECT_GE(rig.player.GetProcessedSampleTime(), previous);
    previous = rig.player.GetProcessedSampleTime();
  }
  EXPECT_EQ(rig.delivered, All());
  // Each event came in the frame whose span passed its start: never before the song reached it.
  for (size_t i = 0; i < rig.starts.size(); ++i) EXPECT_LT(rig.starts[i], rig.songSampleAtDelivery[i]);
  EXPECT_FALSE(rig.player.IsPlaying());
}

TEST(MusicPlayer, PauseAndResumeDeliverEachEventOnce) {
  Rig rig;
  rig.Listen("Notes");
  rig.player.LoadSong(Song("S", 44100, 44100, 4.0, kStarts), 0, true);
  for (int round = 0; round < 8; ++round) {
    rig.Frames(7);
    rig.player.Pause();
    const int held = rig.player.GetCurrentSampleTime();
    rig.Frames(5);
    EXPECT_EQ(rig.player.GetCurrentSampleTime(), held);
    rig.player.Play();
  }
  rig.Frames(300);
  EXPECT_EQ(rig.delivered, All());
}

// A seek backwards redelivers what lies after the new position; a seek forwards skips what it
// jumps over. Either way nothing comes twice in one pass and the order holds.
TEST(MusicPlayer, SeeksRestartTheSpanAtTheNewPosition) {
  for (bool pausedWhileSeeking : {false, true}) {
    SCOPED_TRACE(pausedWhileSeeking ? "paused" : "playing");
    Rig rig;
    rig.Listen("Notes");
    rig.player.LoadSong(Song("S", 44100, 44100, 4.0, kStarts), 0, true);
    rig.Frames(70);  // about 1.17 s
    if (pausedWhileSeeking) rig.player.Pause();
    const int before = rig.player.GetProcessedSampleTime();
    rig.player.SeekToSample(700);
    EXPECT_EQ(rig.player.GetCurrentSampleTime(), 700);
    EXPECT_EQ(rig.player.GetProcessedSampleTime(), 700);
    rig.Frames(3);
    if (pausedWhileSeeking) rig.player.Play();
    rig.Frames(30);
    const int back = rig.player.GetProcessedSampleTime();
    rig.player.SeekToSample(120000);
    rig.Frames(100);
    EXPECT_EQ(rig.delivered, Concat(Concat(Between(kStarts, 0, before), Between(kStarts, 700, back)),
                                    Between(kStarts, 120000, INT_MAX)));
  }
}

TEST(MusicPlayer, StopRewindsAndLoadingAtASampleSkipsWhatLiesBefore) {
  Rig rig;
  rig.Listen("Notes");
  auto song = Song("S", 44100, 44100, 4.0, kStarts);
  rig.player.LoadSong(song, 44100, false);
  EXPECT_FALSE(rig.player.IsPlaying());
  EXPECT_EQ(rig.player.GetCurrentSampleTime(), 44100);
  rig.Frames(10);
  EXPECT_TRUE(rig.delivered.empty());
  rig.player.Play();
  rig.Frames(30);
  const int reached = rig.player.GetProcessedSampleTime();
  rig.player.Stop();
  EXPECT_EQ(rig.player.GetCurrentSampleTime(), 0);
  EXPECT_EQ(rig.player.GetProcessedSampleTime(), 0);
  rig.player.Play();
  rig.Frames(300);
  EXPECT_EQ(rig.delivered, Concat(Between(kStarts, 44100, reached), All()));
}

// With an event delay the events and the processed sample trail the song by that much real time:
// delay × rate × pitch samples.
TEST(MusicPlayer, EventDelayHoldsEventsBackAndFlushReleasesThem) {
  Rig rig;
  rig.Listen("Notes");
  rig.player.SetEventDelayInSeconds(0.1f);
  rig.source.SetPitch(1.5f);
  rig.player.LoadSong(Song("S", 44100, 44100, 4.0, kStarts), 0, true);
  const int delay = 6615;  // 0.1 s × 44100 × 1.5
  rig.Frames(5);           // 5 × 1102.5 samples: still inside the delay
  EXPECT_TRUE(rig.delivered.empty());
  EXPECT_EQ(rig.player.GetProcessedSampleTime(), 0);
  rig.Frames(40);
  for (size_t i = 0; i < rig.starts.size(); ++i) EXPECT_LT(rig.starts[i], rig.songSampleAtDelivery[i] - delay);
  EXPECT_EQ(rig.player.GetProcessedSampleTime(), rig.player.GetCurrentSampleTime() - delay);
  const int processed = rig.player.GetProcessedSampleTime();
  rig.player.FlushDelayedEvents();
  const int now = rig.player.GetCurrentSampleTime();
  EXPECT_EQ(rig.player.GetProcessedSampleTime(), now);
  EXPECT_EQ(rig.delivered, Between(kStarts, 0, now));
  EXPECT_FALSE(Between(kStarts, processed, now).empty());  // the flush did hand something over
  // Freezing the source (pitch 0) keeps the delay it had instead of releasing events at once.
  rig.source.SetPitch(0.0f);
  rig.Frames(10);
  EXPECT_EQ(rig.player.GetProcessedSampleTime(), now);
  rig.source.SetPitch(1.5f);
  rig.Frames(200);
  EXPECT_EQ(rig.delivered, All());
}

TEST(MusicPlayer, ResetTimingsForgetsTheSpanWithoutDelivering) {
  Rig rig;
  rig.Listen("Notes");
  rig.player.SetEventDelayInSeconds(0.5f);
  rig.player.LoadSong(Song("S", 44100, 44100, 4.0, kStarts), 0, true);
  rig.Frames(60);  // 1 s played, 0.5 s of it processed
  const int processed = rig.player.GetProcessedSampleTime();
  rig.player.ResetTimings();
  const int now = rig.player.GetCurrentSampleTime();
  EXPECT_EQ(rig.player.GetProcessedSampleTime(), now);
  rig.player.SetEventDelayInSeconds(0.0f);
  rig.Frames(300);
  EXPECT_EQ(rig.delivered, Concat(Between(kStarts, 0, processed), Between(kStarts, now, INT_MAX)));
}

// The song's position follows the clip at any pitch, and converts when the clip runs at another
// rate than the choreography counts in.
TEST(MusicPlayer, CountsInTheChoreographysSamples) {
  Rig rig;
  rig.Listen("Notes");
  rig.source.SetPitch(1.5f);
  rig.player.LoadSong(Song("S", 44100, 22050, 4.0, kStarts), 0, true);
  rig.Frames(60);
  EXPECT_EQ(rig.player.GetCurrentSampleTime(), 66150);
  rig.player.SeekToSample(1000);
  EXPECT_EQ(rig.source.timeSamples(), 500);
  rig.Frames(200);
  EXPECT_EQ(rig.delivered, Concat(Between(kStarts, 0, 66150), Between(kStarts, 1000, INT_MAX)));
}

// A listener may move the player: the rest of that span is not delivered, the new span is.
TEST(MusicPlayer, TellsTheClipsLengthAndWhenItHasPlayedOut) {
  Rig rig;
  // Events counted at 44100 Hz over half a second of clip at 22050 Hz: the length is in the song's
  // samples.
  ASSERT_TRUE(rig.player.LoadSong(Song("Half", 44100, 22050, 0.5, {100}), 0, false));
  EXPECT_EQ(rig.player.GetLengthSamples(), 22050);
  EXPECT_FALSE(rig.player.HasPlayedOut()) << "stopped at its start";
  rig.player.Play();
  rig.Frames(10);
  EXPECT_FALSE(rig.player.HasPlayedOut()) << "playing";
  rig.player.Pause();
  EXPECT_FALSE(rig.player.HasPlayedOut()) << "paused midway";
  rig.player.Play();
  rig.Frames(30);
  EXPECT_TRUE(rig.player.HasPlayedOut());
  EXPECT_EQ(rig.player.GetCurrentSampleTime(), 22050);
  rig.player.Stop();
  EXPECT_FALSE(rig.player.HasPlayedOut()) << "stopped and rewound";
  rig.player.ClearSong();
  EXPECT_EQ(rig.player.GetLengthSamples(), 0);
  EXPECT_FALSE(rig.player.HasPlayedOut());
}

TEST(MusicPlayer, AListenerThatSeeksRestartsDelivery) {
  Rig rig;
  bool rewound = false;
  rig.library.RegisterForEvents("Notes", &rig, [&](const choreo::ChoreoEvent& e) {
    rig.delivered.push_back(e.GetIntValue());
    if (e.StartSample == 5000 && !rewound) {
      rewound = true;
      rig.player.SeekToSample(730);
    }
  });
  rig.player.LoadSong(Song("S", 44100, 44100, 4.0, kStarts), 0, true);
  rig.Frame(0.2);  // one span covering 0 .. 8820: stops at the first event at 5000
  rig.Frames(300);
  EXPECT_EQ(rig.delivered, Concat(Between(kStarts, 0, 5000), Concat({6}, Between(kStarts, 730, INT_MAX))));
}

TEST(MusicPlayer, RefusesSongsItCannotPlay) {
  audiotest::LogCapture log;
  Rig rig;
  auto silent = std::make_shared<choreo::Choreography>("Mute", "Assets/_Resources/MusicClip/Mute.mp3", 44100,
                                                       std::vector<choreo::ChoreographyTrack>{});
  EXPECT_FALSE(rig.player.LoadSong(silent, 0, true));
  EXPECT_TRUE(log.Contains("\"Mute\" has no audio clip"));
  EXPECT_FALSE(rig.player.LoadSong(nullptr, 0, true));
  EXPECT_EQ(rig.player.GetCurrentChoreography(), nullptr);
  EXPECT_EQ(rig.player.GetSampleRate(), 0);
  rig.player.SetEventDelayInSeconds(-1.0f);
  EXPECT_EQ(rig.player.GetEventDelayInSeconds(), 0.0f);
  rig.Frames(3);
}

}  // namespace
