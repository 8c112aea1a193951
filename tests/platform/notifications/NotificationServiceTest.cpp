// The notification service: channels, scheduling by id, the schedule and tray kept across runs
// in notifications.json, firing at the next start, the notification that opened the app, and a
// damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/notifications/NotificationService.h"
#include "tests/platform/analytics/ServiceTestSupport.h"

namespace notifications {
namespace {

using services_test::LogCapture;
using services_test::TempFolder;

NotificationChannel Channel() {
  NotificationChannel c;
  c.id = "channel_id";
  c.name = "Default Channel";
  c.description = "Generic notifications";
  c.importance = Importance::High;
  c.enableLights = true;
  c.lockScreenVisibility = LockScreenVisibility::Public;
  return c;
}

// Fills the fields with distinct values, so that comparing a reloaded notification with a fresh
// one shows whether the file kept them. The star characters in the text take four bytes each in
// UTF-8, which puts the text encoding to the test too.
Notification Reminder(int id, engine::DateTime at, std::optional<std::int64_t> repeat) {
  Notification n;
  n.id = id;
  n.channelId = "channel_id";
  n.title = "Daily surprise";
  n.text = "Let your fingers dance with the music\U0001F31F\U0001F31F";
  n.smallIcon = "icon_3";
  n.largeIcon = "icon_0";
  n.fireTime = at;
  n.repeatSeconds = repeat;
  return n;
}

class NotificationServiceTest : public ::testing::Test {
 protected:
  // A run of the game at `now`, optionally opened from a notification.
  std::unique_ptr<NotificationService> Run(engine::DateTime now, std::optional<int> opened) {
    // The old service goes before the engine it ran on, and that engine before the new one is
    // made. The folder stays, so the new service reads what earlier runs in the same test saved.
    service_.reset();
    engine_.reset();
    engine_ = services_test::MakeEngine(now);
    return std::make_unique<NotificationService>(folder_.Path(), opened);
  }

  TempFolder folder_;
  LogCapture log_;
  // Members are destroyed in reverse order, so the service goes before its engine and the folder
  // goes last.
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<NotificationService> service_;
  const engine::DateTime morning_{2026, 12, 22, 9, 0, 0, 0};
};

TEST_F(NotificationServiceTest, TheScheduleSurvivesARestartAndAnIdScheduledAgainReplacesTheOldOne) {
  service_ = Run(morning_, std::nullopt);
  EXPECT_FALSE(service_->Schedule(Reminder(1, {2026, 12, 22, 10, 0, 0, 0}, 86400)));  // no channel yet
  service_->RegisterChannel(Channel());
  // Registering a known id replaces the channel instead of adding one. The third call puts High
  // importance back, which is what the comparison after the restart expects.
  NotificationChannel changed = Channel();
  changed.importance = Importance::Low;
  service_->RegisterChannel(changed);
  service_->RegisterChannel(Channel());
  ASSERT_EQ(service_->Channels().size(), 1u);
  // The second round schedules the same ids again: 2 entries must remain, not 4.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(service_->Schedule(Reminder(1, {2026, 12, 22, 10, 0, 0, 0}, 86400)));
    ASSERT_TRUE(service_->Schedule(Reminder(2, {2026, 12, 22, 14, 0, 0, 0}, 86400)));
  }
  // A repeat of 0 seconds is refused; a one-off notification has no repeat value at all.
  EXPECT_FALSE(service_->Schedule(Reminder(3, {2026, 12, 22, 19, 0, 0, 0}, 0)));
  ASSERT_EQ(service_->Scheduled().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(folder_.File("notifications.json.tmp")));

  // Still 09:00, before both fire times, so nothing fires on loading and both entries come back
  // unchanged.
  auto next = Run(morning_, std::nullopt);
  ASSERT_EQ(next->Scheduled().size(), 2u);
  EXPECT_EQ(next->Scheduled()[0], Reminder(1, {2026, 12, 22, 10, 0, 0, 0}, 86400));
  EXPECT_EQ(next->Scheduled()[1].fireTime, (engine::DateTime{2026, 12, 22, 14, 0, 0, 0}));
  ASSERT_NE(next->FindChannel("channel_id"), nullptr);
  EXPECT_EQ(*next->FindChannel("channel_id"), Channel());

  EXPECT_TRUE(next->Cancel(2));
  EXPECT_FALSE(next->Cancel(2));
  next->CancelAll();
  // A fresh run finds nothing, so CancelAll must have reached the file and not just memory.
  EXPECT_TRUE(Run(morning_, std::nullopt)->Scheduled().empty());
  EXPECT_TRUE(log_.Has("Notifications: scheduled 1 \"Daily surprise\" at 2026-12-22T10:00:00, every 86400 s"));
  EXPECT_TRUE(log_.Has("Notifications: cancelled 2"));
}

TEST_F(NotificationServiceTest, ANotificationThatFiredWhileTheGameWasClosedIsInTheTrayAtTheNextStart) {
  service_ = Run(morning_, std::nullopt);
  service_->RegisterChannel(Channel());
  service_->Schedule(Reminder(1, {2026, 12, 22, 10, 0, 0, 0}, 86400));
  service_->Schedule(Reminder(2, {2026, 12, 22, 14, 0, 0, 0}, std::nullopt));
  service_->Schedule(Reminder(3, {2026, 12, 25, 19, 0, 0, 0}, 86400));

  // Three days later at 15:00: the daily one fired on each day, the one-off once.
  auto later = Run({2026, 12, 24, 15, 0, 0, 0}, std::nullopt);
  // Reminder 1 was due at 10:00 on the 22nd, 23rd and 24th, yet the tray holds one entry per id,
  // with the latest delivery time. Reminder 2 adds the second entry.
  ASSERT_EQ(later->Displayed().size(), 2u);
  EXPECT_EQ(later->Displayed()[0].notification.id, 1);
  EXPECT_EQ(later->Displayed()[0].deliveredAt, (engine::DateTime{2026, 12, 24, 10, 0, 0, 0}));
  EXPECT_EQ(later->Displayed()[1].notification.id, 2);
  // The one-off is gone from the schedule. Reminder 1 has moved on by whole days to the first time
  // after now, the 25th at 10:00, and reminder 3 is not due until 19:00 that day.
  ASSERT_EQ(later->Scheduled().size(), 2u);
  EXPECT_EQ(later->Scheduled()[0].fireTime, (engine::DateTime{2026, 12, 25, 10, 0, 0, 0}));
  EXPECT_EQ(later->Scheduled()[1].id, 3);
  EXPECT_TRUE(later->RemoveDisplayed(2));
  EXPECT_FALSE(later->RemoveDisplayed(2));
  // The removal was saved, and starting again at the same moment does not deliver the removed
  // notification a second time.
  EXPECT_EQ(Run({2026, 12, 24, 15, 0, 0, 0}, std::nullopt)->Displayed().size(), 1u);
}

TEST_F(NotificationServiceTest, TheNotificationThatOpenedTheAppIsLookedUpInTheTrayThenInTheSchedule) {
  service_ = Run(morning_, std::nullopt);
  service_->RegisterChannel(Channel());
  service_->Schedule(Reminder(1, {2026, 12, 22, 10, 0, 0, 0}, 86400));
  service_->Schedule(Reminder(2, {2026, 12, 22, 14, 0, 0, 0}, 86400));

  struct Case {
    engine::DateTime now;
    std::optional<int> opened;
    bool found;
  };
  const Case cases[] = {
      {{2026, 12, 22, 11, 0, 0, 0}, 1, true},       // fired: from the tray
      {{2026, 12, 22, 11, 0, 0, 0}, 2, true},       // not fired yet: still scheduled
      {{2026, 12, 22, 11, 0, 0, 0}, 7, false},      // unknown id
      {{2026, 12, 22, 11, 0, 0, 0}, std::nullopt, false},
  };
  // The cases share one folder, so each run starts from what the one before saved: the first has
  // already moved reminder 1 into the tray.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened.value_or(-1));
    // Drops the lines of earlier runs, so the count below covers this start alone.
    log_.Clear();
    auto run = Run(c.now, c.opened);
    EXPECT_EQ(run->OpenedFrom().has_value(), c.found);
    if (c.found) {
      EXPECT_EQ(run->OpenedFrom()->id, *c.opened);
    }
    // Only an id that was given and not found earns the warning: 7 gives one, while a start
    // without an id gives none.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "neither shown nor scheduled"), c.opened && !c.found ? 1 : 0);
  }
}

TEST_F(NotificationServiceTest, AnUnreadableFileIsSetAsideAndTheScheduleStartsEmpty) {
  // The JSON breaks off inside the first entry. The temporary stream closes at the end of the
  // statement, so the text is on disk before the service starts.
  std::ofstream(folder_.File("notifications.json")) << "{\"scheduled\": [ {\"id\": 1,";
  service_ = Run(morning_, 1);
  EXPECT_TRUE(service_->Scheduled().empty());
  EXPECT_FALSE(service_->OpenedFrom().has_value());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "is unreadable"), 1);
  EXPECT_TRUE(std::filesystem::exists(folder_.File("notifications.json.corrupt")));
  service_->RegisterChannel(Channel());
  // Setting the damaged file aside frees its name: new entries are saved there and the next run
  // loads them.
  EXPECT_TRUE(service_->Schedule(Reminder(1, {2026, 12, 22, 10, 0, 0, 0}, 86400)));
  EXPECT_EQ(Run(morning_, std::nullopt)->Scheduled().size(), 1u);
}

TEST_F(NotificationServiceTest, AnOversizedFileIsRefusedUnreadNamingTheLimitAndSetAside) {
  // The content is valid JSON, so only its size can get it refused: 17 characters plus 1,048,576
  // spaces make the 1,048,593 bytes named in the log.
  std::ofstream(folder_.File("notifications.json")) << "{\"scheduled\": []}" << std::string(1 << 20, ' ');
  service_ = Run(morning_, std::nullopt);
  EXPECT_TRUE(service_->Scheduled().empty());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "notifications.json is 1048593 bytes, over the 1 MiB limit"), 1);
  EXPECT_TRUE(std::filesystem::exists(folder_.File("notifications.json.corrupt")));
}

TEST_F(NotificationServiceTest, AMalformedEntryIsLeftOutAndTheOthersAreKept) {
  // Entry 1 is complete, entry 2 names a 30th of February, and the last has a string for its id
  // and no other fields.
  std::ofstream(folder_.File("notifications.json")) << R"({"version": 1, "channels": [], "scheduled": [
    {"id": 1, "channel": "channel_id", "title": "t", "text": "x", "fire_time": "2026-12-22T10:00:00",
     "repeat_seconds": 86400, "small_icon": "icon_3", "large_icon": "icon_0"},
    {"id": 2, "channel": "channel_id", "title": "t", "text": "x", "fire_time": "2026-02-30T10:00:00",
     "repeat_seconds": null, "small_icon": "icon_3", "large_icon": "icon_1"},
    {"id": "3"}], "displayed": []})";
  service_ = Run(morning_, std::nullopt);
  // Entry 1 is kept although the file lists no channels: the channel check made by Schedule does
  // not drop entries on loading.
  ASSERT_EQ(service_->Scheduled().size(), 1u);
  EXPECT_EQ(service_->Scheduled()[0].id, 1);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "malformed"), 2);
}

}  // namespace
}  // namespace notifications
