/*
 * Switches a renderer by its target's position: off at once when the target leaves the origin, on
 * only at the end of the frame and after a second look. pendingOn_ is nonzero while a switch-on
 * waits, which keeps Update from starting another.
 */
#include "game/ui/framework/ActiveThisIfNeed.h"

#include "platform/engine/core/Transform.h"
#include "platform/engine/render/Renderer.h"

namespace trilane {

bool ActiveThisIfNeed::AtOrigin() const { return target->localPosition == engine::Vector3::zero(); }

void ActiveThisIfNeed::Update() {
  if (!target || !render) return;
  if (AtOrigin()) {
    if (render->enabled() || pendingOn_ != 0) return;
    pendingOn_ = StartSequence(engine::TimeMode::Unscaled, {engine::Step::EndOfFrame(), engine::Step::Do([this] {
                                                              pendingOn_ = 0;
                                                              if (target && render && AtOrigin())
                                                                render->SetEnabled(true);
                                                            })});
  } else if (render->enabled()) {
    render->SetEnabled(false);
  }
}

// Left nonzero, pendingOn_ would keep Update from switching the renderer on after this behaviour
// is enabled again.
void ActiveThisIfNeed::OnDisable() { pendingOn_ = 0; }  // the engine stops the sequence itself

}  // namespace trilane
