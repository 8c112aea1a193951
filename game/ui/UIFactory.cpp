/*
 * Builds UI objects and dresses them with images, texts and buttons. Rect, At and Fill create a
 * child and place it through its RectTransform; the Add methods put components on an object the
 * caller already has. AddButton combines both halves, using Fill and AddText for its label.
 */
#include "game/ui/UIFactory.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace trilane {

using engine::GameObject;
using engine::Vector2;

GameObject* UIFactory::Rect(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 pivot, Vector2 position, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Require(o);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return o;
}

// The anchor doubles as the pivot, so with anchor {1, 0.5} and position {-20, 0} the object's
// right edge lies 20 units inside the parent's right edge.
GameObject* UIFactory::At(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  return Rect(name, parent, anchor, anchor, anchor, position, size);
}

GameObject* UIFactory::Fill(const std::string& name, GameObject* parent, float inset) {
  GameObject* o = GameObject::Create(name, parent);
  engine::RectTransform* rt = engine::RectTransform::Require(o);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetPivot({0.5f, 0.5f});
  // The offsets are measured from the stretched anchors, hence the opposite signs: an inset of 8
  // in a 300 by 100 parent leaves 284 by 84.
  rt->SetOffsetMin({inset, inset});
  rt->SetOffsetMax({-inset, -inset});
  return o;
}

engine::Image* UIFactory::AddImage(GameObject* object, engine::Color color, float cornerRadius) {
  auto* image = object->AddComponent<engine::Image>();
  image->color = color;
  image->cornerRadius = cornerRadius;
  return image;
}

engine::Text* UIFactory::AddText(GameObject* object, const std::string& text, float fontSize, engine::Color color,
                                 engine::TextAnchor alignment, engine::FontStyle style) {
  auto* t = object->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  t->fontStyle = style;
  // Text takes no touches, so a label does not catch those meant for the button beneath it.
  t->raycastTarget = false;
  return t;
}

engine::Button* UIFactory::AddButton(GameObject* object, engine::Color color, const std::string& label, float fontSize,
                                     engine::Color labelColor) {
  AddImage(object, color, 36);
  auto* button = object->AddComponent<engine::Button>();
  // An empty label makes no text object at all, so look for "<name>Text" only on labelled buttons.
  if (!label.empty()) {
    GameObject* text = Fill(object->name + "Text", object, 8);
    AddText(text, label, fontSize, labelColor, engine::TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  }
  return button;
}

}  // namespace trilane
