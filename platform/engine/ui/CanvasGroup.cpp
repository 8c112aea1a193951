#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/core/GameObject.h"

namespace engine {

namespace {
// Calls `visit` for each enabled group from `object` upwards, stopping after a group that
// ignores its parents.
template <typename F>
void ForEachGroup(const GameObject* object, F visit) {
  for (const GameObject* o = object; o; o = o->parent()) {
    CanvasGroup* g = o->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    visit(*g);
    if (g->ignoreParentGroups) return;
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  float a = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
