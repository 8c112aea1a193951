#pragma once
// The mover of every flying coin or heart of the UI, on the flying object itself. Positions are
// world positions of UI objects (a UI object's transform.position() is its screen pixel). The
// HUD's flights report their arrival to the HUD that made the object.
#include <functional>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/core/Math.h"

namespace trilane {

class InternalUIController;

class GoldMoveAnimator : public engine::Behaviour {
 public:
  InternalUIController* owner = nullptr;  // the HUD that made this object; it outlives it

  // A shower coin to the coin counter in 0.5 s (scaled time); then HappyGoldUpdata(1, this object).
  void HappyTimeGoldMove(engine::Vector3 vecEnd);
  // A bought heart to heart `index` in 0.3 s; then the object is switched off, the heart is
  // filled (HpAnimatorShow) and the object destroyed 1 s later.
  void InternalLoveMove(engine::Vector3 vecEnd, int index);
  // One coin of the currency bar's burst: after a random delay of 0.05–0.3 s out to the local
  // point `vecOne` in 0.3–0.6 s, then to the world point `vecTwo` in 0.5–1 s (ease-in cubic), on
  // unscaled time; when it lands it is switched off, `arrived` is called, and the coin is destroyed
  // 0.5 s later. The
  // bar counts the landings itself (flight times are random, so coin 0 need not land first).
  void TokensGoldAnimator(engine::Vector3 vecOne, engine::Vector3 vecTwo, std::function<void()> arrived);
};

}  // namespace trilane
