#pragma once
// Analytics and attribution reports made by the save store's own writes. Start-up connects them
// to the facades; an empty one reports nothing.
#include <cstdint>
#include <functional>
#include <string>

namespace trilane {

struct StoreReports {
  std::function<void(int32_t stars)> UserAdd_Stars;
  std::function<void(int32_t coins)> UserAdd_Coins;
  std::function<void(int32_t diamonds)> UserAdd_Diamonds;
  std::function<void(const std::string& roleId)> AttributionTrack_Skin;
  std::function<void()> AttributionTrack_Skinuse;  // a role selected for the first time
  // Themes by id; the receiver maps an id to its analytics scene number.
  std::function<void(int32_t themeId)> Scene_Use;
  std::function<void(int32_t unlockedThemes, int32_t themeId, const std::string& cType)> Scene_Get;
  // The trial role was handed over (obtained before its selection, used after it; page "Trial"),
  // and the trial ended.
  std::function<void(const std::string& roleId)> Skin_TrialGet;
  std::function<void(const std::string& roleId)> Skin_TrialUse;
  std::function<void()> Skin_End;
  std::function<void(const std::string& name, const std::string& cType, int32_t scene)> Unclock_Suc;
  std::function<void(const std::string& adsType, const std::string& levelname)> Track_Ads_Banner;
};

}  // namespace trilane
