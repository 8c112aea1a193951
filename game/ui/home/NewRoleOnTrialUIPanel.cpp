/*
 * Shows which role can be tried and for how long, and starts the trial when the panel is closed.
 * Init fills the panel from the role table and the store; CloseButton asks the store to start the
 * trial and, if it did, passes the seconds from UpdateTime to the home screen. The store keeps the
 * trial's state, so this panel holds none of its own.
 */
#include "game/ui/home/NewRoleOnTrialUIPanel.h"

#include <cmath>

#include "game/data/GameCacheData.h"
#include "game/data/RoleTable.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

const UIPanelDescription NewRoleOnTrialUIPanel::kDescription = {
    .typeName = "NewRoleOnTrialUIPanel",
    .slot = 20,
    .templateName = "UI/NewRoleOnTrialUIPanel",
    .layout = "NewRoleOnTrialUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = true,
    .autoPress = {"closeButton"},
};

void NewRoleOnTrialUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, closeButton);
  TRILANE_BIND(binding, trialPicture);
  TRILANE_BIND(binding, trialName);
  TRILANE_BIND(binding, trialBonus);
  TRILANE_BIND(binding, trialLength);
  BuildLayout(binding);
  if (closeButton) closeButton->onClick.AddListener([this] { CloseButton(); });
  gameObject()->SetActive(false);
}

void NewRoleOnTrialUIPanel::Init() {
  GameCacheData* cache = GameCacheData::Instance();
  const RoleAssets* role = cache ? RoleTable::Find(cache->Roles, cache->onTrialName) : nullptr;
  // If the store or the role is not found, the picture, name and bonus keep what they showed
  // before, and the panel still opens.
  if (role) {
    const std::string picture = RoleTable::PictureOf(role->Head);
    if (trialPicture && !picture.empty()) trialPicture->UseSprite(picture);
    if (trialName) trialName->text = RoleTable::TitleOf(*role);
    if (trialBonus) trialBonus->text = RoleTable::BonusText(*role);
  }
  if (trialLength) {
    // The trial length is rounded to whole minutes before the wording is chosen, so 1.4 reads "1
    // minute" and 1.6 reads "2 minutes". Without a store it reads "0 minutes".
    const int minutes = cache ? int(std::lround(cache->onTrialTime)) : 0;
    trialLength->text = engine::Format(minutes == 1 ? "Yours free for {0} minute" : "Yours free for {0} minutes", minutes);
  }
  gameObject()->SetAsLastSibling();
  gameObject()->SetActive(true);
}

void NewRoleOnTrialUIPanel::CloseButton() {
  // Hidden before anything can return early, so the panel closes even when no trial starts.
  gameObject()->SetActive(false);
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) {
    engine::Log::Warning("NewRoleOnTrialUIPanel: no save store; no trial starts");
    return;
  }
  if (cache->NewRoleOnTrialData() != 0) return;  // offered once: a second close starts nothing
  // The countdown starts only after the store accepts the trial; otherwise the home screen would
  // count down something the store does not know.
  if (!cache->StartRoleTrial()) return;
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (InternalStartPlayUIPanel* home = root ? root->GetInternalStartUIPanel() : nullptr)
    home->SetUpdateRoleTrialTime(int(UpdateTime()));
}

int64_t NewRoleOnTrialUIPanel::UpdateTime() {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return 0;
  std::optional<int64_t> left = cache->RoleTrialRemaining();
  // No value means that no trial is running, so there is nothing to end, unlike a count of zero or
  // less below.
  if (!left) return 0;
  if (*left <= 0) cache->EndRoleTrialIfOver();
  return *left;
}

}  // namespace trilane
