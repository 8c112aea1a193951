#pragma once
// The content records that the save store carries in its lists (roles, themes, reward tables,
// board and dice cells, pop-up order). They come from the store object's section of the scene
// values file (SceneValues), never from the player's data, and nothing writes them at run time.
//
// Image fields hold the picture's catalogue address ("Assets/_Resources/Icon/Name.png"); empty
// means no picture. The UI loads them by address when it shows them.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/GameEnums.h"
#include "platform/engine/core/Math.h"

namespace trilane {

struct RoleAssets {
  std::string Name;  // role id
  std::string Head;  // portrait
  RoleUnlockType UnlockType = RoleUnlockType::None;
  int32_t GoldNumber = 0;
  AttributeType RoleAttributeType = AttributeType::None;
  int32_t HP = 0;           // bonus hit points, shown as "HP:{0}"
  float CoinPercent = 0;    // coin bonus as a fraction, shown times 100
  int32_t SettlementId = 0;
  int32_t AdNumber = 0;
  std::string Title{};  // the name the player sees
};

struct SceneThemeData {
  int32_t id = 0;  // theme id; the only field the game logic reads
  std::string name;
  std::string spriteBG;
  std::string spriteName;
  std::string spriteItem;
  MusicUnlockType unlockType = MusicUnlockType::None;
  int32_t goldNumber = 0;
  int32_t diamondNumber = 0;
  bool isSpecialSceneTheme = false;
  bool isDisable = false;
};

struct NewThemeData {
  int32_t id = 0;
  ThemeUnlockType themeUnlockType = ThemeUnlockType::None;
  std::string themeIcon;
  int32_t advertisingNumber = 0;  // adverts needed to unlock
  int32_t goldNumber = 0;         // gold price
  engine::Color startBgColor{0, 0, 0, 1};  // home-screen background for this theme
};

struct RewardData {
  RweardType rweardType = RweardType::Gold;
  int32_t goldNumber = 0;
  int32_t diamondNumber = 0;
  int32_t probability = 0;  // weight
  std::string head;
  std::string roleId;
};

// One day of the seven-day login reward.
struct LandReward {
  int32_t id = 0;
  LandRweardType landRweardType = LandRweardType::None;
  int32_t diamondNumber = 0;  // paid as gold
  std::string roleIdName;     // role id
  std::string musicName;      // a song's musicPath
  std::string head;
};

// One week of the login reward.
struct LoginBonus {
  LandReward OneDay;
  LandReward TwoDay;
  LandReward ThreeDay;
  LandReward FourDay;
  LandReward FiveDay;
  LandReward SixDay;
  LandReward SevenDay;
};

// A scratch-card prize of the lottery.
struct GuagualeReward {
  int32_t id = 0;
  LandRweardType landRweardType = LandRweardType::None;
  int32_t diamondNumber = 0;
  std::string roleIdName;
  std::string musicName;
  std::string headName;
  std::string head;
  int32_t probability = 0;  // weight
  std::string cotent;       // prize text

  const std::string& RoleIdName() const { return roleIdName; }
  void SetRoleIdName(const std::string& value) { roleIdName = value; }
  const std::string& MusicName() const { return musicName; }
  const std::string& Cotent() const { return cotent; }
};

struct PushDatas {
  int32_t id = 0;
  LandRweardType landRweardType = LandRweardType::None;
  int32_t goldNumber = 0;
  std::string head;
  int32_t probability = 0;  // weight
};

struct ChallengeLevelDatas {
  int32_t id = 0;
  LandRweardType landRweardType = LandRweardType::None;
  int32_t goldNumber = 0;
};

// One cell of the board game.
struct MonopolyDatas {
  LandRweardType landRweardType = LandRweardType::None;
  int32_t goldNumber = 0;
  std::string RoleName;  // role id
  std::string roleHead;
  std::string goldHead;
};

// One cell of the dice game.
struct PlayDiceDatas {
  LandRweardType landRweardType = LandRweardType::None;
  int32_t goldNumber = 0;
  std::string musicName;  // a song's musicPath
  std::string musicIcon;
  std::string goldHead;
};

// One entry of the automatic pop-up order.
struct AtuoUIPanel {
  AllAutoUIPanel allAutoUIPanel = AllAutoUIPanel::LoginUIPanel;
};

}  // namespace trilane
