/*
 * Fills the content records from JSON objects, with one ReadRecord overload per record type. Each
 * overload wraps the object in a JsonFields together with `where`, the path that log messages
 * show, and reads the members straight into the fields of `out`. The name tables at the top turn
 * an enumeration's text into its value. ReadRecordList reaches the right overload through the
 * element type of the list it fills, so a new record type needs its own overload here.
 */
#include "game/data/ConfigRecordsJson.h"

namespace trilane {

namespace {

// Shared by the six records that have a landRweardType member. A new enumerator needs an entry
// here before the scene values can give it by name.
EnumNames<LandRweardType> LandRweardNames() {
  return {{"None", LandRweardType::None},
          {"Diamond", LandRweardType::Diamond},
          {"Role", LandRweardType::Role},
          {"Music", LandRweardType::Music},
          {"Free", LandRweardType::Free},
          {"DiamondAndRole", LandRweardType::DiamondAndRole},
          {"DiamondAndMusic", LandRweardType::DiamondAndMusic}};
}

// For RoleAssets::UnlockType only; themes use the two separate tables below, whose sets of names
// differ.
EnumNames<RoleUnlockType> RoleUnlockNames() {
  return {{"None", RoleUnlockType::None},         {"Gold", RoleUnlockType::Gold},
          {"Advertising", RoleUnlockType::Advertising}, {"GameNumber", RoleUnlockType::GameNumber},
          {"Reward", RoleUnlockType::Reward},     {"Lottery", RoleUnlockType::Lottery},
          {"Login", RoleUnlockType::Login},       {"Monopoly", RoleUnlockType::Monopoly},
          {"PlayDice", RoleUnlockType::PlayDice}};
}

// The name here is "Hp", while the number of bonus hit points is read from the member "HP".
EnumNames<AttributeType> AttributeNames() {
  return {{"None", AttributeType::None}, {"Gold", AttributeType::Gold}, {"Hp", AttributeType::Hp}};
}

// Serves SceneThemeData, whose unlockType is a music unlock type. NewThemeData has the shorter
// ThemeUnlockNames instead, so "Diamond" is a name for the first and not for the second.
EnumNames<MusicUnlockType> MusicUnlockNames() {
  return {{"None", MusicUnlockType::None},
          {"Gold", MusicUnlockType::Gold},
          {"Advertising", MusicUnlockType::Advertising},
          {"GoldOrAdvertising", MusicUnlockType::GoldOrAdvertising},
          {"DiamondOrAdvertising", MusicUnlockType::DiamondOrAdvertising},
          {"Diamond", MusicUnlockType::Diamond}};
}

EnumNames<ThemeUnlockType> ThemeUnlockNames() {
  return {{"None", ThemeUnlockType::None}, {"Gold", ThemeUnlockType::Gold}, {"Advertising", ThemeUnlockType::Advertising}};
}

// There is no "None" in this table: a RewardData starts as Gold, so a row whose rweardType is
// missing counts as a gold row. "MusicItem" is the name that the check of the daily rewards in
// GameCacheData looks for.
EnumNames<RweardType> RweardNames() {
  return {{"Gold", RweardType::Gold},
          {"Diamond", RweardType::Diamond},
          {"MusicItem", RweardType::MusicItem},
          {"GoldAddDiamond", RweardType::GoldAddDiamond},
          {"GoldAddMusicItem", RweardType::GoldAddMusicItem},
          {"DiamondAddMusicItem", RweardType::DiamondAddMusicItem},
          {"GoldDiamondAddMusicItem", RweardType::GoldDiamondAddMusicItem},
          {"Role", RweardType::Role}};
}

// This table has no "None" either; an entry without a usable name keeps LoginUIPanel, the default
// of AtuoUIPanel.
EnumNames<AllAutoUIPanel> AutoPanelNames() {
  return {{"LoginUIPanel", AllAutoUIPanel::LoginUIPanel},
          {"PlayDiceUIPanel", AllAutoUIPanel::PlayDiceUIPanel},
          {"DailyRewardUIPanel", AllAutoUIPanel::DailyRewardUIPanel},
          {"PushOrChallengeUIPanel", AllAutoUIPanel::PushOrChallengeUIPanel},
          {"RateUIPanel", AllAutoUIPanel::RateUIPanel}};
}

}  // namespace

// The member names of a role start with a capital, unlike those of most records here, and have to
// be spelled as in the scene values. CoinPercent is a fraction: 0.2 is shown as 20.
void ReadRecord(const nlohmann::json& object, const std::string& where, RoleAssets& out) {
  JsonFields f(object, where);
  f.Read("Name", out.Name);
  f.Read("Title", out.Title);
  f.Read("Head", out.Head);
  f.ReadEnum("UnlockType", out.UnlockType, RoleUnlockNames());
  f.Read("GoldNumber", out.GoldNumber);
  f.ReadEnum("RoleAttributeType", out.RoleAttributeType, AttributeNames());
  f.Read("HP", out.HP);
  f.Read("CoinPercent", out.CoinPercent);
  f.Read("SettlementId", out.SettlementId);
  f.Read("AdNumber", out.AdNumber);
}

// An entry of allSceneThemeDatas. The id has to be read even when the rest is only for show, as
// the game logic goes by it.
void ReadRecord(const nlohmann::json& object, const std::string& where, SceneThemeData& out) {
  JsonFields f(object, where);
  f.Read("id", out.id);
  f.Read("name", out.name);
  f.Read("spriteBG", out.spriteBG);
  f.Read("spriteName", out.spriteName);
  f.Read("spriteItem", out.spriteItem);
  f.ReadEnum("unlockType", out.unlockType, MusicUnlockNames());
  f.Read("goldNumber", out.goldNumber);
  f.Read("diamondNumber", out.diamondNumber);
  f.Read("isSpecialSceneTheme", out.isSpecialSceneTheme);
  f.Read("isDisable", out.isDisable);
}

// An entry of newThemeDatas. It has its own id and its own unlock type, and a missing startBgColor
// leaves the opaque black of the default.
void ReadRecord(const nlohmann::json& object, const std::string& where, NewThemeData& out) {
  JsonFields f(object, where);
  f.Read("id", out.id);
  f.ReadEnum("themeUnlockType", out.themeUnlockType, ThemeUnlockNames());
  f.Read("themeIcon", out.themeIcon);
  f.Read("advertisingNumber", out.advertisingNumber);
  f.Read("goldNumber", out.goldNumber);
  f.Read("startBgColor", out.startBgColor);
}

// An entry of dailyRewards. A wrong type or amount costs more than this one row:
// DailyRewardTableFault looks at rweardType and goldNumber and can turn down the whole list.
void ReadRecord(const nlohmann::json& object, const std::string& where, RewardData& out) {
  JsonFields f(object, where);
  f.ReadEnum("rweardType", out.rweardType, RweardNames());
  f.Read("goldNumber", out.goldNumber);
  f.Read("diamondNumber", out.diamondNumber);
  f.Read("probability", out.probability);
  f.Read("head", out.head);
  f.Read("roleId", out.roleId);
}

// Reads a single day; the LoginBonus overload below calls it for each day it finds.
void ReadRecord(const nlohmann::json& object, const std::string& where, LandReward& out) {
  JsonFields f(object, where);
  f.Read("id", out.id);
  f.ReadEnum("landRweardType", out.landRweardType, LandRweardNames());
  f.Read("diamondNumber", out.diamondNumber);
  f.Read("roleIdName", out.roleIdName);
  f.Read("musicName", out.musicName);
  f.Read("head", out.head);
}

void ReadRecord(const nlohmann::json& object, const std::string& where, LoginBonus& out) {
  JsonFields f(object, where);
  // Pairs each member name with the day it fills, so one loop handles the whole week. The pointers
  // lead into `out` and are used only during this call.
  const std::pair<const char*, LandReward*> days[] = {
      {"OneDay", &out.OneDay},   {"TwoDay", &out.TwoDay}, {"ThreeDay", &out.ThreeDay},
      {"FourDay", &out.FourDay}, {"FiveDay", &out.FiveDay}, {"SixDay", &out.SixDay},
      {"SevenDay", &out.SevenDay}};
  for (const auto& [name, day] : days) {
    // A day that is absent is passed over in silence and keeps its defaults; only a day of the
    // wrong kind is logged.
    const nlohmann::json* v = f.Member(name);
    if (!v) continue;
    // The type of *day selects the LandReward overload. The path grows with it: inside "weeks[0]"
    // the second day is logged as "weeks[0].TwoDay".
    if (v->is_object())
      ReadRecord(*v, where + "." + name, *day);
    else
      f.Refuse(name, *v, "an object");
  }
}

// The amount is read from diamondNumber, as in LandReward, whereas the push, challenge, board and
// dice records use goldNumber. The spelling "cotent" is the member's real name in the data.
void ReadRecord(const nlohmann::json& object, const std::string& where, GuagualeReward& out) {
  JsonFields f(object, where);
  f.Read("id", out.id);
  f.ReadEnum("landRweardType", out.landRweardType, LandRweardNames());
  f.Read("diamondNumber", out.diamondNumber);
  f.Read("roleIdName", out.roleIdName);
  f.Read("musicName", out.musicName);
  f.Read("headName", out.headName);
  f.Read("head", out.head);
  f.Read("probability", out.probability);
  f.Read("cotent", out.cotent);
}

void ReadRecord(const nlohmann::json& object, const std::string& where, PushDatas& out) {
  JsonFields f(object, where);
  f.Read("id", out.id);
  f.ReadEnum("landRweardType", out.landRweardType, LandRweardNames());
  f.Read("goldNumber", out.goldNumber);
  f.Read("head", out.head);
  f.Read("probability", out.probability);
}

void ReadRecord(const nlohmann::json& object, const std::string& where, ChallengeLevelDatas& out) {
  JsonFields f(object, where);
  f.Read("id", out.id);
  f.ReadEnum("landRweardType", out.landRweardType, LandRweardNames());
  f.Read("goldNumber", out.goldNumber);
}

// "RoleName" has a capital here, while LandReward and GuagualeReward call their role id
// "roleIdName"; the names cannot be swapped between records.
void ReadRecord(const nlohmann::json& object, const std::string& where, MonopolyDatas& out) {
  JsonFields f(object, where);
  f.ReadEnum("landRweardType", out.landRweardType, LandRweardNames());
  f.Read("goldNumber", out.goldNumber);
  f.Read("RoleName", out.RoleName);
  f.Read("roleHead", out.roleHead);
  f.Read("goldHead", out.goldHead);
}

void ReadRecord(const nlohmann::json& object, const std::string& where, PlayDiceDatas& out) {
  JsonFields f(object, where);
  f.ReadEnum("landRweardType", out.landRweardType, LandRweardNames());
  f.Read("goldNumber", out.goldNumber);
  f.Read("musicName", out.musicName);
  f.Read("musicIcon", out.musicIcon);
  f.Read("goldHead", out.goldHead);
}

void ReadRecord(const nlohmann::json& object, const std::string& where, AtuoUIPanel& out) {
  JsonFields f(object, where);
  f.ReadEnum("allAutoUIPanel", out.allAutoUIPanel, AutoPanelNames());
}

}  // namespace trilane
