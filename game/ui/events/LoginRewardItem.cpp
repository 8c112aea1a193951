/*
 * Fills one day's card from its LandReward record and marks where that day stands in the week.
 * Build binds the card's parts by name from the panel's layout; Init then picks the gold group or
 * the role group by prize type and compares the card's day with the days already claimed. Today's
 * card hands itself to the panel through loginRewardItem, so that a later claim can call
 * ShowClaimed on it.
 */
#include "game/ui/events/LoginRewardItem.h"

#include "game/ui/UILayoutBuilder.h"
#include "game/ui/events/LoginRewardUIPanel.h"
#include "game/ui/framework/UIShow.h"
#include "platform/engine/Format.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

namespace {

void ShowPicture(engine::Image* image, const std::string& name) {
  if (!image) return;
  // Without the picture the image keeps its plain shape (the catalogue logs the name once).
  if (!name.empty()) image->UseSprite(name);
}

std::string DayText(int id) { return engine::Format("Day{0}", id); }

}  // namespace

void LoginRewardItem::Build(const std::string& part) {
  UILayoutBinding binding;
  TRILANE_BIND(binding, goOne);
  TRILANE_BIND(binding, goComplete);
  TRILANE_BIND(binding, goSelect);
  TRILANE_BIND(binding, goGold);
  TRILANE_BIND(binding, headImage);
  TRILANE_BIND(binding, number);
  TRILANE_BIND(binding, dayNumber);
  TRILANE_BIND(binding, goRole);
  TRILANE_BIND(binding, roleHead);
  TRILANE_BIND(binding, roleNameText);
  TRILANE_BIND(binding, roleTextDay);
  UILayoutBuilder::BuildPart(LoginRewardUIPanel::kDescription.layout, part, gameObject(), binding);
}

void LoginRewardItem::Init(int dayIndex, LoginRewardUIPanel* panel, int value, const LandReward& day, bool isLastWeek) {
  (void)isLastWeek;  // both day-7 cards show their prize alike
  index = dayIndex;
  landReward = day;
  // The panel calls Init again at every opening, so groups and marks left from the earlier one
  // have to go off first.
  for (engine::GameObject* o : {goOne, goComplete, goSelect, goGold, goRole}) SetOn(o, false);

  switch (day.landRweardType) {
    case LandRweardType::Diamond:
      SetOn(goGold, true);
      if (number) number->text = engine::Format("X{0}", day.diamondNumber);
      if (dayNumber) dayNumber->text = DayText(day.id);
      ShowPicture(headImage, day.head);
      break;
    case LandRweardType::Music:
    case LandRweardType::Role:
      SetOn(goRole, true);
      if (roleNameText) roleNameText->text = day.landRweardType == LandRweardType::Music ? "New Songs" : "New Role";
      if (roleTextDay) roleTextDay->text = DayText(day.id);
      ShowPicture(roleHead, day.head);
      break;
    default:
      break;  // the table check leaves no other kind
  }

  // With value 2, cards 0 and 1 are ticked, card 2 becomes today's, and cards 3 to 6 keep all
  // their marks off.
  if (dayIndex < value) ShowClaimed();
  if (dayIndex == value && panel) {
    panel->loginRewardItem = this;
    SetOn(goSelect, panel->IsReward());
  }
}

void LoginRewardItem::ShowClaimed() {
  SetOn(goSelect, false);
  SetOn(goOne, true);
  SetOn(goComplete, true);
}

}  // namespace trilane
