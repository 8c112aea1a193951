#pragma once
// What one screen leaves for another within a run of the program: memory only, never stored, and
// fresh (these values) each time the program starts.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/core/DateTime.h"

namespace trilane {

struct StoreSession {
  std::string nextPlayMusicInfoItemID;  // the song chosen to follow the current one
  int32_t starCrownCount = 0;           // star-crowns the last result gained over the song's best
  bool isMusicDisable = false;          // a stored song reference was replaced by the guide song
  std::string playLevelType;            // how the level was entered ("login", "guide", ...)
  int32_t levelQuitvalue = 0;
  engine::DateTime levelInTime;         // start of the current level; the store's creation at first
  int32_t GamePattern = 0;              // 0 normal, 1 endless
  int32_t playNumber = 0;
  int32_t freeResurrectionNumber = 0;
  bool isSettlement = false;
  bool isGuideUI = false;
  std::string selectedMusicItmeID;
  int32_t pushChallengeLevelNumber = 0;
  std::optional<engine::DateTime> lastInterstitialTime;
};

}  // namespace trilane
