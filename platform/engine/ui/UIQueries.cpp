/*
 * Answers what is seen of the UI at present, without changing it. SeenPart narrows an object's
 * screen rectangle by the screen and the masks above it, after checking that it is active, under
 * enabled canvases and draws something. The two public queries build on it and ask the event
 * system what lies on top at the centre of the seen part.
 */
#include "platform/engine/ui/UIQueries.h"

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask2D.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace engine {

namespace {

// Whether the object's graphic (an object draws one at most) puts anything on the screen.
bool DrawsItsGraphic(const GameObject* object) {
  const Graphic* graphic = object->GetComponent<Graphic>();
  if (!graphic || !graphic->enabled()) return false;
  if (const auto* text = dynamic_cast<const Text*>(graphic); text && text->text.empty()) return false;
  if (const auto* image = dynamic_cast<const Image*>(graphic);
      image && image->type == Image::Type::Filled && image->fillAmount <= 0)
    return false;
  // The effective alpha of the canvas groups is included, so a graphic faded out by a group counts
  // as not drawn.
  return graphic->DrawColor(CanvasGroup::EffectiveAlpha(object)).a > 0;
}

// The object or an active object below it draws something. The object is active.
bool IsDrawn(const GameObject* object) {
  // An object without a graphic of its own still counts when something below it draws.
  if (DrawsItsGraphic(object)) return true;
  for (const auto& child : object->children())
    if (child->activeSelf() && !child->isDestroyed() && IsDrawn(child.get())) return true;
  return false;
}

// An object is within itself.
bool IsWithin(const GameObject* inner, const GameObject* outer) {
  for (const GameObject* p = inner; p; p = p->parent())
    if (p == outer) return true;
  return false;
}

}  // namespace

// Gives the plain rectangle, whether or not the object is shown. On false, out is left untouched.
bool ScreenRectOf(const GameObject* object, Rect& out) {
  if (!object) return false;
  RectTransform* rt = object->GetComponent<RectTransform>();
  if (!rt) return false;
  out = rt->GetScreenRect();
  return true;
}

namespace {

// The part of the object's rectangle a player sees, when it is shown, drawn and on the screen.
bool SeenPart(const GameObject* object, Rect& seen) {
  Engine* engine = Engine::Instance();
  if (!engine || !object || object->isDestroyed() || !object->activeInHierarchy()) return false;
  RectTransform* rt = object->GetComponent<RectTransform>();
  if (!rt) return false;
  Rect clip{0, 0, static_cast<float>(engine->screenWidth()), static_cast<float>(engine->screenHeight())};
  Canvas* root = nullptr;
  // Goes up to the top of the tree, so root ends as the outermost canvas, and one disabled canvas
  // on the way hides the object.
  for (const GameObject* o = object; o; o = o->parent()) {
    if (Canvas* c = o->GetComponent<Canvas>()) {
      if (!c->enabled()) return false;
      root = c;
    }
    // A mask on the object itself is not applied; only those above it narrow the clip, each
    // cutting down what the earlier ones left.
    if (o != object) {
      RectMask2D* mask = o->GetComponent<RectMask2D>();
      RectTransform* mrt = mask && mask->enabled() ? o->GetComponent<RectTransform>() : nullptr;
      if (mrt) clip = Rect::Intersect(clip, mrt->GetScreenRect());
    }
  }
  if (!root || !root->isActiveAndEnabled()) return false;
  if (!IsDrawn(object)) return false;
  Rect r = rt->GetScreenRect();
  if (r.width <= 0 || r.height <= 0) return false;
  seen = Rect::Intersect(r, clip);
  // False when the object lies wholly outside the screen or a mask; seen has then been overwritten
  // all the same.
  return seen.width > 0 && seen.height > 0;
}

}  // namespace

bool IsVisibleOnScreen(const GameObject* object) {
  Rect seen;
  if (!SeenPart(object, seen)) return false;
  EventSystem* events = EventSystem::Instance();
  GameObject* top = events ? events->RaycastTop(seen.center()) : nullptr;
  // A hit on a descendant, such as a button's label, counts as the object itself. When nothing is
  // hit or there is no event system, the object counts as uncovered. Only the centre is tested, so
  // an object covered elsewhere still passes.
  return !top || IsWithin(top, object);
}

std::vector<SeenRect> SeenTextsAndButtons(const GameObject* root) {
  std::vector<SeenRect> out;
  EventSystem* events = EventSystem::Instance();
  auto topAt = [events](const Rect& r) -> const GameObject* { return events ? events->RaycastTop(r.center()) : nullptr; };
  // A std::function because the lambda calls itself by name. Parents are listed before their
  // children.
  std::function<void(const GameObject*)> visit = [&](const GameObject* o) {
    if (!o->activeSelf() || o->isDestroyed()) return;
    Rect seen;
    if (o->GetComponent<Button>() && SeenPart(o, seen)) {
      // An object with both a button and a text is listed once, as a button; texts on its children
      // get entries of their own.
      out.push_back({o, seen, topAt(seen)});
    } else if (const Text* text = o->GetComponent<Text>(); text && SeenPart(o, seen)) {
      // Uses the lines as last drawn instead of the whole rectangle, so the point tested lies on
      // the block of text. A text that drew nothing has an empty block and is left out.
      const Rect block = Rect::Intersect(text->drawnBlock(), seen);
      if (block.width > 0 && block.height > 0) out.push_back({o, block, topAt(block)});
    }
    // Children are visited even when this object was not listed, as they may lie outside its
    // rectangle.
    for (const auto& child : o->children()) visit(child.get());
  };
  if (root) visit(root);
  return out;
}

}  // namespace engine
