#pragma once
// Roles (skins): unlocks, the selected role, the trial role; and the scene themes: unlocks, unlock
// progress and the theme in use.
#include <cstdint>
#include <string>

#include "game/data/PrefCache.h"
#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"
#include "game/data/store/StoreReports.h"

namespace trilane {

class RolesThemesStore {
 public:
  RolesThemesStore(PrefStore& prefs, const StoreReports& reports) : prefs_(prefs), reports_(reports) {}

  int32_t GetRoleUnlock(const std::string& id) const { return roleUnlock_.Get(id); }
  void SetRoleUnlock(const std::string& id, int32_t value) { roleUnlock_.Set(id, value); }
  std::string GetSelectedRole() const { return prefs_.Read(keys::SelectedRole); }
  // Reports the role's use, marks it used and selects it.
  void SelectRole(const std::string& id) {
    if (reports_.AttributionTrack_Skin) reports_.AttributionTrack_Skin(id);
    MarkSkinUsed(id);
    prefs_.Write(keys::SelectedRole, id);
  }
  int32_t GetUseSkinNumber(const std::string& name) const { return prefs_.Read(keys::UseSkinNumber, name); }
  void MarkSkinUsed(const std::string& name) { prefs_.Write(keys::UseSkinNumber, name, 1); }
  int32_t RoleUnlockRedPoint() const { return prefs_.Read(keys::RoleUnlockRedPoint); }
  void RoleUnlockRedPoint(int32_t value) { prefs_.Write(keys::RoleUnlockRedPoint, value); }
  int32_t NewRoleOnTrialData() const { return prefs_.Read(keys::NewRoleOnTrialData); }
  void NewRoleOnTrialData(int32_t value) { prefs_.Write(keys::NewRoleOnTrialData, value); }
  std::string NewRoleOnTrialTimeData() const { return prefs_.Read(keys::NewRoleOnTrialTimeData); }
  void NewRoleOnTrialTimeData(const std::string& value) { prefs_.Write(keys::NewRoleOnTrialTimeData, value); }
  std::string NextTrialRole() const { return prefs_.Read(keys::NextTrialRole); }
  void NextTrialRole(const std::string& value) { prefs_.Write(keys::NextTrialRole, value); }

  int32_t PlayerDefaultTheme(int32_t configuredDefault) const { return prefs_.Read(keys::PlayerDefaultTheme, configuredDefault); }
  void PlayerDefaultTheme(int32_t value) { prefs_.Write(keys::PlayerDefaultTheme, value); }
  int32_t GetThemeUnlock(int32_t themeID) const { return prefs_.Read(keys::ThemeUnlock, themeID); }
  void SetThemeUnlock(int32_t themeID, int32_t value) { prefs_.Write(keys::ThemeUnlock, themeID, value); }
  int32_t GetThemeUnlockNumber(int32_t themeID) const { return prefs_.Read(keys::ThemeUnlockNumber, themeID); }
  void AddThemeUnlockNumber(int32_t themeID) { prefs_.Write(keys::ThemeUnlockNumber, themeID, GetThemeUnlockNumber(themeID) + 1); }

 private:
  PrefStore& prefs_;
  const StoreReports& reports_;
  mutable PrefCache roleUnlock_{std::string(keys::RoleUnlock.prefix)};
};

}  // namespace trilane
