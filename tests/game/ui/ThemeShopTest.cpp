// The theme shop over the home screen: which state each page shows, buying with gold (on disk
// before the page shows it owned, too little gold opening the gold panel), using an owned theme,
// and closing back to the home screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/GameCacheData.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/home/GoldUIPanel.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "game/ui/home/NewRoleUIPanel.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/ui/UITestRig.h"

namespace trilane::test {
namespace {

// Runs the theme shop over a home screen with five themes covering the ways to own one: from the
// start, by gold, by videos and as a gift. Tests show the shop, either through the home screen's
// button or directly, select a page and read back what it offers as one short string. Purchases go
// through the page that is selected at the time, so the order of selecting and pressing matters.
// What was bought or chosen is then checked in the store and in the committed prefs before any
// frame has run.
bool On(const engine::Button* b) { return b && b->gameObject()->activeInHierarchy(); }
bool On(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

class ThemeShop : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    cache_ = MakeStore();
    // The fourth value is the number of videos a theme needs and the fifth its price in gold:
    // theme 2 reads 2/3 after two videos, and theme 1 reads X2000.
    cache_->newThemeDatas = {
        {0, ThemeUnlockType::None, "", 0, 0, {}},
        {1, ThemeUnlockType::Gold, "", 0, 2000, {}},
        {2, ThemeUnlockType::Advertising, "", 3, 0, {}},
        {3, ThemeUnlockType::Gold, "", 0, 0, {}},  // a gift: priced 0
        {4, ThemeUnlockType::Advertising, "", 1, 0, {}},
    };
    // Half the price of theme 1, so a test that wants to buy it has to add gold first.
    cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 1000);
    root_ = MakeRoot();
    ASSERT_NE(root_, nullptr);
    home_ = root_->GetInternalStartUIPanel();
    ASSERT_NE(home_, nullptr);
    shop_ = root_->GetNewRoleUIPanel();
    ASSERT_NE(shop_, nullptr);
  }
  // What the page of `index` offers, as the player reads it.
  std::string Offer(int index) {
    // Reading a page also selects it, and it stays selected for whatever button is pressed next.
    shop_->OnSelectionChanged(index);
    std::string seen;
    auto add = [&](bool on, const std::string& what) {
      // Parts are joined with a plus sign, so a page wrongly showing two states reads "in use+use"
      // and fails the comparison; a page showing none gives an empty string.
      if (on) seen += (seen.empty() ? "" : "+") + what;
    };
    add(On(shop_->goInUseButton), "in use");
    add(On(shop_->useButton), "use");
    // The label is read even when its button is off, because the argument is built before add is
    // called; the text objects therefore have to exist on every page.
    add(On(shop_->goldUnlockButton), "gold " + shop_->goldText->text);
    add(On(shop_->adUnlockButton), "video " + shop_->adNumber->text);
    return seen;
  }

  GameCacheData* cache_ = nullptr;
  InternalUIRootUIPanel* root_ = nullptr;
  InternalStartPlayUIPanel* home_ = nullptr;
  NewRoleUIPanel* shop_ = nullptr;
};

TEST_F(ThemeShop, OpensOnTheThemeInUseWithFreeThemesOwnedAndEachPageOffersItsWay) {
  cache_->PlayerDefaultTheme(3);
  cache_->SetThemeUnlock(3, 1);
  // Each call counts one video for theme 2, so two calls give the 2/3 expected on its page.
  cache_->SetThemeUnlockNumber(2);
  cache_->SetThemeUnlockNumber(2);
  home_->shopButton->onClick.Invoke();
  ASSERT_TRUE(shop_->gameObject()->activeSelf()) << "the home screen's shop button opens the shop";
  EXPECT_EQ(shop_->CentredTheme(), 3) << "opens on the theme in use";
  EXPECT_FALSE(On(home_->goSongCard)) << "the home card makes way for the preview";
  std::vector<bool> owned;
  for (const NewRoleUIPanel::Item& item : shop_->items()) owned.push_back(item.unlocked);
  EXPECT_EQ(owned, (std::vector<bool>{true, false, false, true, false}));
  EXPECT_EQ(cache_->GetThemeUnlock(3), 1) << "a gold theme priced 0 is owned on opening";
  // Theme 0 is owned but not worn, so it offers "use". Theme 4 needs a single video and shows USE
  // in place of a count such as 0/1.
  const std::vector<std::string> offers = {"use", "gold X2000", "video 2/3", "in use", "video USE"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Offer(i), offers[size_t(i)]) << "page " << i;
}

TEST_F(ThemeShop, TooLittleGoldBuysNothingShowsTheTipAndOpensTheGoldPanel) {
  shop_->Show(home_);
  shop_->OnSelectionChanged(1);
  shop_->GoldUnlockButtonClick();
  EXPECT_TRUE(On(shop_->goGoldTips));
  GoldUIPanel* gold = root_->Existing<GoldUIPanel>();
  ASSERT_NE(gold, nullptr);
  EXPECT_TRUE(gold->gameObject()->activeSelf());
  EXPECT_EQ(cache_->PlayerGold(), 1000);
  EXPECT_EQ(cache_->GetThemeUnlock(1), 0);
  // Read again after the refusal: the page must keep offering the same price.
  EXPECT_EQ(Offer(1), "gold X2000");
}

TEST_F(ThemeShop, ABoughtThemeIsOnDiskWithItsPriceBeforeThePageShowsItInUse) {
  // 1000 + 1500 makes 2500, and the price of 2000 leaves the 500 expected in the prefs.
  cache_->PlayerGoldUpdate(IncreaseOrDecrease::Increase, 1500);
  shop_->Show(home_);
  shop_->OnSelectionChanged(1);
  shop_->GoldUnlockButtonClick();
  // No frame has run since the purchase, so the purchase itself must have committed, with the
  // price and the ownership both written.
  EXPECT_FALSE(prefs_->HasUncommittedWrites());
  EXPECT_EQ(prefs_->GetInt("PlayerGold", -1), 500);
  EXPECT_EQ(prefs_->GetInt("NewThemeUnlock_1", -1), 1);
  // Buying also puts the theme on, without a press of the use button.
  EXPECT_EQ(cache_->PlayerDefaultTheme(), 1);
  EXPECT_EQ(Offer(1), "in use");
  EXPECT_EQ(Offer(0), "use") << "the theme worn before is still owned";

  // The Offer(0) just above left page 0 selected, so this press puts theme 0 back on; without that
  // call it would act on page 1.
  shop_->useButton->onClick.Invoke();
  EXPECT_FALSE(prefs_->HasUncommittedWrites());
  // Theme 0 is a valid stored value, so the default is -1 to tell it from a missing key.
  EXPECT_EQ(prefs_->GetInt("PlayerDefaultTheme_", -1), 0);
  EXPECT_EQ(Offer(0), "in use");
}

TEST_F(ThemeShop, ClosingGivesTheHomeScreenBackAndClearsTheShopsRedPoint) {
  // The flag and the dot are both set by hand, so finding them off at the end shows that the shop
  // cleared them.
  cache_->RoleUnlockRedPoint(1);
  home_->goShopRedPoint->SetActive(true);
  shop_->Show(home_);
  shop_->closeButton->onClick.Invoke();
  EXPECT_FALSE(shop_->gameObject()->activeSelf());
  EXPECT_TRUE(On(home_->goSongCard));
  // Closing empties the items, so references taken from items() must not be kept past it.
  EXPECT_TRUE(shop_->items().empty());
  EXPECT_EQ(cache_->RoleUnlockRedPoint(), 0);
  EXPECT_FALSE(home_->goShopRedPoint->activeSelf());
}

}  // namespace
}  // namespace trilane::test
