// The home panel's role-trial box, under the currency bar. While no trial was ever offered it
// offers one (the trial offer panel); while a trial runs it counts the store's seconds left down
// and opens the roles panel; when the time is up the store ends the trial, giving the previous
// role back, and the box goes. The time is the store's (the start is stored with the date), so
// a trial goes on counting across songs and launches.
#include "game/ui/home/InternalStartPlayUIPanel.h"

#include <optional>

#include "game/data/GameCacheData.h"
#include "game/data/RoleTable.h"
#include "game/services/AnalyticsUtility.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/home/NewRoleOnTrialUIPanel.h"
#include "game/ui/home/NewRoleUIPanel.h"
#include "game/ui/home/RolesUIPanel.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

namespace {
constexpr const char* kTrialOfferText = "FREE ROLE";
}  // namespace

void InternalStartPlayUIPanel::ResetTrialBox() {
  if (goTrialRole) goTrialRole->SetActive(false);
  SetOnButton(rolesButton, false);
  // A trial that ran out while the screen was away (in play, or since the last launch) ends now.
  if (GameCacheData* cache = GameCacheData::Instance()) cache->EndRoleTrialIfOver();
}

void InternalStartPlayUIPanel::ShowTrialBox() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache || !goTrialRole) return;
  SetOnButton(rolesButton, false);
  if (InChallenge()) {
    goTrialRole->SetActive(false);
    return;
  }
  if (cache->NewRoleOnTrialData() == 0 && RoleTable::TrialOfferable(cache->Roles, cache->onTrialName, cache->onTrialTime)) {
    goTrialRole->SetActive(true);
    if (goTrialRoleText) goTrialRoleText->text = kTrialOfferText;
    return;
  }
  std::optional<int64_t> left = cache->RoleTrialRemaining();
  if (left && *left > 0)
    SetUpdateRoleTrialTime(int(*left));
  else
    StopTrialCountdown();
}

void InternalStartPlayUIPanel::SetUpdateRoleTrialTime(int second) {
  if (goTrialRole) goTrialRole->SetActive(true);
  SetOnButton(shopButton, false);
  trialNumber = second;
  isStartTimer = true;
  if (goTrialRoleText) goTrialRoleText->text = TrialText(second);
  if (newRoleUIPanel) newRoleUIPanel->SetTrialText(TrialText(second));
  if (rolesUIPanel) rolesUIPanel->SetTrialText(TrialText(second));
}

void InternalStartPlayUIPanel::UpdateTrial() {
  if (!isStartTimer) return;
  GameCacheData* cache = GameCacheData::Instance();
  std::optional<int64_t> left = cache ? cache->RoleTrialRemaining() : std::nullopt;
  if (left && *left > 0) {
    if (*left == trialNumber) return;
    trialNumber = *left;
    const std::string text = TrialText(int(trialNumber));
    if (goTrialRoleText) goTrialRoleText->text = text;
    if (newRoleUIPanel) newRoleUIPanel->SetTrialText(text);
    if (rolesUIPanel) rolesUIPanel->SetTrialText(text);
    return;
  }
  if (cache) cache->EndRoleTrialIfOver();
  StopTrialCountdown();
}

void InternalStartPlayUIPanel::StopTrialCountdown() {
  const bool wasRunning = isStartTimer;
  isStartTimer = false;
  trialNumber = 0;
  if (goTrialRole) goTrialRole->SetActive(false);
  // With no trial to offer or count, the roles panel keeps its entry there.
  const bool entries = gameObject()->activeSelf() && !isGuide && !isResurrection && !InChallenge();
  SetOnButton(rolesButton, entries);
  if (!wasRunning) return;
  if (entries) ShowEntry(shopButton, true);
  if (newRoleUIPanel) newRoleUIPanel->SetTrialTextHide();
  if (rolesUIPanel) rolesUIPanel->SetTrialTextHide();
}

void InternalStartPlayUIPanel::TrialRoleButtonClick() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  GameCacheData* cache = GameCacheData::Instance();
  if (!root || !cache) return;
  if (cache->NewRoleOnTrialData() == 0) {
    if (NewRoleOnTrialUIPanel* offer = root->GetNewRoleOnTrialUIPanel()) offer->Init();
    return;
  }
  // During the trial the box opens the roles panel, which shows the trial role counting down.
  RolesButtonClick();
}

void InternalStartPlayUIPanel::RolesButtonClick() {
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (!root) return;
  AnalyticsUtility::Track_Home_Click("Skin");
  rolesUIPanel = root->GetRolesUIPanel();
  if (rolesUIPanel) {
    rolesUIPanel->Show(this);
    if (isStartTimer) rolesUIPanel->SetTrialText(TrialText(int(trialNumber)));
  }
}

}  // namespace trilane
