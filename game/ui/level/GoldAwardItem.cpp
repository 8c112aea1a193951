/*
 * Moves one coin of the shower down its lane and draws it. Init gives it a line, a row and a lane;
 * Update then carries it to two marks, the top of the screen, where it asks the shower for the
 * next row, and the recovery depth, where it goes back to the pool. A tap only hides the coin and
 * reports it: the object travels on, since its return is what lets the shower end.
 */
#include "game/ui/level/GoldAwardItem.h"

#include <algorithm>

#include "game/play/PlayPictures.h"
#include "game/play/LevelRun.h"
#include "game/play/RhythmLine.h"
#include "game/ui/InternalUIRootUIPanel.h"
#include "game/ui/Palette.h"
#include "game/ui/level/GoldAward.h"
#include "game/ui/level/InternalUIController.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/space/Camera.h"
#include "platform/engine/space/Physics.h"

namespace trilane {

GoldAwardItem* GoldAwardItem::Create(engine::GameObject* parent) {
  engine::GameObject* object = engine::GameObject::Create("goGoldAwardItem", parent);
  int layer = engine::LayerMask::NameToLayer("Gold");
  // A layer name that isn't found gives a negative number; the coin then falls back to layer 0.
  object->layer = std::max(0, layer);
  auto* item = object->AddComponent<GoldAwardItem>();
  item->collider_ = object->AddComponent<engine::BoxCollider>();
  // As wide and deep as the drawn disc: 1.1 units for a radius of 0.55.
  item->collider_->size = {item->radius * 2, 1, item->radius * 2};
  item->sortingOrder = 5;  // over the lanes, with the notes
  return item;
}

// Leaves isOver, shown and the collider alone: a new coin has them at their defaults and DataReset
// restored them on a pooled one.
void GoldAwardItem::Init(RhythmLine* line, int row, int track) {
  rhythmLine = line;
  horizonta = row;
  track_ = track;
  isClick = false;
  goldAward = GoldAward::Instance();
  isMove = true;
}

void GoldAwardItem::Update() {
  if (!isMove || !rhythmLine) return;
  engine::Vector3 p = transform().position();
  float step = speed * engine::Time::deltaTime();
  // Held at the recovery depth, so a long frame can't carry the coin past it. At 16 units a second
  // a frame of 0.02 s moves it 0.32.
  p.z = std::max(rhythmLine->recovery, p.z - step);
  transform().SetPosition(p);
  // isOver lets the request out once per trip. It comes before the recovery test, so even a frame
  // that crosses both marks asks for the next row first.
  if (!isOver && p.z <= rhythmLine->screenUp) {
    isOver = true;
    if (goldAward) goldAward->Create(horizonta + 1);
  }
  if (p.z <= rhythmLine->recovery) {
    isMove = false;
    if (goldAward) goldAward->RecoveryPool(this, horizonta);
  }
}

// isClick makes a second tap count for nothing until the coin has been through the pool. The
// collider goes off with the picture, so the tap ray no longer finds a hidden coin.
void GoldAwardItem::Click() {
  if (isClick) return;
  isClick = true;
  if (goldAward) goldAward->PlayTapSound();
  InternalUIRootUIPanel* root = InternalUIRootUIPanel::Instance();
  if (InternalUIController* hud = root ? root->GetInternalUIController() : nullptr) hud->GoldMove(transform().position());
  if (ILevelRun* run = ILevelRun::Current()) run->GoldClickAnimator(track_, transform().position().z);
  shown = false;
  if (collider_) collider_->SetEnabled(false);
}

void GoldAwardItem::DataReset() {
  isClick = false;
  isOver = false;
  shown = true;
  if (collider_) collider_->SetEnabled(true);
}

void GoldAwardItem::Render(engine::DrawList& list, const engine::Camera& camera) {
  if (!shown) return;
  engine::Vector3 s = camera.WorldToScreenPoint(transform().position());
  float perPixel = camera.WorldPerPixel();
  if (perPixel <= 0) return;
  // Turns world units into pixels: at 0.01 units a pixel, 0.55 becomes a radius of 55 and a
  // picture 110 wide.
  float r = radius / perPixel;
  if (play_pictures::Disc(list, play_pictures::kCoin, {s.x, s.y}, 2 * r, engine::Color::Hex(0xffffff, 1))) return;
  // Drawn only when the coin picture could not be: a dark rim, the gold face at 82 % of the
  // radius, and a small highlight.
  list.FillCircle({s.x, s.y}, r, engine::Color::Hex(0xb8860b, 1));
  list.FillCircle({s.x, s.y}, r * 0.82f, engine::Color::Hex(palette::kGold, 1));
  list.FillCircle({s.x - r * 0.25f, s.y + r * 0.25f}, r * 0.22f, engine::Color::Hex(0xfff1c1, 0.9f));
}

}  // namespace trilane
