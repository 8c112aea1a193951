// The roles panel, the role-trial offer and the home screen's trial box, over a real store: what
// each card lets the player do, what reaches the disk before a card shows it, and a trial that
// counts the store's clock down across shows and ends by giving the previous role back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UIAutoPilot.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/NewRoleOnTrialUIPanel.h"
#include "game/ui/home/RolesUIPanel.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

// The id becomes the Name, by which the store and the cards are looked up. The Title is what the
// player reads, so the offer shows role 8 as "Role8".
RoleAssets Role(const std::string& id, RoleUnlockType unlock) {
  RoleAssets role;
  role.Name = id;
  role.Title = "Role" + id;
  role.UnlockType = unlock;
  return role;
}

// The store gets its roles, trial and one song before the root is made, so the panels find it
// filled. With no role selected, role 1 is the one worn.
class RolePanels : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    cache_->Roles = {Role("1", RoleUnlockType::None), Role("2", RoleUnlockType::Lottery),
                     Role("3", RoleUnlockType::Monopoly), Role("8", RoleUnlockType::Advertising)};
    cache_->onTrialName = "8";
    // Counted in minutes: the home box starts at 00:05:00.
    cache_->onTrialTime = 5;
    cache_->GuideInternalStart(1);
    StoreReports reports;
    // Counts the trial ends the store reports, so a test can tell one end from two.
    reports.Skin_End = [this] { ends_ += 1; };
    cache_->SetReports(reports);
    datatable_level row;
    row.id = 1;
    row.musicPath = "Song1";
    cache_->allMusicInfoItmes.push_back(row);
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    home_ = root_->GetInternalStartUIPanel();
    roles_ = root_->GetRolesUIPanel();
    offer_ = root_->GetNewRoleOnTrialUIPanel();
    ASSERT_TRUE(home_ && roles_ && offer_);
  }
  // Needs the song row that SetUp adds, as it passes the address of the first one.
  void ShowHome() { home_->Init(&cache_->allMusicInfoItmes[0], false); }
  // Four frames to the second, so 3 min 20 s becomes 800 frames of 0.25 s; the cast drops a part
  // of a frame.
  void Minutes(double m) { Frames(int(m * 60 * 4), 0.25); }
  engine::GameObject* Card(const std::string& id) { return roles_->gameObject()->FindDescendant("role_" + id); }
  // False for a missing card or part as well as for an inactive one, so a false result does not
  // tell which it was.
  bool On(const std::string& id, const char* part) {
    engine::GameObject* card = Card(id);
    engine::GameObject* found = card ? card->FindDescendant(part) : nullptr;
    return found && found->activeSelf();
  }
  // A failed ASSERT_NE leaves this helper but not the test that called it. Invoke does not ask
  // whether the button is shown, so a button of a closed panel can be tapped too.
  void Tap(engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    engine::Button* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
  }

  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  InternalStartPlayUIPanel* home_ = nullptr;
  RolesUIPanel* roles_ = nullptr;
  NewRoleOnTrialUIPanel* offer_ = nullptr;
  int ends_ = 0;
};

TEST_F(RolePanels, CardsOfferOnlyTheRolesThePlayerOwnsAndAWornRoleIsOnDiskFirst) {
  cache_->SetRoleUnlock("3", 1);
  ShowHome();
  roles_->Show(home_);
  struct Row {
    const char* id;
    bool inUse, use, locked;
  };
  // Each card shows exactly one of the three parts. Role 3 can be worn because it was unlocked
  // above; 2 and 8 stay locked.
  for (const Row& r : std::vector<Row>{{"1", true, false, false}, {"2", false, false, true},
                                       {"3", false, true, false}, {"8", false, false, true}}) {
    EXPECT_EQ(On(r.id, "roleInUse"), r.inUse) << r.id;
    EXPECT_EQ(On(r.id, "roleUse"), r.use) << r.id;
    EXPECT_EQ(On(r.id, "roleLocked"), r.locked) << r.id;
  }
  EXPECT_EQ(Card("2")->FindDescendant("roleLockedText")->GetComponent<engine::Text>()->text, "Scratch card");

  // A locked role and an unknown id are refused alike, by a false return.
  EXPECT_FALSE(roles_->UseButtonClick("2")) << "a role not won is not worn";
  EXPECT_FALSE(roles_->UseButtonClick("nobody"));
  Tap(Card("3")->FindDescendant("roleUse"));
  EXPECT_EQ(cache_->GetSelectedRole(), "3");
  EXPECT_EQ(prefs_->GetString("SetSelectedRole_id", ""), "3") << "committed before the card shows it";
  EXPECT_TRUE(On("3", "roleInUse"));
  EXPECT_TRUE(On("1", "roleUse"));
}

TEST_F(RolePanels, ClosingGivesTheHomeButtonsBackAndClearsTheRoleRedPoint) {
  // Set before the home screen shows, which is when it picks the red point up; closing the roles
  // must then clear it both in the store and on the screen.
  cache_->RoleUnlockRedPoint(1);
  ShowHome();
  ASSERT_TRUE(home_->goShopRedPoint->activeSelf());
  roles_->Show(home_);
  EXPECT_FALSE(home_->goStart->activeSelf());
  Tap(roles_->closeButton->gameObject());
  EXPECT_FALSE(roles_->gameObject()->activeSelf());
  EXPECT_TRUE(home_->goStart->activeSelf());
  EXPECT_EQ(cache_->RoleUnlockRedPoint(), 0);
  EXPECT_FALSE(home_->goShopRedPoint->activeSelf());
}

TEST_F(RolePanels, TheOfferStartsTheTrialWhenClosedAndTheHomeBoxCountsTheStoresClockDown) {
  ShowHome();
  ASSERT_TRUE(home_->goTrialRole->activeSelf()) << "the box offers the trial";
  EXPECT_EQ(home_->goTrialRoleText->text, "FREE ROLE");
  Tap(home_->goTrialRoleButton->gameObject());
  ASSERT_TRUE(offer_->gameObject()->activeSelf());
  EXPECT_EQ(offer_->trialName->text, "Role8");
  // The trial's state is 0 before it starts, 1 while it runs and 2 once it has ended.
  EXPECT_EQ(cache_->NewRoleOnTrialData(), 0) << "nothing starts before the offer closes";

  Tap(offer_->closeButton->gameObject());
  EXPECT_EQ(cache_->NewRoleOnTrialData(), 1);
  EXPECT_EQ(prefs_->GetString("SetSelectedRole_id", ""), "8");
  EXPECT_EQ(home_->goTrialRoleText->text, "00:05:00");
  // 200 of the 300 seconds pass, which leaves 100, shown as 00:01:40. The single frame of 61
  // seconds below then leaves 39.
  Minutes(3 + 20 / 60.0);
  EXPECT_EQ(home_->goTrialRoleText->text, "00:01:40");

  // A long frame (the game in the background) counts as the time it took.
  Frames(1, 61);
  EXPECT_EQ(home_->goTrialRoleText->text, "00:00:39");

  // Shown again for the next song, the box picks the trial up where the clock is.
  ShowHome();
  EXPECT_TRUE(home_->goTrialRole->activeSelf());
  EXPECT_EQ(home_->goTrialRoleText->text, "00:00:39");
  // 60 seconds against the 39 left: the trial ends within these frames, without the home screen
  // being shown again.
  Minutes(1);
  EXPECT_FALSE(home_->goTrialRole->activeSelf());
  EXPECT_EQ(cache_->NewRoleOnTrialData(), 2);
  EXPECT_EQ(cache_->GetSelectedRole(), "1") << "a player who never chose wore the starting role: it is given back";
  EXPECT_EQ(ends_, 1);

  // The offer is already closed, but the tap still reaches its handler, which must leave the ended
  // trial at 2.
  Tap(offer_->closeButton->gameObject());
  EXPECT_EQ(cache_->NewRoleOnTrialData(), 2) << "an offer closed again starts no second trial";

  // Where the box stood, the roles keep an entry.
  ShowHome();
  EXPECT_FALSE(home_->goTrialRole->activeSelf());
  ASSERT_TRUE(home_->rolesButton->gameObject()->activeSelf());
  Tap(home_->rolesButton->gameObject());
  EXPECT_TRUE(roles_->gameObject()->activeSelf());
  EXPECT_FALSE(roles_->goTrial->activeSelf());
}

TEST_F(RolePanels, ATrialThatRanOutWhileAwayEndsWhenTheHomeScreenShows) {
  cache_->SetSelectedRole("1");
  ASSERT_TRUE(cache_->StartRoleTrial());
  home_->gameObject()->SetActive(false);
  // Six minutes against a trial of five: it is overdue, yet its state stays 1 until ShowHome
  // compares it with the clock and ends it.
  Minutes(6);  // the home screen does not run its countdown while play is on
  EXPECT_EQ(cache_->NewRoleOnTrialData(), 1);
  ShowHome();
  EXPECT_EQ(cache_->NewRoleOnTrialData(), 2);
  EXPECT_EQ(cache_->GetSelectedRole(), "1");
  EXPECT_FALSE(home_->goTrialRole->activeSelf());
  EXPECT_EQ(ends_, 1);
}

// The pick of role 3 replaces the role to give back, and wearing role 8 again must not overwrite
// it. Otherwise the end of the trial would hand back role 8, which the player does not own.
TEST_F(RolePanels, ARolePickedDuringATrialIsTheOneItsEndLeavesOn) {
  cache_->SetRoleUnlock("3", 1);
  ShowHome();
  Tap(home_->goTrialRoleButton->gameObject());
  Tap(offer_->closeButton->gameObject());
  Tap(home_->goTrialRoleButton->gameObject());
  ASSERT_TRUE(roles_->gameObject()->activeSelf()) << "during the trial the box opens the roles";
  EXPECT_TRUE(roles_->goTrial->activeSelf());
  EXPECT_TRUE(On("8", "roleInUse"));
  EXPECT_TRUE(On("8", "roleTrial"));
  ASSERT_TRUE(roles_->UseButtonClick("3"));
  EXPECT_TRUE(On("8", "roleUse")) << "the trial role can be worn again while the trial runs";
  ASSERT_TRUE(roles_->UseButtonClick("8"));
  EXPECT_EQ(cache_->NextTrialRole(), "3") << "wearing the trial role again keeps the role to give back";
  // Just past the five minutes, none of which had run before. The roles panel stays open
  // throughout, so its trial box and the lock on card 8 must change without another Show.
  Minutes(5.1);
  EXPECT_EQ(cache_->NewRoleOnTrialData(), 2);
  EXPECT_EQ(cache_->GetSelectedRole(), "3");
  EXPECT_FALSE(roles_->goTrial->activeSelf());
  EXPECT_TRUE(On("8", "roleLocked"));
}

TEST_F(RolePanels, AutoPlayClosesTheOfferAndTheRolesPanelAsAPlayerWould) {
  ShowHome();
  // Opens the offer directly. The pilot has to close it by its button, since that press is what
  // starts the trial and brings the state to 1.
  offer_->Init();
  root_->gameObject()->AddComponent<UIAutoPilot>();
  Frames(120, 1.0 / 60);
  EXPECT_FALSE(offer_->gameObject()->activeSelf());
  EXPECT_EQ(cache_->NewRoleOnTrialData(), 1);
  // The same pilot is still running, so a panel opened later is closed as well.
  roles_->Show(home_);
  Frames(120, 1.0 / 60);
  EXPECT_FALSE(roles_->gameObject()->activeSelf());
}

}  // namespace
}  // namespace trilane::test
