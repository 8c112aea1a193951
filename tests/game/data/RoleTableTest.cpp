// The shipped roles as the screens show them, and what a damaged role table costs: each bad field
// is one warning and that field alone.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/data/RoleTable.h"
#include "game/data/SceneValues.h"
#include "tests/game/data/DataTestRig.h"
#include "tests/support/TestPaths.h"

namespace trilane::test {
namespace {

// Fills only the fields the bonus text depends on, plus a Title derived from the id ("a" gives
// "Ta"); the rest of RoleAssets keeps its defaults.
RoleAssets Role(const std::string& id, AttributeType kind, int32_t hp, float coins) {
  RoleAssets role;
  role.Name = id;
  role.Title = "T" + id;
  role.RoleAttributeType = kind;
  role.HP = hp;
  role.CoinPercent = coins;
  return role;
}

TEST(RoleTable, BonusTextsAndPictures) {
  struct Case {
    RoleAssets role;
    std::string bonus;
  };
  // The kind decides which number is shown. CoinPercent is a fraction, so 0.15f reads as +15%, and
  // the None row carries both an HP and a coin share yet must give an empty text.
  const Case cases[] = {
      {Role("a", AttributeType::Hp, 2, 0), "HP:2"},
      {Role("b", AttributeType::Gold, 0, 0.15f), "Coins Bonus +15%"},
      {Role("c", AttributeType::Gold, 0, 0.1f), "Coins Bonus +10%"},  // 0.1f is a hair under a tenth
      {Role("d", AttributeType::None, 3, 0.5f), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RoleTable::BonusText(c.role), c.bonus) << c.role.Name;

  // The folder and the extension go, the rest is put in lower case under "roles/", and a bare name
  // takes the same way. An empty path stays empty instead of becoming "roles/".
  EXPECT_EQ(RoleTable::PictureOf("Assets/_Resources/Role/4.png"), "roles/4");
  EXPECT_EQ(RoleTable::PictureOf("Assets/_Resources/Role/Star.PNG"), "roles/star");
  EXPECT_EQ(RoleTable::PictureOf("7"), "roles/7");
  EXPECT_EQ(RoleTable::PictureOf(""), "");
}

class RoleContentTest : public DataTest {};

TEST_F(RoleContentTest, BadRolesCostTheirBadFieldsAndNoTrialIsOfferedForANonRole) {
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before SceneValues is given the folder.
  std::ofstream(content / "SceneValues.json") << R"({"GameCacheData": {
    "onTrialName": "9", "onTrialTime": 10,
    "Roles": [
      {"Name": "1", "Title": "Nova", "UnlockType": "None"},
      {"Name": "", "Title": "Nobody"},
      {"Name": "1", "Title": "Again"},
      {"Name": "2", "RoleAttributeType": "Hp", "HP": -3},
      {"Name": "3", "Title": "Greedy", "RoleAttributeType": "Gold", "CoinPercent": 4.0}
    ]}})";
  SceneValues values(content);
  GameCacheData* store = MakeStore();
  // Five rows go in and three come out: the nameless one and the second "1" are dropped whole, so
  // index 1 is role "2" and index 2 is role "3".
  ASSERT_EQ(store->Roles.size(), 3u);
  EXPECT_EQ(store->Roles[0].Title, "Nova");  // the first of two "1" stands
  EXPECT_EQ(store->Roles[1].HP, 0);
  // Role "2" has no Title, so its Name is shown behind the word "Role".
  EXPECT_EQ(RoleTable::TitleOf(store->Roles[1]), "Role 2");
  EXPECT_EQ(store->Roles[2].CoinPercent, 0.0f);
  // The trial time of 10 is fine; the refusal comes from the name "9", which matches none of the
  // three roles.
  EXPECT_FALSE(RoleTable::TrialOfferable(store->Roles, store->onTrialName, store->onTrialTime));
  for (const char* line : {"role 1 has no \"Name\"", "a second role \"1\"", "\"HP\" -3", "\"CoinPercent\" 4",
                           "role \"2\" has no \"Title\"", "\"9\" is not a role"})
    EXPECT_TRUE(Logged(line)) << line;

  // With a name that is a role, the time alone decides: 0 refuses and a small positive value is
  // enough.
  EXPECT_FALSE(RoleTable::TrialOfferable(store->Roles, "1", 0.0f));
  EXPECT_TRUE(RoleTable::TrialOfferable(store->Roles, "1", 0.5f));
}

TEST_F(RoleContentTest, EveryShippedRoleHasATitleAPictureAndTheTrialIsOffered) {
  SceneValues values(std::filesystem::path(TRILANE_SOURCE_DIR) / "content");
  GameCacheData* shipped = MakeStore();
  std::ifstream file(std::filesystem::path(TRILANE_SOURCE_DIR) / "content/art/pictures.json");
  std::set<std::string> pictures;
  const nlohmann::json listed = nlohmann::json::parse(file);
  for (const auto& p : listed["pictures"]) pictures.insert(p["name"].get<std::string>());

  // Asserted before the loop, because an empty role list would let every check in it pass unseen.
  ASSERT_GE(shipped->Roles.size(), 2u);
  EXPECT_FALSE(Logged("Roles:"));
  for (const RoleAssets& role : shipped->Roles) {
    EXPECT_FALSE(role.Title.empty()) << role.Name;
    // Each role's picture must be listed in pictures.json and also exist as an .svg file; either
    // one alone is not enough.
    const std::string picture = RoleTable::PictureOf(role.Head);
    EXPECT_TRUE(pictures.count(picture)) << role.Name << " " << picture;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TRILANE_SOURCE_DIR) / "content/art" / (picture + ".svg")))
        << picture;
  }
  EXPECT_TRUE(RoleTable::TrialOfferable(shipped->Roles, shipped->onTrialName, shipped->onTrialTime));
  // The role on trial must have a bonus to show, which rules out the None kind, whose text is
  // empty.
  EXPECT_FALSE(RoleTable::BonusText(*RoleTable::Find(shipped->Roles, shipped->onTrialName)).empty());
}

}  // namespace
}  // namespace trilane::test
