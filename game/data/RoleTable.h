#pragma once
// The roles the game ships (the store's `Roles`) as the screens show them: a checked table, each
// role's title, picture and bonus text, and whether the timed role trial can be offered.
//
// Check() runs once on the scene values as they are read. A role without an id, a second role
// with an id already taken, a bonus below zero or a coin bonus above 100 % is one warning line
// naming the role, and the role is dropped (no id) or its bad value set to 0; a missing title
// reads "Role <id>". A trial role that is not a role, or a trial of no length, is one warning and
// the trial is not offered.
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"

namespace trilane {

class RoleTable {
 public:
  // Mends `roles` in place as above; warns about the trial settings. The number of faults.
  static int Check(std::vector<RoleAssets>& roles, const std::string& trialName, float trialMinutes);

  // The role of that id, or null.
  static const RoleAssets* Find(const std::vector<RoleAssets>& roles, const std::string& id);
  // The title the player sees: `Title`, or "Role <id>" when it has none.
  static std::string TitleOf(const RoleAssets& role);
  // "HP:{0}" for a hit-point role, "Coins Bonus +{0}%" for a coin role, else empty.
  static std::string BonusText(const RoleAssets& role);
  // The shipped picture of a role picture's catalogue address: "Assets/_Resources/Role/4.png" is
  // "roles/4" of content/art. Empty for an empty address.
  static std::string PictureOf(const std::string& head);
  // A role the player may wear: one given from the start (no unlock kind) or one obtained.
  static bool IsOwned(const RoleAssets& role, int unlockFlag);
  // The trial is worth offering: its role is a role and it lasts at least a second.
  static bool TrialOfferable(const std::vector<RoleAssets>& roles, const std::string& trialName, float trialMinutes);
};

}  // namespace trilane
