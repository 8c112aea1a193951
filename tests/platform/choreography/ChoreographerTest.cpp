/*
 * Checks the choreography library as a registry of songs by name, as a table of listeners keyed by
 * event id and owner, and as the route by which flush and reset requests reach the player of a
 * given song. The registry and table tests call the library directly. The others step a Rig: each
 * frame moves the audio on, then the player hands the events it has passed to the listeners
 * registered with the library. The logs the listeners fill show which events came and in what
 * order.
 */
#include "platform/choreography/Choreographer.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/platform/choreography/ChoreoTestRig.h"
#include "tests/platform/engine/audio/AudioTestSupport.h"

using choreotest::Rig;
using choreotest::Song;

namespace {

TEST(Choreographer, RegistryLoadsFindsAndUnloadsByName) {
  audiotest::LogCapture log;
  choreo::Choreographer library;
  // Constructing a library is enough to make Instance point to it; no separate call installs it.
  EXPECT_EQ(choreo::Choreographer::Instance, &library);
  auto a = Song("A", 44100, 44100, 1.0, {0});
  auto b = Song("B", 44100, 44100, 1.0, {0});
  EXPECT_TRUE(library.LoadChoreography(a));
  EXPECT_TRUE(library.LoadChoreography(b));
  EXPECT_TRUE(library.LoadChoreography(a));  // again: no change
  EXPECT_EQ(library.GetLoadedChoreographies().size(), 2u);
  EXPECT_EQ(library.GetChoreography("B"), b);
  EXPECT_EQ(library.GetChoreography("C"), nullptr);
  EXPECT_FALSE(library.LoadChoreography(nullptr));

  // Same name but a different object, so this is not the harmless repeat above: the name now leads
  // to a2 and the replacement is logged.
  auto a2 = Song("A", 44100, 44100, 2.0, {0});
  EXPECT_TRUE(library.LoadChoreography(a2));
  EXPECT_EQ(library.GetChoreography("A"), a2);
  EXPECT_TRUE(log.Contains("a second choreography named \"A\" replaces"));

  EXPECT_TRUE(library.UnloadChoreography("A"));
  EXPECT_FALSE(library.UnloadChoreography("A"));
  EXPECT_EQ(library.GetChoreography("A"), nullptr);
  library.UnloadAllChoreographies();
  EXPECT_TRUE(library.GetLoadedChoreographies().empty());
}

TEST(Choreographer, ListenersAreKeptPerEventIdAndOwner) {
  Rig rig;
  std::vector<std::string> heard;
  // Only the addresses of these ints matter, as owner keys; their values are not read.
  int ownerA = 0, ownerB = 0;
  // The tag is captured by copy because the parameter is gone once record returns; heard is
  // captured by reference so that the callbacks share one log.
  auto record = [&](std::string tag) { return [&heard, tag](const choreo::ChoreoEvent&) { heard.push_back(tag); }; };
  rig.library.RegisterForEvents("Notes", &ownerA, record("a1"));
  rig.library.RegisterForEvents("Notes", &ownerA, record("a2"));  // replaces a1
  rig.library.RegisterForEvents("Notes", &ownerB, record("b"));
  rig.library.RegisterForEvents("Beats", &ownerA, record("a-beat"));
  EXPECT_EQ(rig.library.GetListenerCount("Notes"), 2);
  choreo::ChoreoEvent e;
  rig.library.DeliverEvent("Notes", e);
  // Three registrations under "Notes" leave two listeners, called in the order a2, b. "a-beat"
  // stays silent although ownerA also listens to "Notes", because the event id is part of the key.
  EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b"}));

  heard.clear();
  rig.library.UnregisterForEvents("Notes", &ownerB);
  rig.library.DeliverEvent("Notes", e);
  rig.library.DeliverEvent("Beats", e);
  EXPECT_EQ(heard, (std::vector<std::string>{"a2", "a-beat"}));

  heard.clear();
  rig.library.UnregisterForAllEvents(&ownerA);
  rig.library.DeliverEvent("Notes", e);
  rig.library.DeliverEvent("Beats", e);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(rig.library.GetListenerCount("Notes"), 0);
}

// Listeners change the listener table while an event is being delivered: whoever is removed hears
// nothing more, whoever is added hears from the next event on.
TEST(Choreographer, ListenersMayChangeTheTableWhileCalled) {
  Rig rig;
  std::vector<std::string> heard;
  int self = 0, other = 0, late = 0;
  // The callback removes its own entry and then goes on using its captures, so the callable must
  // stay alive until it returns, even though the table no longer lists it.
  rig.library.RegisterForEvents("Notes", &self, [&](const choreo::ChoreoEvent&) {
    heard.push_back("self");
    rig.library.UnregisterForAllEvents(&self);
    rig.library.UnregisterForEvents("Notes", &other);
    rig.library.RegisterForEvents("Notes", &late, [&](const choreo::ChoreoEvent&) { heard.push_back("late"); });
  });
  rig.library.RegisterForEvents("Notes", &other, [&](const choreo::ChoreoEvent&) { heard.push_back("other"); });
  rig.player.LoadSong(Song("S", 44100, 44100, 1.0, {0, 100, 200}), 0, true);
  rig.Frames(60);
  // The starts 0, 100 and 200 all fall into the first frame's 735 samples, so the table changes in
  // the middle of one span. The event at 0 reaches "self" alone; the events at 100 and 200 reach
  // "late".
  EXPECT_EQ(heard, (std::vector<std::string>{"self", "late", "late"}));
}

// The game resets the music: it stops and rewinds the audio, flushes and resets the song through
// the library, and unregisters; a new pass then hears every event again from the start.
TEST(Choreographer, FlushAndResetGoToThePlayerOfThatSong) {
  Rig rig;
  rig.Listen("Notes");
  auto song = Song("S", 44100, 44100, 2.0, {0, 10000, 40000, 60000});
  rig.library.LoadChoreography(song);
  EXPECT_EQ(rig.library.GetMusicPlayer(), &rig.player);
  rig.player.SetEventDelayInSeconds(0.2f);
  rig.player.LoadSong(song, 0, true);
  rig.Frames(60);
  // After 60 frames the song is at 44100 and the delay holds back 0.2 × 44100 = 8820 samples, so
  // events before 35280 are out. The one at 40000 has been passed but is still held.
  EXPECT_EQ(rig.delivered, (std::vector<int>{0, 1}));

  rig.library.FlushDelayedEvents(*Song("Other", 44100, 44100, 1.0, {}));  // another song: untouched
  EXPECT_EQ(rig.delivered.size(), 2u);
  rig.library.FlushDelayedEvents(*song);
  // The flush releases the span from 35280 to 44100, which contains 40000. The event at 60000 has
  // not been reached, so it stays undelivered.
  EXPECT_EQ(rig.delivered, (std::vector<int>{0, 1, 2}));

  rig.source.Stop();
  // The source is already stopped here, and this flush must not hand anything over a second time:
  // the final log has a single 2 before the new pass begins.
  rig.library.FlushDelayedEvents(*song);
  rig.library.ResetTimings(*song);
  EXPECT_EQ(rig.player.GetProcessedSampleTime(), 0);
  // Listen registers with the rig itself as owner, so the rig's address is the key that removes
  // it. The delivered log is not cleared, which is why the last check shows both passes.
  rig.library.UnregisterForAllEvents(&rig);
  rig.Listen("Notes");
  rig.player.SetEventDelayInSeconds(0.0f);
  rig.player.Play();
  rig.Frames(150);
  EXPECT_EQ(rig.delivered, (std::vector<int>{0, 1, 2, 0, 1, 2, 3}));
}

// Unloading does not pull the song from under the player that plays it.
TEST(Choreographer, APlayingSongOutlivesItsUnloading) {
  Rig rig;
  rig.Listen("Notes");
  // The test keeps no pointer to this song, so after the unload it lives on through the player
  // alone.
  rig.library.LoadChoreography(Song("S", 44100, 44100, 1.0, {0, 20000, 40000}));
  rig.player.LoadSong(rig.library.GetChoreography("S"), 0, true);
  rig.library.UnloadAllChoreographies();
  rig.Frames(70);
  EXPECT_EQ(rig.delivered, (std::vector<int>{0, 1, 2}));
  rig.player.ClearSong();
  EXPECT_EQ(rig.source.clip(), nullptr);
  // Frames after ClearSong check that the player can be updated with no song loaded.
  rig.Frames(2);
}

}  // namespace
