// The daily reminders: fire times and ids when the player leaves, cancelling on return, no
// duplicates across departures, the schedule kept across runs, and the reminder that opened the
// game.
#include "game/services/NotificationSender.h"
#include "tests/game/services/ServicesRig.h"

namespace trilane::test {
namespace {

using notifications::Notification;

// The sender keeps its list and its next id in static members, while the schedule belongs to the
// services. A second Run in one test acts as a later launch: Start resets the statics and rebuilds
// the services over the same data folder.
class NotificationSenderTest : public ServicesTest {
 protected:
  // A run at `now` with the sender up, as start-up leaves it.
  void Run(engine::DateTime now, const std::string& opened) {
    // Start has to come first, because it resets the sender and would undo an earlier Init.
    Start(now, opened);
    AndroidNotificationSender::Init();
  }
  // The reference points into the current services, so ask again after each Run, which destroys
  // them.
  const std::vector<Notification>& Scheduled() { return services_->notifications().Scheduled(); }
};

// At 13:30 the 10:00 slot has passed and moves to the 23rd, while 14:00 and 19:00 are still ahead
// on the 22nd.
TEST_F(NotificationSenderTest, LeavingAt1330SchedulesTomorrowsMorningAndTodaysAfternoonAndEvening) {
  Run({2026, 12, 22, 13, 30, 0, 0}, "");
  ASSERT_NE(engine_->scenes().GetSceneAt(0)->FindRoot("NotificationBehaviour"), nullptr);
  engine_->SendApplicationFocus(false);

  // The loop below indexes three entries, so a wrong count has to stop the test here.
  ASSERT_EQ(Scheduled().size(), 3u);
  // The entries are in id order, not in order of time: id 1 comes first although it fires last.
  const struct {
    int id;
    engine::DateTime at;
    const char* text;
    const char* largeIcon;
  } expected[] = {
      {1, {2026, 12, 23, 10, 0, 0, 0}, "Let your fingers dance with the music\xF0\x9F\x8C\x9F\xF0\x9F\x8C\x9F", "icon_0"},
      {2, {2026, 12, 22, 14, 0, 0, 0}, "\xF0\x9F\x92\xA5Let's feel the joy of rhythm $ beat together!\xF0\x9F\x92\xA5",
       "icon_1"},
      {3, {2026, 12, 22, 19, 0, 0, 0}, "\xF0\x9F\x94\xA5Relax and have an audio-visual feast\xF0\x9F\x94\xA5", "icon_2"},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Notification& n = Scheduled()[i];
    EXPECT_EQ(n.id, expected[i].id);
    EXPECT_EQ(n.fireTime, expected[i].at);
    EXPECT_EQ(n.text, expected[i].text);
    EXPECT_EQ(n.title, "Daily surprise");
    EXPECT_EQ(n.smallIcon, "icon_3");
    EXPECT_EQ(n.largeIcon, expected[i].largeIcon);
    // 86400 is 24 * 60 * 60, so each reminder comes back daily at its own time.
    EXPECT_EQ(n.repeatSeconds, 86400);
    EXPECT_EQ(n.channelId, "channel_id");
  }
  const notifications::NotificationChannel* channel = services_->notifications().FindChannel("channel_id");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->name, "Default Channel");
  EXPECT_EQ(channel->description, "Generic notifications");
  EXPECT_EQ(channel->importance, notifications::Importance::High);
  EXPECT_FALSE(channel->canBypassDnd);
  EXPECT_TRUE(channel->canShowBadge);
  EXPECT_TRUE(channel->enableLights);
  EXPECT_FALSE(channel->enableVibration);
  EXPECT_TRUE(channel->vibrationPattern.empty());
  EXPECT_EQ(channel->lockScreenVisibility, notifications::LockScreenVisibility::Public);
  EXPECT_TRUE(log_.Has("Notification time: 2026-12-23T10:00:00"));
}

// The comparison with the present moment is inclusive: a slot equal to now still counts as
// today's, and one millisecond past it moves to the next day.
TEST_F(NotificationSenderTest, LeavingAtExactly1400KeepsThe1400ReminderForToday) {
  Run({2026, 12, 22, 14, 0, 0, 0}, "");
  engine_->SendApplicationFocus(false);
  ASSERT_EQ(Scheduled().size(), 3u);
  EXPECT_EQ(Scheduled()[1].fireTime, (engine::DateTime{2026, 12, 22, 14, 0, 0, 0}));
  EXPECT_EQ(Scheduled()[0].fireTime, (engine::DateTime{2026, 12, 23, 10, 0, 0, 0}));

  // One millisecond later 14:00 has passed.
  Run({2026, 12, 22, 14, 0, 0, 1}, "");
  engine_->SendApplicationFocus(false);
  EXPECT_EQ(Scheduled()[1].fireTime, (engine::DateTime{2026, 12, 23, 14, 0, 0, 0}));
}

TEST_F(NotificationSenderTest, LeavingReturningAndLeavingAgainKeepsExactlyThreeWithIdsOneToThree) {
  Run({2026, 12, 22, 9, 0, 0, 0}, "");
  engine_->SendApplicationFocus(false);
  engine_->SendApplicationFocus(true);
  EXPECT_TRUE(Scheduled().empty());
  // A return empties the sender's own list as well as the service's schedule; the two have to stay
  // in step.
  EXPECT_TRUE(AndroidNotificationSender::_notificationInfos.empty());
  engine_->SendApplicationFocus(false);
  // Without clearing first, this departure would add three more entries to the three already
  // scheduled.
  engine_->SendApplicationFocus(false);  // a second departure before any return
  engine_->Quit();                       // and closing the window
  ASSERT_EQ(Scheduled().size(), 3u);
  EXPECT_EQ(Scheduled()[0].id, 1);
  EXPECT_EQ(Scheduled()[1].id, 2);
  EXPECT_EQ(Scheduled()[2].id, 3);
  EXPECT_EQ(AndroidNotificationSender::_notificationInfos.size(), 3u);
  // Numbering restarts at 1 on each departure, so the next free id is 4. Counting on through the
  // three focus losses alone would have brought it to 10.
  EXPECT_EQ(AndroidNotificationSender::_notificationId, 4);
}

TEST_F(NotificationSenderTest, TheRemindersOutliveTheRunAndTheOneThatOpenedTheGameLeavesTheTray) {
  Run({2026, 12, 22, 9, 0, 0, 0}, "");
  engine_->SendApplicationFocus(false);

  // Next day at 11:00, opened by tapping reminder 1 (fired at 10:00).
  Run({2026, 12, 23, 11, 0, 0, 0}, "1");
  // The sender's statics were reset and nobody has left in this run, so these three can only have
  // come from the data folder.
  ASSERT_EQ(Scheduled().size(), 3u);
  ASSERT_TRUE(services_->notifications().OpenedFrom().has_value());
  EXPECT_EQ(services_->notifications().OpenedFrom()->id, 1);
  // Four firings lie between the two runs, since reminder 1 was due at 10:00 on both days, yet
  // there are three entries: one for each id.
  ASSERT_EQ(services_->notifications().Displayed().size(), 3u);  // 10:00 today, 14:00 and 19:00 yesterday

  engine_->SendApplicationFocus(true);  // the player is back
  EXPECT_TRUE(Scheduled().empty());
  for (const auto& d : services_->notifications().Displayed()) EXPECT_NE(d.notification.id, 1);

  // A launch from an id nobody scheduled is an ordinary launch.
  Run({2026, 12, 23, 12, 0, 0, 0}, "9");
  // "9" reads as a number but matches no reminder, so it is dropped without a warning.
  EXPECT_FALSE(services_->notifications().OpenedFrom().has_value());
  Run({2026, 12, 23, 12, 0, 0, 0}, "two");
  EXPECT_FALSE(services_->notifications().OpenedFrom().has_value());
  // The log capture spans all four runs of this test, so a count of 1 shows that only "two" drew
  // the warning.
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "is not a notification id"), 1);
}

TEST_F(NotificationSenderTest, NothingIsSentBeforeInitAndInitRunsOnce) {
  // Start is used instead of Run to leave Init out.
  Start({2026, 12, 22, 9, 0, 0, 0}, "");
  AndroidNotificationSender::RegisterContent();
  EXPECT_TRUE(Scheduled().empty());
  AndroidNotificationSender::Init();
  AndroidNotificationSender::Init();
  const auto& roots = engine_->scenes().GetSceneAt(0)->roots();
  // The roots are counted by name because FindRoot could only tell that there is at least one.
  EXPECT_EQ(std::count_if(roots.begin(), roots.end(), [](const auto& o) { return o->name == "NotificationBehaviour"; }),
            1);
}

}  // namespace
}  // namespace trilane::test
