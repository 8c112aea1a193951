/*
 * Sets up the store's configuration and its song and role lookups, and answers questions about
 * dates, offers and banners. The constructor lays the scene values over the field defaults;
 * InitData later builds the lookups from DataCfg's rows, so the level table has to be loaded by
 * then. Date and offer questions pass the engine clock's time to DayRule, ChallengeRule and the
 * advert state. The first store created becomes the shared instance.
 */
#include "game/data/GameCacheData.h"

#include <algorithm>

#include "game/data/ConfigRecordsJson.h"
#include "game/data/DataCfg.h"
#include "game/data/JsonFields.h"
#include "game/data/LoginRewardTable.h"
#include "game/data/RoleTable.h"
#include "game/data/SceneValues.h"
#include "game/data/store/DayRule.h"
#include "game/data/ThemeTables.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"

namespace trilane {

namespace {

// What keeps a card-flip table from dealing: empty when it can. The first pick ever and the later
// deals draw a song row; the free pick draws among the gold amounts below the largest; a song card
// with no song left pays as the row third from the end, so that row must be gold.
std::string DailyRewardTableFault(const std::vector<RewardData>& rows) {
  bool song = false;
  int32_t smallest = 0, largest = 0;
  bool gold = false;
  for (const RewardData& row : rows) {
    if (row.rweardType == RweardType::MusicItem) song = true;
    if (row.rweardType != RweardType::Gold) continue;
    // Until a gold row has been seen, the amount starts both ends of the range; 50, 20, 100 ends
    // as 20 and 100. Starting from the initial zeros would give a false smallest.
    smallest = gold ? std::min(smallest, row.goldNumber) : row.goldNumber;
    largest = gold ? std::max(largest, row.goldNumber) : row.goldNumber;
    gold = true;
  }
  if (!song) return "it has no MusicItem row";
  // The free pick draws below the largest amount, so with equal amounts it would have nothing to
  // draw.
  if (!gold || smallest == largest) return "its Gold rows do not give two different amounts";
  // The size is tested first because the subtraction is unsigned and would wrap with fewer than
  // three rows. With 8 rows the row checked is index 5.
  if (rows.size() < 3 || rows[rows.size() - 3].rweardType != RweardType::Gold)
    return "its row third from the end is not a Gold row";
  return {};
}

}  // namespace

GameCacheData::GameCacheData() {
  if (!instance_) instance_ = this;
  levelInTime = Now();
  if (SceneValues* values = SceneValues::Instance()) {
    // The shipped values first: whatever the file lacks or gives out of range keeps them.
    if (const nlohmann::json* shipped = values->ShippedSection("GameCacheData")) ApplySceneValues(*shipped);
    // The second pass runs over the same fields, so it overrides only what it validly gives:
    // shipped resurrectionTime 5 and a file value of 90 leave 5.
    if (const nlohmann::json* section = values->Section("GameCacheData")) ApplySceneValues(*section);
    // These run after both passes because they compare fields with each other, such as
    // defaultTheme with the theme lists, and the two may come from different sections.
    ThemeTables::Mend(allSceneThemeDatas, newThemeDatas, defaultTheme);
    RoleTable::Check(Roles, onTrialName, onTrialTime);
  } else {
    engine::Log::Warning("GameCacheData: no scene values; the store keeps its built-in configuration");
  }
}

GameCacheData::~GameCacheData() {
  // Only the store that holds the instance clears it, so the end of a second store does not take
  // away the first.
  if (instance_ == this) instance_ = nullptr;
}

void GameCacheData::Awake() {
  // The constructor leaves instance_ alone when another store holds it, which is how a second
  // store is recognised here.
  if (instance_ != this) {
    engine::Log::Warning("GameCacheData: a second store was created; it switches itself off");
    gameObject()->SetActive(false);
  }
}

void GameCacheData::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

// Runs up to twice on one store. A list is replaced whole and not merged: two roles in the file
// over ten shipped ones leave two.
void GameCacheData::ApplySceneValues(const nlohmann::json& section) {
  // The tuning numbers with their sensible ranges: a value outside is refused (logged) and the
  // field keeps the value it had.
  JsonFields f(section, "SceneValues GameCacheData");
  f.ReadInRange("HP", HP, 1, 100);
  f.ReadInRange("SpeedUpParam", SpeedUpParam, 0.25f, 4.0f);
  f.ReadInRange("MusicUpParam", MusicUpParam, 0.25f, 4.0f);
  f.ReadInRange("NotePrefectScore", NotePrefectScore, 0, 10000);
  f.ReadInRange("NoteGreatScore", NoteGreatScore, 0, 10000);
  // The lead-in is never shorter than the shortest a level row may ask for (0.1 s).
  f.ReadInRange("Time0", Time0, 0.1f, 30.0f);
  f.ReadInRange("Time1", Time1, 0.0f, 30.0f);
  f.ReadInRange("Time2", Time2, 0.0f, 30.0f);
  f.ReadInRange("Time3", Time3, 0.0f, 30.0f);
  f.ReadInRange("Time4", Time4, 0.0f, 30.0f);
  f.ReadInRange("Time5", Time5, 0.0f, 10.0f);
  f.ReadInRange("Time6", Time6, 0.0f, 30.0f);
  f.ReadInRange("Time7", Time7, 0.0f, 30.0f);
  ReadRecordList(f, "Roles", Roles);
  f.ReadInRange("resurrectionTime", resurrectionTime, 1, 60);
  // Read into a local list first, so that a table that cannot deal never replaces one that can.
  std::vector<RewardData> daily;
  if (ReadRecordList(f, "dailyRewards", daily)) {
    std::string fault = DailyRewardTableFault(daily);
    if (fault.empty())
      dailyRewards = std::move(daily);
    else
      engine::Log::Errorf("SceneValues GameCacheData: dailyRewards cannot deal the card flip ({0}); the table it had is kept ({1} rows)",
                          fault, dailyRewards.size());
  }
  f.ReadInRange("InvincibleTime", InvincibleTime, 0, 30);
  f.ReadInRange("DailySongDeliveryCompleteStar", DailySongDeliveryCompleteStar, 0, 9);
  f.ReadInRange("newSongNumberStar", newSongNumberStar, 0, 9);
  f.Read("defaultTheme", defaultTheme);
  ReadRecordList(f, "allSceneThemeDatas", allSceneThemeDatas);
  f.Read("comboCount", comboCount);
  f.Read("GuideMusicName", GuideMusicName);
  ReadRecordList(f, "landRewards", landRewards);
  ReadRecordList(f, "guagualeRewards", guagualeRewards);
  ReadRecordList(f, "pushDatas", pushDatas);
  ReadRecordList(f, "challengeLevelDatas", challengeLevelDatas);
  f.Read("onTrialName", onTrialName);
  f.ReadInRange("onTrialTime", onTrialTime, 0.0f, 1440.0f);
  ReadRecordList(f, "monopolyDatas", monopolyDatas);
  ReadRecordList(f, "playDiceDatas", playDiceDatas);
  ReadRecordList(f, "atuoUIPanel", atuoUIPanel);
  ReadRecordList(f, "newThemeDatas", newThemeDatas);
  f.ReadInRange("goldUINumber", goldUINumber, 0, 1000000);
  if (SpeedUpParam.empty() || MusicUpParam.empty())
    engine::Log::Warning("GameCacheData: SpeedUpParam and MusicUpParam should be given by the scene values");
}

float GameCacheData::GetStarCrownPercentage(int i) const {
  const auto& starCrownPercentage = MilestoneRule::kStarCrownPercentage;
  int last = int(starCrownPercentage.size()) - 1;
  // An index outside the table is logged and moved to the nearest end, so -1 reads entry 0 and the
  // access below stays in range.
  if (i < 0 || i > last) {
    engine::Log::Warningf("GameCacheData: star threshold {0} asked for; the table has 0 to {1}", i, last);
    i = std::clamp(i, 0, last);
  }
  return starCrownPercentage[size_t(i)];
}

// Rebuilds the lookups from scratch, so it can be called again after the table or the roles
// change.
void GameCacheData::InitData() {
  allMusicInfoDic.clear();
  musicInfoDic.clear();
  for (const auto& [id, row] : DataCfg::datatable_levels) {
    // The first row with a given musicPath stays, and rows come in ascending id, so the lowest id
    // wins. The group lists take every row, repeated paths included.
    allMusicInfoDic.try_emplace(row.musicPath, row);
    musicInfoDic[row.group].push_back(row);
  }
  allRoleInfoDic.clear();
  for (const RoleAssets& role : Roles) allRoleInfoDic.try_emplace(role.Name, role);
  // The checks look songs and roles up in the two dictionaries, so both have to be filled before
  // this call.
  LoginRewardTable::Check(
      landRewards, [this](const std::string& song) { return allMusicInfoDic.count(song) != 0; },
      [this](const std::string& role) { return allRoleInfoDic.count(role) != 0; });

  auto guide = allMusicInfoDic.find(GuideMusicName);
  // A disabled guide song counts as missing. With an empty table there is nothing to choose from,
  // and the configured name stays.
  if (!allMusicInfoDic.empty() && (guide == allMusicInfoDic.end() || guide->second.disable)) {
    const datatable_level* first = nullptr;
    // The lowest id that qualifies is taken: an enabled row with a path and an id below 900, so
    // 899 can be the guide song and 900 cannot.
    for (const auto& [id, row] : DataCfg::datatable_levels)
      if (id < 900 && !row.disable && !row.musicPath.empty()) {
        first = &row;
        break;
      }
    if (first) {
      engine::Log::Errorf("GameCacheData: the guide song \"{0}\" is not an enabled song of the level table; \"{1}\" is the guide song",
                          GuideMusicName, first->musicPath);
      // ShowBanner counts the stars of this song, so the replacement also decides when banners
      // begin.
      GuideMusicName = first->musicPath;
    } else {
      engine::Log::Errorf("GameCacheData: the guide song \"{0}\" is not an enabled song and the table has no enabled ordinary song",
                          GuideMusicName);
    }
  }
  Init();
}

// Builds the song list with ids from 900 up in front, each part in ascending id: 1, 3, 900, 901
// becomes 900, 901, 1, 3.
void GameCacheData::Init() {
  allMusicInfoItmes.clear();
  std::vector<datatable_level> special, ordinary;
  // The split and the sort use the id inside the row, not the key of the map.
  for (const auto& [id, row] : DataCfg::datatable_levels) (row.id >= 900 ? special : ordinary).push_back(row);
  auto byId = [](const datatable_level& a, const datatable_level& b) { return a.id < b.id; };
  std::stable_sort(special.begin(), special.end(), byId);
  std::stable_sort(ordinary.begin(), ordinary.end(), byId);
  allMusicInfoItmes = std::move(special);
  allMusicInfoItmes.insert(allMusicInfoItmes.end(), ordinary.begin(), ordinary.end());
}

// ---- Dates ----

engine::DateTime GameCacheData::Now() const {
  // The store's date questions all take their time from here, so they follow the same clock.
  if (engine::Engine* e = engine::Engine::Instance()) return e->clock().Now();
  engine::Log::Error("GameCacheData: no engine clock; the date reads as 1970-01-01");
  return engine::DateTime{};
}

std::string GameCacheData::TodayText() const { return DayRule::Today(Now()); }

bool GameCacheData::IsNewDay(std::string_view storedDate, std::string_view key) const {
  return DayRule::IsNewDay(storedDate, Now(), key);
}

std::optional<int64_t> GameCacheData::DayIndex(std::string_view storedDate, std::string_view key) const {
  return DayRule::DayIndex(storedDate, Now(), key);
}

// ---- Challenge and push offer ----

std::string GameCacheData::ChallengeSongOfTheDay() {
  return challenge_
      .SongOfTheDay(Now(),
                    [this] {
                      // With no challenge row the chooser gives an empty path instead of reading
                      // through a null pointer.
                      const datatable_level* row = GetChallengeLevel();
                      return row ? row->musicPath : std::string();
                    })
      .song;
}

ChallengeRule::AutoOffer GameCacheData::ChoosePushOrChallenge() {
  // The time is taken once, so the reset and the challenge check judge the same day even around
  // midnight.
  engine::DateTime now = Now();
  // Must come before PushNumber is read, or a count from an earlier day would enter the choice.
  ads_.ResetPushNumberIfNewDay(now);
  return ChallengeRule::PushOrChallenge(pushChallengeLevelNumber, ads_.PushNumber(), challenge_.IsDone(now));
}

// Raises two counters: the advert state's push number, which a new day resets, and
// pushChallengeLevelNumber, which the challenge shares. ChoosePushOrChallenge reads both next
// time.
void GameCacheData::PushOpenedByItself() {
  ads_.PushNumber(ads_.PushNumber() + 1);
  pushChallengeLevelNumber += 1;
}

void GameCacheData::ChallengeOpenedByItself() {
  challenge_.OpenedByItself();
  pushChallengeLevelNumber += 1;
}

// ---- Banner advert ----

void GameCacheData::ShowBanner(const std::string& adsType, const std::string& levelname) {
  if (GetMusicStarCrownCount(GuideMusicName) == 0) return;  // no banner before a star on the guide song
  // Without a notesFalling_ callback the notes count as not falling, and the banner goes ahead.
  if (notesFalling_ && notesFalling_()) {
    engine::Log::Infof("Banner {0} not shown: notes are falling", adsType);
    return;
  }
  // Reported only once both checks have passed, so a banner held back leaves no event.
  if (reports_.Track_Ads_Banner) reports_.Track_Ads_Banner(adsType, levelname);
  if (banner_.show) banner_.show();
}

void GameCacheData::HideBanner() {
  if (banner_.hide) banner_.hide();
}

}  // namespace trilane
