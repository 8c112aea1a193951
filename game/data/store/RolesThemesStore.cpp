/*
 * Runs role trials and theme unlocks on the stored keys, with optional report callbacks that are
 * tested before each call. A trial moves its state key to 1 at the start and to 2 at the end; the
 * remaining time is worked out from the stored start time, not from a running timer. Buying a
 * theme and watching its last advert meet in UnlockTheme, which marks, reports and selects it.
 * Trial starts and ends, purchases and counted adverts finish with a Commit, after all their
 * writes.
 */
#include "game/data/store/RolesThemesStore.h"

#include <algorithm>
#include <cmath>

#include "game/data/SaveDate.h"
#include "platform/engine/Log.h"

namespace trilane {

namespace {

// Returns a pointer into `roles`, valid only while that vector is unchanged, or null when no name
// matches.
const RoleAssets* FindRole(const std::vector<RoleAssets>& roles, const std::string& id) {
  for (const RoleAssets& role : roles)
    if (role.Name == id) return &role;
  return nullptr;
}

bool IsFree(const NewThemeData& theme) {
  // An advert theme is not free here, whatever its goldNumber says.
  return theme.themeUnlockType == ThemeUnlockType::None ||
         (theme.themeUnlockType == ThemeUnlockType::Gold && theme.goldNumber <= 0);
}

// Drops the fraction of a second: 1.51 minutes is 90.6 s and gives 90.
int64_t TrialSeconds(float minutes) { return int64_t(std::trunc(double(minutes) * 60.0)); }

}  // namespace

void RolesThemesStore::SelectRole(const std::string& id) {
  if (reports_.AttributionTrack_Skin) reports_.AttributionTrack_Skin(id);
  // Has to come before MarkSkinUsed, which sets this number to 1; after it, the first use would
  // not be reported.
  if (GetUseSkinNumber(id) == 0 && reports_.AttributionTrack_Skinuse) reports_.AttributionTrack_Skinuse();
  MarkSkinUsed(id);
  prefs_.Write(keys::SelectedRole, id);
}

bool RolesThemesStore::StartTrial(const std::vector<RoleAssets>& roles, const std::string& trialName,
                                  const engine::DateTime& now) {
  if (FindRole(roles, trialName) == nullptr) {
    engine::Log::Warningf("RolesThemesStore: the trial role \"{0}\" is not a role; no trial starts", trialName);
    // State 2 means no trial is running, so TrialRemaining answers nothing and EndTrialIfOver does
    // nothing.
    NewRoleOnTrialData(2);
    return false;
  }
  NewRoleOnTrialData(1);
  // A player who never chose a role wears the first role given from the start: that is the one
  // the trial's end gives back.
  std::string previous = GetSelectedRole();
  if (previous.empty()) {
    auto starter = std::find_if(roles.begin(), roles.end(), [](const RoleAssets& r) { return r.UnlockType == RoleUnlockType::None; });
    if (starter != roles.end()) previous = starter->Name;
  }
  // Saved before SelectRole(trialName) overwrites the selected role; afterwards the role to give
  // back could no longer be read.
  NextTrialRole(previous);
  if (reports_.Skin_TrialGet) reports_.Skin_TrialGet(trialName);
  SelectRole(trialName);
  if (reports_.Skin_TrialUse) reports_.Skin_TrialUse(trialName);
  NewRoleOnTrialTimeData(SaveDate::FormatDateTime(now));
  // Puts the running state, the remembered role, the selection and the start time in the file
  // together.
  prefs_.Commit();
  return true;
}

std::optional<int64_t> RolesThemesStore::TrialRemaining(float minutes, const engine::DateTime& now) const {
  // Nothing and 0 mean different things to EndTrialIfOver: nothing leaves the state alone, 0 ends
  // the trial.
  if (NewRoleOnTrialData() != 1) return std::nullopt;
  std::optional<engine::DateTime> start = SaveDate::ParseDateTime(NewRoleOnTrialTimeData(), keys::NewRoleOnTrialTimeData.name);
  if (!start) return std::nullopt;
  int64_t length = TrialSeconds(minutes);
  int64_t elapsed = std::max<int64_t>(0, SaveDate::WholeSeconds(*start, now));
  // For a 5-minute trial, 200 s after the start leaves 100 and 400 s leaves 0. With the clock 60 s
  // before the start, elapsed counts as 0 and the full 300 remain.
  return std::max<int64_t>(0, length - elapsed);
}

bool RolesThemesStore::EndTrialIfOver(const std::vector<RoleAssets>& roles, float minutes, const engine::DateTime& now) {
  std::optional<int64_t> left = TrialRemaining(minutes, now);
  if (!left || *left > 0) return false;
  const std::string previous = NextTrialRole();
  // If the player already went back to the remembered role, it is not selected again, which would
  // report another use.
  if (FindRole(roles, previous) != nullptr && previous != GetSelectedRole()) SelectRole(previous);
  if (reports_.Skin_End) reports_.Skin_End();
  // Makes a second call return false, so the end is reported once per trial.
  NewRoleOnTrialData(2);
  prefs_.Commit();
  return true;
}

void RolesThemesStore::UnlockFreeThemes(const std::vector<NewThemeData>& themes) {
  for (const NewThemeData& theme : themes)
    if (IsFree(theme) && GetThemeUnlock(theme.id) != 1) SetThemeUnlock(theme.id, 1);
}

RolesThemesStore::Purchase RolesThemesStore::BuyTheme(const NewThemeData& theme, const std::vector<NewThemeData>& themes,
                                                      WalletStore& wallet) {
  // Checked before the price, so an owned theme is not charged again.
  if (GetThemeUnlock(theme.id) == 1) {
    SelectTheme(theme.id);
    return Purchase::AlreadyOwned;
  }
  // Gold equal to the price is enough: 500 gold buys a theme at 500 and leaves 0.
  if (wallet.Gold() < theme.goldNumber) return Purchase::NotEnoughGold;
  if (theme.goldNumber > 0) wallet.UpdateGold(IncreaseOrDecrease::Decrease, theme.goldNumber);
  UnlockTheme(theme, themes);
  // Comes after both the gold and the unlock are written; a commit between them could leave one on
  // disk without the other.
  prefs_.Commit();
  return Purchase::Bought;
}

RolesThemesStore::AdvertProgress RolesThemesStore::WatchThemeAdvert(const NewThemeData& theme,
                                                                    const std::vector<NewThemeData>& themes) {
  // Holds the count before this advert, then is raised alongside the stored one. With 3 needed and
  // 2 stored, this advert makes it 3 and unlocks the theme. For a theme already unlocked,
  // `unlocked` stays false because this advert did not unlock it.
  AdvertProgress progress{GetThemeUnlockNumber(theme.id), theme.advertisingNumber, false};
  if (GetThemeUnlock(theme.id) == 1) return progress;
  AddThemeUnlockNumber(theme.id);
  progress.watched += 1;
  if (progress.watched >= theme.advertisingNumber) {
    UnlockTheme(theme, themes);
    progress.unlocked = true;
  }
  prefs_.Commit();
  return progress;
}

void RolesThemesStore::UnlockTheme(const NewThemeData& theme, const std::vector<NewThemeData>& themes) {
  // Set before the report below, whose count reads the stored flags and so includes this theme if
  // it is in `themes`.
  SetThemeUnlock(theme.id, 1);
  std::string kind = theme.themeUnlockType == ThemeUnlockType::Gold          ? "Diamond"
                     : theme.themeUnlockType == ThemeUnlockType::Advertising ? "AD"
                                                                             : "";
  if (reports_.Scene_Get) reports_.Scene_Get(UnlockedThemeCount(themes), theme.id, kind);
  SelectTheme(theme.id);
}

void RolesThemesStore::SelectTheme(int32_t id) {
  // Two overloads take a single int32_t and differ only in const. This method is not const, so the
  // call picks the one that writes; in a const method the same line would read the key and change
  // nothing.
  PlayerDefaultTheme(id);
  if (reports_.Scene_Use) reports_.Scene_Use(id);
}

int32_t RolesThemesStore::UnlockedThemeCount(const std::vector<NewThemeData>& themes) const {
  return int32_t(std::count_if(themes.begin(), themes.end(), [this](const NewThemeData& t) { return GetThemeUnlock(t.id) == 1; }));
}

int32_t RolesThemesStore::LevelTheme(const std::vector<SceneThemeData>& scenes, int32_t defaultTheme,
                                     const std::function<int(int)>& pick) const {
  std::vector<int32_t> unlocked;
  for (const SceneThemeData& scene : scenes)
    if (GetThemeUnlock(scene.id) == 1) unlocked.push_back(scene.id);
  // Must precede the clamp, whose upper bound would be -1 for an empty list.
  if (unlocked.empty()) return defaultTheme;
  int i = pick ? pick(int(unlocked.size())) : 0;
  // Keeps an out-of-range pick inside the list: with 3 unlocked, 5 becomes index 2. Without a pick
  // function the first unlocked scene is used.
  return unlocked[size_t(std::clamp(i, 0, int(unlocked.size()) - 1))];
}

}  // namespace trilane
