#include "platform/engine/ui/UIQueries.h"

#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

bool ScreenRectOf(const GameObject* object, Rect& out) {
  if (!object) return false;
  RectTransform* rt = object->GetComponent<RectTransform>();
  if (!rt) return false;
  out = rt->GetScreenRect();
  return true;
}

bool IsVisibleOnScreen(const GameObject* object) {
  Engine* engine = Engine::Instance();
  if (!engine || !object || object->isDestroyed() || !object->activeInHierarchy()) return false;
  RectTransform* rt = object->GetComponent<RectTransform>();
  if (!rt) return false;
  Rect clip{0, 0, static_cast<float>(engine->screenWidth()), static_cast<float>(engine->screenHeight())};
  Canvas* root = nullptr;
  for (const GameObject* o = object; o; o = o->parent()) {
    if (Canvas* c = o->GetComponent<Canvas>()) {
      if (!c->enabled()) return false;
      root = c;
    }
    if (o != object) {
      RectMask2D* mask = o->GetComponent<RectMask2D>();
      RectTransform* mrt = mask && mask->enabled() ? o->GetComponent<RectTransform>() : nullptr;
      if (mrt) clip = Rect::Intersect(clip, mrt->GetScreenRect());
    }
  }
  if (!root || !root->isActiveAndEnabled()) return false;
  if (CanvasGroup::EffectiveAlpha(object) <= 0) return false;
  Rect r = rt->GetScreenRect();
  if (r.width <= 0 || r.height <= 0) return false;
  Rect seen = Rect::Intersect(r, clip);
  return seen.width > 0 && seen.height > 0;
}

}  // namespace engine
