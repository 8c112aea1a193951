// The analytics facade against the records it leaves: events field by field, super properties,
// user properties and the attribution milestones.
#include "platform/catalog/LoadError.h"
#include "tests/game/services/ServicesRig.h"

namespace trilane::test {
namespace {

using nlohmann::json;

// Starts the services at a fixed time, calls the static facade and reads back what was written.
// Records() holds every kind of record, so tests filter by kind and event name, where an empty
// name matches any event.
class AnalyticsUtilityTest : public ServicesTest {
 protected:
  void SetUp() override { Start(services_test::DefaultNow(), ""); }

  // Names come out in the order they were recorded, repeats included, so tests can compare
  // complete sequences.
  std::vector<std::string> AttributionEvents() const {
    std::vector<std::string> out;
    for (const auto& r : services_test::RecordsOf(Records(), "attribution_event", "")) out.push_back(r["event"]);
    return out;
  }
  // The attribution service holds events until it starts, as at a real launch.
  void StartAttribution() {
    // A failed ASSERT in a helper leaves only the helper. The test itself goes on, and its event
    // lists would then be wrong.
    ASSERT_TRUE(services_->attribution().InitSdk("key", "app", nullptr));
    services_->attribution().StartSdk();
  }
};

TEST_F(AnalyticsUtilityTest, LoginCarriesItsFiveValuesAndSetsTheLaunchSuperProperties) {
  // The level count is stored before the login because the event copies it into the super property
  // levelin.
  store_->GameLevelInSumNumber(6);
  AnalyticsUtility::SetSuperProperty("IsNew", true);
  AnalyticsUtility::Track_Login(true, false, "App", 0, 3);

  json login = Last("track", "Login");
  ASSERT_FALSE(login.is_null());
  // The whole object is compared, so an extra property fails as surely as a missing or changed
  // one.
  EXPECT_EQ(login["properties"], (json{{"IsNew", true}, {"Isfirstlogin", false}, {"LogType", "App"}, {"PushID", 0},
                                       {"LoginDay", 3}}));
  EXPECT_EQ(login["types"]["PushID"], "int");
  EXPECT_EQ(login["super"]["Mode"], "Normal");
  EXPECT_EQ(login["super"]["levelin"], 6);
  EXPECT_EQ(login["super"]["levelwin"], 0);
  EXPECT_EQ(login["super"]["IsNew"], true);
  // The order is checked in the raw file, since a parsed nlohmann::json object sorts its keys and
  // loses it. The searches begin at the Login event so that equal names in earlier records are not
  // found.
  std::string text = services_test::ReadText(folder_.File("analytics.jsonl"));
  size_t at = text.find("\"event\":\"Login\"");
  ASSERT_NE(at, std::string::npos);
  // The order the event defines.
  EXPECT_LT(text.find("\"IsNew\"", at), text.find("\"Isfirstlogin\"", at));
  EXPECT_LT(text.find("\"LogType\"", at), text.find("\"PushID\"", at));
  EXPECT_LT(text.find("\"PushID\"", at), text.find("\"LoginDay\"", at));
}

TEST_F(AnalyticsUtilityTest, TheGuideEntryIsReportedFieldByFieldAndOnlyTheFirstEntryIsFirst) {
  StartAttribution();
  store_->LastNameID("New");
  // The start is counted before the entry is tracked, which is why the event carries Times 1.
  store_->SetLevelStartSum("CoffinDanceMeme");
  AnalyticsUtility::SetSuperProperty("IsNew", true);
  AnalyticsUtility::Track_Level_In("CoffinDanceMeme", true, "guide", "Normal");

  json in = Last("track", "Level_In");
  ASSERT_FALSE(in.is_null());
  EXPECT_EQ(in["properties"], (json{{"Name", "CoffinDanceMeme"}, {"Levelid", 1}, {"IsNew", true}, {"InType", "guide"},
                                    {"LastName", "New"}, {"Times", 1}, {"LevelWin", 0}, {"IsDailyFirst", true},
                                    {"IsFirst", true}}));
  EXPECT_EQ(in["super"]["Levelid"], 1);
  EXPECT_EQ(in["super"]["Name"], "CoffinDanceMeme");
  EXPECT_EQ(in["super"]["levelin"], 1);
  EXPECT_EQ(in["super"]["Mode"], "Normal");
  // The call does more than report. It also stores how the level was entered, raises the total of
  // entries and marks the song as entered, and the next call depends on these values.
  EXPECT_EQ(store_->playLevelType, "guide");
  EXPECT_EQ(store_->GameLevelInSumNumber(), 1);
  EXPECT_EQ(store_->GetFristIn("CoffinDanceMeme"), 1);

  // The song is now marked as entered, so both first-time flags turn false and levelin rises to 2.
  // The attribution events do not look at the flags: each entry sends af_Level, plus af_Level_1
  // because the song's id is 1.
  AnalyticsUtility::Track_Level_In("CoffinDanceMeme", true, "next", "Normal");
  in = Last("track", "Level_In");
  EXPECT_EQ(in["properties"]["IsFirst"], false);
  EXPECT_EQ(in["properties"]["IsDailyFirst"], false);
  EXPECT_EQ(in["super"]["levelin"], 2);
  EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"af_Level", "af_Level_1", "af_Level", "af_Level_1"}));
}

TEST_F(AnalyticsUtilityTest, LevelMilestonesAndSongsOutsideTheTable) {
  StartAttribution();
  AnalyticsUtility::Track_Level_In("LowTide", false, "next", "Normal");       // id 33
  AnalyticsUtility::Track_Level_In("NeonDrift", false, "next", "Normal");     // id 35
  AnalyticsUtility::Track_Level_In("NotInTable", false, "home_select", "Normal");
  EXPECT_EQ(Last("track", "Level_In")["properties"]["Levelid"], 0);
  // Three entries give four events. Only id 35 earns a numbered one; id 33 is no milestone, and a
  // song outside the table has id 0 and still sends the plain event.
  EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"af_Level", "af_Level", "af_Level_35", "af_Level"}));
}

TEST_F(AnalyticsUtilityTest, VideoAndInterstitialCountsEarnTheirNumberedEventsOnlyAtTheMilestones) {
  StartAttribution();
  // The store counts the videos from 1 to 25. Each sends the plain event, and 1 to 20 and 25 also
  // send a numbered one, which makes 21; 22, for example, sends only the plain one.
  for (int i = 0; i < 25; ++i) AnalyticsUtility::AttributionTrack_AdRewardAD();
  EXPECT_EQ(store_->AdRewardADNumber(), 25);
  std::vector<std::string> numbered;
  int plain = 0;
  for (const std::string& e : AttributionEvents()) {
    if (e == "af_AdRewardAD")
      ++plain;
    else
      numbered.push_back(e);
  }
  EXPECT_EQ(plain, 25);
  ASSERT_EQ(numbered.size(), 21u);
  EXPECT_EQ(numbered.front(), "af_AdRewardAD_1");
  EXPECT_EQ(numbered[19], "af_AdRewardAD_20");
  EXPECT_EQ(numbered.back(), "af_AdRewardAD_25");

  // Rewarded videos and interstitials have separate milestone rules, so each count lists both
  // answers. They part at 30, 100 and 150, where only the interstitial has a milestone, and the
  // neighbours 0, 21 and 151 have none in either rule.
  struct Case {
    int count;
    bool reward, insertion;
  };
  const Case cases[] = {{0, false, false}, {1, true, true},   {20, true, true},    {21, false, false},
                        {30, false, true}, {40, true, true},  {80, true, true},    {100, false, true},
                        {150, false, true}, {151, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(AnalyticsUtility::IsAdRewardMilestone(c.count), c.reward) << c.count;
    EXPECT_EQ(AnalyticsUtility::IsInsertionMilestone(c.count), c.insertion) << c.count;
  }
}

TEST_F(AnalyticsUtilityTest, ChallengeBandsThemeScenesAndTheTrialRole) {
  // The values sit at the edges of the bands, three stars to a band: 2 is still band 0, 3 begins
  // band 1, 8 is still band 2 and 9 is band 3. The challenge event sends bands and not stars, so 7
  // and 9 arrive as 2 and 3.
  const std::pair<int, int> bands[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}};
  for (auto [stars, band] : bands) EXPECT_EQ(AnalyticsUtility::StarBand(stars), band) << stars;
  AnalyticsUtility::Track_DailyChallenge_End(7, 9);
  EXPECT_EQ(Last("track", "DailyChallenge_End")["properties"]["StarNum"], 2);
  EXPECT_EQ(Last("track", "DailyChallenge_End")["properties"]["MaxStar"], 3);

  // Scene numbers are not theme numbers: theme 1 is scene 3, and theme 7 gives 0. Tracking the use
  // also sets Scene as a super property.
  AnalyticsUtility::Track_Scene_Use(AnalyticsUtility::SceneNumberOfTheme(1), false);
  EXPECT_EQ(Last("track", "Scene_Use")["properties"]["Scene"], 3);
  EXPECT_EQ(Last("super_properties", "")["properties"]["Scene"], 3);
  EXPECT_EQ(AnalyticsUtility::SceneNumberOfTheme(7), 0);

  RoleAssets trial{"7", "", RoleUnlockType::Lottery};
  store_->Roles = {trial, RoleAssets{"1", "", RoleUnlockType::Gold}};
  // Role 1 is the one role unlocked here. SkinNum must stay at 1 further down although role 7 is
  // on trial, so a trial does not count as owned.
  store_->SetRoleUnlock("1", 1);
  store_->onTrialName = "7";
  AnalyticsUtility::Track_Skin_Get(trial, "Ticket");
  EXPECT_EQ(Last("track", "Skin_Get")["properties"]["CType"], "Ticket");
  store_->NewRoleOnTrialData(1);
  AnalyticsUtility::Track_Skin_Get(trial, "Trial");
  json skin = Last("track", "Skin_Get")["properties"];
  EXPECT_EQ(skin["CType"], "Trial");
  EXPECT_EQ(skin["SkinNum"], 1);
  EXPECT_EQ(skin["Skin"], "7");
}

TEST_F(AnalyticsUtilityTest, ResourceUpdatesKeepTheirLongSizesAndTheFailureText) {
  // The size does not fit in 32 bits, whose unsigned limit is 4,294,967,295, so a narrowing on the
  // way would change the number. With no error given, the code is -1 and both texts are empty, so
  // the event keeps all its fields.
  AnalyticsUtility::Track_Resource_Update(2, 1, "Assets/_Data/Json/bd_const.json", 5'000'000'000, nullptr);
  json loaded = Last("track", "Resource_Update");
  EXPECT_EQ(loaded["properties"], (json{{"State", 2}, {"Type", 1}, {"Name", "Assets/_Data/Json/bd_const.json"},
                                        {"Size", 5'000'000'000}, {"ErrorCode", -1}, {"ErrorMessage", ""},
                                        {"ErrorUrl", ""}}));
  EXPECT_EQ(loaded["types"]["Size"], "long");
  EXPECT_EQ(loaded["types"]["ErrorCode"], "long");
  catalog::LoadError error{catalog::ErrorCode::NotFound, "no catalog holds Assets/x.json", "Assets/x.json"};
  // With an error given, its message replaces the empty text.
  AnalyticsUtility::Track_Resource_Update(3, 1, "Assets/x.json", 0, &error);
  EXPECT_EQ(Last("track", "Resource_Update")["properties"]["ErrorMessage"], "no catalog holds Assets/x.json");
}

TEST_F(AnalyticsUtilityTest, TheStartUpUserPropertiesKeepTheirKindsAndTypes) {
  // The order of these calls matters to the checks, which read the records of each kind by index:
  // once[0] is the login time and once[1] the version.
  AnalyticsUtility::UserSetOnce_First_LoginTime();
  AnalyticsUtility::UserSetOnce_FirstVersion();
  AnalyticsUtility::UserAdd_PlayDays();
  AnalyticsUtility::UserSet_PhoneModel();
  AnalyticsUtility::UserSet_Scene();
  AnalyticsUtility::UserAdd_OpenNum();
  EXPECT_EQ(store_->LoginDayNumber(), 1);

  auto once = services_test::RecordsOf(Records(), "user_set_once", "");
  ASSERT_EQ(once.size(), 2u);
  EXPECT_EQ(once[0]["properties"]["First_LoginTime"], "2026-12-22T10:00:00");
  EXPECT_EQ(once[0]["types"]["First_LoginTime"], "datetime");
  EXPECT_FALSE(once[1]["properties"]["FirstVersion"].get<std::string>().empty());
  auto adds = services_test::RecordsOf(Records(), "user_add", "");
  ASSERT_EQ(adds.size(), 2u);
  EXPECT_EQ(adds[0]["properties"], (json{{"PlayDays", 1}}));
  EXPECT_EQ(adds[1]["properties"], (json{{"OpenNum", 1}}));
  auto sets = services_test::RecordsOf(Records(), "user_set", "");
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0]["properties"]["PhoneModel"], services_->analytics().DeviceModel());
  EXPECT_EQ(sets[1]["properties"]["Scene"], 1);  // the default theme 0

  // The install-day properties stop after the install day.
  AnalyticsUtility::SetSuperProperty("IsNew", false);
  AnalyticsUtility::UserSet_NewLastPage("Start");
  AnalyticsUtility::UserAdd_NewUserPlayTime(30);
  AnalyticsUtility::SetSuperProperty("IsNew", true);
  AnalyticsUtility::UserSet_NewLastPage("level");
  AnalyticsUtility::UserAdd_NewUserPlayTime(40);
  EXPECT_EQ(Last("user_set", "")["properties"], (json{{"NewLastPage", "level"}}));
  EXPECT_EQ(Last("user_add", "")["properties"], (json{{"NewUserPlayTime", 40}}));
  // Three additions in all: PlayDays, OpenNum and the 40. The last record alone could not show
  // that the 30 was left out.
  EXPECT_EQ(services_test::RecordsOf(Records(), "user_add", "").size(), 3u);
}

TEST_F(AnalyticsUtilityTest, TheStoresOwnWritesReachTheFacade) {
  StartAttribution();
  // The store reports through a set of hooks, which StoreReports() fills with facade calls. They
  // must be in place before the writes below, whose records are the proof that they are used.
  store_->SetReports(AnalyticsUtility::StoreReports());
  store_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 50);
  store_->PlayerGoldUpdate(IncreaseOrDecrease::Decrease, 80);
  auto adds = services_test::RecordsOf(Records(), "user_add", "");
  ASSERT_EQ(adds.size(), 2u);
  // user_add has no kind for subtraction, so a decrease is sent as a negative amount.
  EXPECT_EQ(adds[1]["properties"], (json{{"Coins", -80}}));
  store_->SetSelectedRole("3");
  store_->SetSelectedRole("3");
  // Every selection, and the first one of a role also as its first use.
  EXPECT_EQ(AttributionEvents(), (std::vector<std::string>{"af_skin3", "af_skinuse", "af_skin3"}));

  // The song rules' free unlock and the banner's report.
  store_->SetMusicStarCrownCount(store_->GuideMusicName, 1);
  store_->ShowBanner("AdStart", "NeonDrift");
  EXPECT_EQ(Last("track", "Ads_Banner")["properties"]["AdsType"], "AdStart");
  // The hook is called directly here, to check that its arguments reach the matching properties.
  AnalyticsUtility::StoreReports().Unclock_Suc("NeonDrift", "WinNext", 2);
  json unlock = Last("track", "Unclock_Suc")["properties"];
  EXPECT_EQ(unlock["CType"], "WinNext");
  EXPECT_EQ(unlock["Scenes"], 2);
}

TEST_F(AnalyticsUtilityTest, LeavingDuringALevelReportsTheQuitAndTheStay) {
  // The quit event works out its own duration as the clock minus levelInTime, here 95 s. The leave
  // event reports the 120 it is given, so the two numbers are independent.
  store_->levelInTime = engine_->clock().Now();
  engine_->clock().Set(engine_->clock().Now().AddSeconds(95));
  AnalyticsUtility::Track_Level_Quit("NeonDrift", 4, "login");
  AnalyticsUtility::Track_Leave_Game(true, 120, "NeonDrift", 4, "level", true, true);
  // The quit type is kept in the store as well as sent.
  EXPECT_EQ(store_->levelQuitvalue, 4);
  json quit = Last("track", "Level_Quit")["properties"];
  EXPECT_EQ(quit["Levelid"], 35);
  EXPECT_EQ(quit["Type"], 4);
  EXPECT_EQ(quit["Duration"], 95);
  EXPECT_EQ(quit["Star"], 0);
  EXPECT_EQ(quit["Mode"], "Normal");
  EXPECT_EQ(Last("track", "Leave_Game")["properties"],
            (json{{"Duration", 120}, {"IsNew", true}, {"Name", "NeonDrift"}, {"Type", 4}, {"IsFirstLeave", true},
                  {"Leave_Page", "level"}}));
}

TEST_F(AnalyticsUtilityTest, WithoutServicesTheFacadeSaysSoOnceAndGoesOn) {
  Stop();
  // The facade remembers that it has already warned. Clearing that after the services stop lets
  // this test see the warnings whatever ran before it.
  AnalyticsUtility::Reset();
  AnalyticsUtility::Track_Home_Click("Song");
  AnalyticsUtility::UserAdd_OpenNum();
  AnalyticsUtility::AttributionTrack_Scratch();
  // Two analytics calls share one warning. Attribution keeps its own, so neither missing service
  // hides the other, and none of the three calls may fail.
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "no analytics service"), 1);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "no attribution service"), 1);
}

}  // namespace
}  // namespace trilane::test
