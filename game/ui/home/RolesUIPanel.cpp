/*
 * Shows the roles as a two-column grid of cards and lets the player wear one that is owned or on
 * trial. Show builds the cards on first use, then refreshes them, and each card's button leads to
 * UseButtonClick with that role's name. Ownership, selection and trial state live in GameCacheData
 * and are read again at each refresh; the panel itself keeps only the cards, the home screen to
 * give back and the last countdown text. The cards' states come from StateOf, which UseButtonClick
 * also asks before it changes anything.
 */
#include "game/ui/home/RolesUIPanel.h"

#include "game/data/GameCacheData.h"
#include "game/data/RoleTable.h"
#include "game/services/AnalyticsUtility.h"
#include "game/ui/UILayoutBuilder.h"
#include "game/ui/framework/UIShow.h"
#include "game/ui/home/InternalStartPlayUIPanel.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::GameObject;

const UIPanelDescription RolesUIPanel::kDescription = {
    .typeName = "RolesUIPanel",
    .slot = 25,
    .templateName = "UI/RolesUIPanel",
    .layout = "RolesUIPanel",
    .layer = UIPanelType::Normal,
    .createdHidden = true,
    .autoPress = {"closeButton"},
};

namespace {

// The steps are the distances between the anchored positions of neighbouring cards.
constexpr int kColumns = 2;
constexpr float kCardStepX = 440;
constexpr float kCardStepY = 300;

bool TrialRunsFor(const GameCacheData& cache, const std::string& id) {
  return cache.NewRoleOnTrialData() == 1 && id == cache.onTrialName;
}

// The role the player wears: the selected one, or before any choice the first role given from
// the start.
std::string WornRole(const GameCacheData& cache) {
  // A stored selection is returned as it is, without checking that `Roles` still holds that name.
  // The result is empty when nothing is selected and no role has UnlockType None.
  std::string selected = cache.GetSelectedRole();
  if (!selected.empty()) return selected;
  for (const RoleAssets& role : cache.Roles)
    if (role.UnlockType == RoleUnlockType::None) return role.Name;
  return {};
}

}  // namespace

void RolesUIPanel::Build() {
  UILayoutBinding binding;
  TRILANE_BIND(binding, closeButton);
  TRILANE_BIND(binding, roleGrid);
  TRILANE_BIND(binding, goTrial);
  TRILANE_BIND(binding, goTrialText);
  BuildLayout(binding);
  if (closeButton) closeButton->onClick.AddListener([this] { CloseButton(); });
  gameObject()->SetActive(false);
}

// The order of the tests matters: a trial role that is being worn is InUse, not Wearable. Without
// a cache every role counts as Locked.
RolesUIPanel::CardState RolesUIPanel::StateOf(const RoleAssets& role) {
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache) return CardState::Locked;
  if (role.Name == WornRole(*cache)) return CardState::InUse;
  if (RoleTable::IsOwned(role, cache->GetRoleUnlock(role.Name)) || TrialRunsFor(*cache, role.Name))
    return CardState::Wearable;
  return CardState::Locked;
}

std::string RolesUIPanel::HowToWin(const RoleAssets& role) {
  switch (role.UnlockType) {
    case RoleUnlockType::Lottery:
      return "Scratch card";
    case RoleUnlockType::Monopoly:
    case RoleUnlockType::PlayDice:
      return "Board event";
    case RoleUnlockType::Login:
      return "Login reward";
    case RoleUnlockType::Reward:
      return "Daily reward";
    case RoleUnlockType::None:
    case RoleUnlockType::Gold:
    case RoleUnlockType::Advertising:
    case RoleUnlockType::GameNumber:
      break;
  }
  // The types that break out of the switch have no wording of their own and end here. MakeCards
  // stores the text once for every card, even an owned one, and ShowCards decides whether it is
  // seen.
  return "Coming soon";
}

void RolesUIPanel::Show(InternalStartPlayUIPanel* home) {
  internalStartPlayUIPanel = home;
  if (home) home->HideUI();
  MakeCards();
  // Existing cards are kept between openings, so their states are refreshed here, before the panel
  // becomes visible.
  ShowCards();
  gameObject()->SetAsLastSibling();
  gameObject()->SetActive(true);
}

void RolesUIPanel::CloseButton() {
  gameObject()->SetActive(false);
  InternalStartPlayUIPanel* home = internalStartPlayUIPanel;
  // The member is cleared before ShowUI runs, so a call that came back into this method would find
  // no home screen to restore a second time.
  internalStartPlayUIPanel = nullptr;
  if (home) home->ShowUI();
  GameCacheData* cache = GameCacheData::Instance();
  if (cache && cache->RoleUnlockRedPoint() == 1) {
    cache->RoleUnlockRedPoint(0);
    if (home) home->HideRedPoint(2);
  }
}

bool RolesUIPanel::UseButtonClick(const std::string& id) {
  GameCacheData* cache = GameCacheData::Instance();
  const RoleAssets* role = cache ? RoleTable::Find(cache->Roles, id) : nullptr;
  if (!role) {
    engine::Log::Warningf("RolesUIPanel: no role \"{0}\" to wear", id);
    return false;
  }
  // A role already in use is refused as well as a locked one, so false does not always mean that
  // the role is not owned.
  if (StateOf(*role) != CardState::Wearable) return false;
  // An owned role picked during a trial is the one its end gives back.
  if (cache->NewRoleOnTrialData() == 1 && id != cache->onTrialName) cache->NextTrialRole(id);
  cache->SetSelectedRole(id);
  // A failed commit is logged and the method carries on: the cards are redrawn and the result is
  // still true.
  if (!cache->CommitNow()) engine::Log::Warningf("RolesUIPanel: role \"{0}\" is worn but not yet on disk", id);
  AnalyticsUtility::Track_Skin_Use(*role, "Skin", TrialRunsFor(*cache, id) ? "Trial" : "Normal");
  ShowCards();
  return true;
}

void RolesUIPanel::SetTrialText(const std::string& text) {
  // The same text again changes nothing while the banner is up, so the cards are not walked for
  // it. If the banner was switched off, the text is applied even when it is unchanged.
  if (text == trialText_ && goTrial && goTrial->activeSelf()) return;
  trialText_ = text;
  SetOn(goTrial, true);
  if (goTrialText) goTrialText->text = text;
  GameCacheData* cache = GameCacheData::Instance();
  for (Card& card : cards_) {
    bool trial = cache && TrialRunsFor(*cache, card.id);
    SetOn(card.roleTrial, trial);
    if (trial && card.roleTrialText) card.roleTrialText->text = text;
  }
}

void RolesUIPanel::SetTrialTextHide() {
  // Cleared before ShowCards, which shows a trial mark only while this text is not empty; the
  // marks therefore go even if the cache still reports the trial as running.
  trialText_.clear();
  SetOn(goTrial, false);
  ShowCards();
}

void RolesUIPanel::MakeCards() {
  // The roles are content: the cards are made once and kept.
  if (!cards_.empty()) return;
  GameCacheData* cache = GameCacheData::Instance();
  if (!cache || !roleGrid) return;
  // Rounded up so that an odd last role gets its own row: 5 roles give (5 + 2 - 1) / 2 = 3 rows.
  const int rows = (int(cache->Roles.size()) + kColumns - 1) / kColumns;
  for (size_t i = 0; i < cache->Roles.size(); ++i) {
    const RoleAssets& role = cache->Roles[i];
    Card card;
    card.id = role.Name;
    UILayoutBinding binding;
    binding.Bind("rolePicture", card.rolePicture);
    binding.Bind("roleTitle", card.roleTitle);
    binding.Bind("roleBonus", card.roleBonus);
    binding.Bind("roleUse", card.roleUse);
    binding.Bind("roleInUse", card.roleInUse);
    binding.Bind("roleLocked", card.roleLocked);
    binding.Bind("roleLockedText", card.roleLockedText);
    binding.Bind("roleTrial", card.roleTrial);
    binding.Bind("roleTrialText", card.roleTrialText);
    card.root = UILayoutBuilder::BuildPart(kDescription.layout, "roleCard", roleGrid, binding);
    if (!card.root) continue;
    card.root->name = "role_" + role.Name;
    const int column = int(i) % kColumns, row = int(i) / kColumns;
    // The grid is centred on the anchor. With 5 roles the columns lie at x = -220 and 220 and the
    // rows at y = 300, 0 and -300; a card that could not be built leaves its place empty.
    engine::RectTransform::Require(card.root)->SetAnchoredPosition(
        {(float(column) - (kColumns - 1) * 0.5f) * kCardStepX, ((rows - 1) * 0.5f - float(row)) * kCardStepY});
    const std::string picture = RoleTable::PictureOf(role.Head);
    if (card.rolePicture && !picture.empty()) card.rolePicture->UseSprite(picture);
    if (card.roleTitle) card.roleTitle->text = RoleTable::TitleOf(role);
    if (card.roleBonus) card.roleBonus->text = RoleTable::BonusText(role);
    if (card.roleLockedText) card.roleLockedText->text = HowToWin(role);
    // The listener keeps its own copy of the name, because it outlives this loop's `card` and
    // should not depend on the `role` reference into the cache.
    const std::string id = role.Name;
    if (card.roleUse) card.roleUse->onClick.AddListener([this, id] { UseButtonClick(id); });
    cards_.push_back(card);
  }
}

void RolesUIPanel::ShowCards() {
  GameCacheData* cache = GameCacheData::Instance();
  for (Card& card : cards_) {
    // Roles are looked up by name at each refresh, so a card holds no pointer into the cache. A
    // name that is no longer found shows as Locked.
    const RoleAssets* role = cache ? RoleTable::Find(cache->Roles, card.id) : nullptr;
    CardState state = role ? StateOf(*role) : CardState::Locked;
    SetOn(card.roleInUse, state == CardState::InUse);
    SetOn(card.roleUse ? card.roleUse->gameObject() : nullptr, state == CardState::Wearable);
    SetOn(card.roleLocked, state == CardState::Locked);
    // Until SetTrialText has supplied a countdown, the trial role's card carries no trial mark,
    // though StateOf may already offer it as Wearable.
    bool trial = cache && TrialRunsFor(*cache, card.id) && !trialText_.empty();
    SetOn(card.roleTrial, trial);
    if (trial && card.roleTrialText) card.roleTrialText->text = trialText_;
    // A locked role's picture is dimmed.
    if (card.rolePicture) card.rolePicture->color.a = state == CardState::Locked ? 0.45f : 1.0f;
  }
}

}  // namespace trilane
