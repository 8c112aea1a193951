#pragma once
// Roles (skins): unlocks, the selected role, the trial role; and the scene themes: unlocks, unlock
// progress and the theme in use.
//
// A theme bought or unlocked is committed to the file together with its price or its last advert
// before the call returns, so no screen shows a purchase the disk does not hold, and a process
// killed at any moment leaves either the gold and the theme as they were or both changed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"

#include "game/data/PrefCache.h"
#include "game/data/store/PrefStore.h"
#include "game/data/store/StoreKeys.h"
#include "game/data/store/StoreReports.h"
#include "game/data/store/WalletStore.h"
#include "platform/engine/core/DateTime.h"

namespace trilane {

class RolesThemesStore {
 public:
  RolesThemesStore(PrefStore& prefs, const StoreReports& reports) : prefs_(prefs), reports_(reports) {}

  int32_t GetRoleUnlock(const std::string& id) const { return roleUnlock_.Get(id); }
  void SetRoleUnlock(const std::string& id, int32_t value) { roleUnlock_.Set(id, value); }
  std::string GetSelectedRole() const { return prefs_.Read(keys::SelectedRole); }
  // Reports the role's use (and its first use), marks it used and selects it.
  void SelectRole(const std::string& id);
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

  // ---- Role trial ----

  // The trial offer was closed: the trial of role `trialName` starts at `now`, remembering the
  // selected role (or, before any choice, the first role given from the start) to give back at
  // its end. A trial role missing from `roles` starts nothing and ends the offer (logged), so no
  // trial without a start time is left running. False then.
  bool StartTrial(const std::vector<RoleAssets>& roles, const std::string& trialName, const engine::DateTime& now);
  // Whole seconds left of a running trial of `minutes`, 0 once it is over; nothing when no trial
  // runs (none started, over, or a start time that is not one). A clock set back before the start
  // gives no more than the whole trial.
  std::optional<int64_t> TrialRemaining(float minutes, const engine::DateTime& now) const;
  // Ends a running trial whose time is up: the remembered role is selected again (when it is a
  // role of `roles` and not already selected) and the end reported. True when it ended now.
  bool EndTrialIfOver(const std::vector<RoleAssets>& roles, float minutes, const engine::DateTime& now);

  // ---- Themes ----

  // The theme shop opens: free themes (no unlock kind, or priced at 0 or less) become unlocked.
  void UnlockFreeThemes(const std::vector<NewThemeData>& themes);
  enum class Purchase { NotEnoughGold, Bought, AlreadyOwned };
  // Buys `theme` for its gold price and selects it, committed in one step. A theme already owned
  // costs nothing and is selected; too little gold changes nothing.
  Purchase BuyTheme(const NewThemeData& theme, const std::vector<NewThemeData>& themes, WalletStore& wallet);
  struct AdvertProgress {
    int32_t watched = 0;
    int32_t needed = 0;
    bool unlocked = false;  // this advert unlocked (and selected) the theme
  };
  // A rewarded video for `theme` was watched: counted, and the theme unlocked and selected once
  // the count reaches its advertisingNumber; committed in one step. A theme already unlocked
  // counts nothing.
  AdvertProgress WatchThemeAdvert(const NewThemeData& theme, const std::vector<NewThemeData>& themes);
  // "PlayerDefaultTheme_" := id, and the use reported.
  void SelectTheme(int32_t id);
  // Themes of `themes` unlocked now.
  int32_t UnlockedThemeCount(const std::vector<NewThemeData>& themes) const;
  // The theme of a level: drawn by `pick(count)` (an index in [0, count)) among the scene themes
  // unlocked; `defaultTheme` when none is.
  int32_t LevelTheme(const std::vector<SceneThemeData>& scenes, int32_t defaultTheme,
                     const std::function<int(int)>& pick) const;

 private:
  PrefStore& prefs_;
  // Unlocks and selects a theme, reporting the unlock.
  void UnlockTheme(const NewThemeData& theme, const std::vector<NewThemeData>& themes);

  const StoreReports& reports_;
  mutable PrefCache roleUnlock_{std::string(keys::RoleUnlock.prefix)};
};

}  // namespace trilane
