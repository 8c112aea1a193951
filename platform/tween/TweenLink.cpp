/*
 * Passes its object's destruction on to the current manager, if one exists.
 */
#include "platform/tween/TweenLink.h"

#include "platform/tween/TweenManager.h"

namespace tween {

void TweenLink::OnDestroy() {
  if (TweenManager* manager = TweenManager::Instance()) manager->OnLinkDestroyed(gameObject());
}

}  // namespace tween
