/*
 * Flies coins and hearts across the UI and reports when they land. Each flight builds an arrival
 * step and hands it to the tween manager as the completion of the move; with no manager the object
 * is put at its target and the same step runs at once, so counts and hearts come out the same. A
 * shower coin goes back to its HUD for reuse, while hearts and currency coins destroy themselves
 * after landing.
 */
#include "game/ui/level/GoldMoveAnimator.h"

#include "game/ui/level/InternalUIController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/GameObject.h"
#include "platform/tween/TweenManager.h"

namespace trilane {

namespace {
tween::TweenManager* Tweens() {
  tween::TweenManager* tweens = tween::TweenManager::Instance();
  if (!tweens) engine::Log::Error("GoldMoveAnimator: no tween manager; the flight lands at once");
  return tweens;
}
}  // namespace

void GoldMoveAnimator::HappyTimeGoldMove(engine::Vector3 vecEnd) {
  // Arrival leaves the coin alive: the owner's HappyGoldUpdata counts it, switches it off and puts
  // it back in the pool.
  auto arrive = [this] {
    if (owner) owner->HappyGoldUpdata(1, gameObject());
  };
  tween::TweenManager* tweens = Tweens();
  if (!tweens) {
    transform().SetPosition(vecEnd);
    arrive();
    return;
  }
  tweens->Move(transform(), vecEnd, 0.5).OnComplete(arrive);
}

void GoldMoveAnimator::InternalLoveMove(engine::Vector3 vecEnd, int index) {
  engine::GameObject* self = gameObject();
  auto arrive = [this, self, index] {
    self->SetActive(false);
    if (owner) owner->HpAnimatorShow(index);
    // The link drops the delayed call if something else destroys the heart within that second, so
    // it is not destroyed twice.
    if (tween::TweenManager* t = tween::TweenManager::Instance())
      t->DelayedCall(1, [self] { engine::GameObject::Destroy(self); }).SetLink(self, tween::LinkMode::KillOnDestroy);
    else
      engine::GameObject::Destroy(self);
  };
  tween::TweenManager* tweens = Tweens();
  if (!tweens) {
    // The target's depth is replaced by 0, here and in the tween, so both ways end at the same
    // point.
    transform().SetPosition({vecEnd.x, vecEnd.y, 0});
    arrive();
    return;
  }
  tweens->Move(transform(), {vecEnd.x, vecEnd.y, 0}, 0.3).OnComplete(arrive);
}

void GoldMoveAnimator::TokensGoldAnimator(engine::Vector3 vecOne, engine::Vector3 vecTwo, std::function<void()> arrived) {
  engine::GameObject* self = gameObject();
  // Captures the object and the callback but not this mover, so the step needs nothing from the
  // component.
  auto arrive = [self, arrived = std::move(arrived)] {
    self->SetActive(false);
    if (arrived) arrived();
    if (tween::TweenManager* t = tween::TweenManager::Instance())
      t->DelayedCall(0.5, [self] { engine::GameObject::Destroy(self); })
          .SetUpdate(engine::TimeMode::Unscaled)
          .SetLink(self, tween::LinkMode::KillOnDestroy);
    else
      engine::GameObject::Destroy(self);
  };
  tween::TweenManager* tweens = Tweens();
  engine::Engine* engine = engine::Engine::Instance();
  // The engine is needed as well as the tweens, because the flight times come from its random
  // source.
  if (!tweens || !engine) {
    transform().SetPosition(vecTwo);
    arrive();
    return;
  }
  engine::RandomSource& random = engine->random();
  // Three draws from the engine's shared source for each coin, so their number and order affect
  // later draws. A whole flight takes between 0.05 + 0.3 + 0.5 = 0.85 s and 0.3 + 0.6 + 1 = 1.9 s.
  double delay = random.Range(0.05f, 0.3f);
  double out = random.Range(0.3f, 0.6f);
  double in = random.Range(0.5f, 1.0f);
  tween::TweenSequence seq = tweens->NewSequence();
  seq.AppendInterval(delay);
  // The first leg is in the parent's local space and the second in world space, so the two targets
  // can't be swapped.
  seq.Append(tweens->LocalMove(transform(), vecOne, out));
  seq.Append(tweens->Move(transform(), vecTwo, in).SetEase(tween::Ease::InCubic));
  // Unscaled time keeps the coins flying while the game's time is stopped, and the link ends the
  // sequence along with the coin.
  seq.SetUpdate(engine::TimeMode::Unscaled).SetLink(self, tween::LinkMode::KillOnDestroy).OnComplete(std::move(arrive));
}

}  // namespace trilane
