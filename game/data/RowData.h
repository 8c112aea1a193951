#pragma once
// The value behind one song-list row: a level row and the player's progress on it, taken when the
// page was built.
#include <cstdint>
#include <string>

#include "game/data/GameEnums.h"

namespace trilane {

struct RowData {
  int32_t indexId = 0;         // the level row's id
  std::string id;              // musicPath: the song's key
  std::string musicName;
  std::string authorName;
  int32_t starNumber = 0;      // stored milestones, 0 to 9
  int32_t scoreNumber = 0;     // best score
  int32_t labelType = 0;       // LabelType
  int32_t difficultyType = 0;  // DifficultyType
  int32_t musicUnlockType = 0; // MusicUnlockType
  bool isGold = false;         // unlocked by gold or a video (GoldOrAdvertising)
  int32_t tokenNumber = 0;     // the gold price; 0 when gold does not unlock it
  std::string iconSprite;      // icon name
  int32_t ad = 0;              // 1: a video unlocks it
  int32_t initMusicItemType = 0;  // InitMusicItemType

  bool operator==(const RowData&) const = default;
};

}  // namespace trilane
