/*
 * Cleans the role list and derives what the screens show from each role. Check copies the
 * acceptable roles, with bad numbers set to 0, into a new list that replaces the given one, then
 * tests the trial settings against it. The other functions keep no state and work on whatever list
 * or role they are given.
 */
#include "game/data/RoleTable.h"

#include <cctype>
#include <cmath>
#include <set>

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

namespace trilane {

int RoleTable::Check(std::vector<RoleAssets>& roles, const std::string& trialName, float trialMinutes) {
  int faults = 0;
  std::set<std::string> seen;
  std::vector<RoleAssets> kept;
  for (size_t i = 0; i < roles.size(); ++i) {
    RoleAssets role = roles[i];
    if (role.Name.empty()) {
      engine::Log::Warningf("Roles: role {0} has no \"Name\"; it is left out", i);
      ++faults;
      continue;
    }
    // insert both tests and records the name, so the first role of a name wins and later ones are
    // dropped whatever their values.
    if (!seen.insert(role.Name).second) {
      engine::Log::Warningf("Roles: a second role \"{0}\" is left out; the first one stands", role.Name);
      ++faults;
      continue;
    }
    if (role.HP < 0) {
      engine::Log::Warningf("Roles: role \"{0}\" has \"HP\" {1}; 0 is used instead", role.Name, role.HP);
      role.HP = 0;
      ++faults;
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is caught as
    // well.
    if (!(role.CoinPercent >= 0.0f && role.CoinPercent <= 1.0f)) {
      engine::Log::Warningf("Roles: role \"{0}\" has \"CoinPercent\" {1} (a fraction from 0 to 1); 0 is used instead",
                            role.Name, role.CoinPercent);
      role.CoinPercent = 0;
      ++faults;
    }
    // Title itself stays empty; TitleOf makes up the text each time it is asked.
    if (role.Title.empty()) {
      engine::Log::Warningf("Roles: role \"{0}\" has no \"Title\"; it is shown as \"{1}\"", role.Name, TitleOf(role));
      ++faults;
    }
    kept.push_back(role);
  }
  roles = std::move(kept);
  if (!trialName.empty() && Find(roles, trialName) == nullptr) {
    engine::Log::Warningf("Roles: the trial role \"onTrialName\" \"{0}\" is not a role; no trial is offered", trialName);
    ++faults;
  } else if (!trialName.empty() && !(trialMinutes * 60.0f >= 1.0f)) {
    // A length of 0.01 minutes is 0.6 seconds and ends up here, while 0.02 is 1.2 seconds and
    // passes. TrialOfferable uses the same limit, so the two must change together.
    engine::Log::Warningf("Roles: \"onTrialTime\" is {0} minutes; no trial is offered", trialMinutes);
    ++faults;
  }
  return faults;
}

const RoleAssets* RoleTable::Find(const std::vector<RoleAssets>& roles, const std::string& id) {
  // The result points into the caller's vector and is valid only until that vector is changed.
  for (const RoleAssets& role : roles)
    if (role.Name == id) return &role;
  return nullptr;
}

std::string RoleTable::TitleOf(const RoleAssets& role) {
  return role.Title.empty() ? "Role " + role.Name : role.Title;
}

std::string RoleTable::BonusText(const RoleAssets& role) {
  switch (role.RoleAttributeType) {
    case AttributeType::Hp:
      return engine::Format("HP:{0}", role.HP);
    case AttributeType::Gold:
      // Rounding is needed because 0.29 as a float is slightly less than 0.29; cutting off the
      // fraction would show 28% instead of 29%.
      return engine::Format("Coins Bonus +{0}%", int(std::lround(double(role.CoinPercent) * 100.0)));
    case AttributeType::None:
      break;
  }
  return {};
}

std::string RoleTable::PictureOf(const std::string& head) {
  if (head.empty()) return {};
  size_t slash = head.find_last_of('/');
  // Takes the file name, drops its last extension and lowers its case: "Role/Cat.PNG" becomes
  // "roles/cat". An address ending in '/' leaves no stem and gives an empty result.
  std::string stem = head.substr(slash == std::string::npos ? 0 : slash + 1);
  if (size_t dot = stem.find_last_of('.'); dot != std::string::npos) stem.resize(dot);
  // tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& c : stem) c = char(std::tolower(static_cast<unsigned char>(c)));
  return stem.empty() ? std::string() : "roles/" + stem;
}

bool RoleTable::IsOwned(const RoleAssets& role, int unlockFlag) {
  return role.UnlockType == RoleUnlockType::None || unlockFlag == 1;
}

bool RoleTable::TrialOfferable(const std::vector<RoleAssets>& roles, const std::string& trialName, float trialMinutes) {
  return Find(roles, trialName) != nullptr && trialMinutes * 60.0f >= 1.0f;
}

}  // namespace trilane
