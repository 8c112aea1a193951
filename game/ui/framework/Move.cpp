/*
 * Steps its object along dir each frame, with the length of dir taken out, and can return it to
 * the position saved in Start.
 */
#include "game/ui/framework/Move.h"

#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"

namespace trilane {

void Move::Start() { startPos_ = transform().position(); }

void Move::Update() {
  transform().SetPosition(transform().position() + dir.normalized() * (speed * engine::Time::deltaTime()));
}

void Move::ResetPos() { transform().SetPosition(startPos_); }

}  // namespace trilane
