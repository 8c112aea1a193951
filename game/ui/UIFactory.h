#pragma once
// Small builders for the objects still made in code: the panel root and its layers, and each
// panel's template object, which its layout is then built under. Panels lay themselves out with
// layout files (UILayoutBuilder, docs/ui-layout.md), pieces they make while they run included
// (a layout's "parts"). Sizes and positions are in canvas design units (1080 × 1920). Every object
// made here gets its name from the game field that holds it, as the input replay's paths expect.
#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/TextAnchor.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace trilane {

class UIFactory {
 public:
  // A UI object under `parent` with anchors, pivot, position and size.
  static engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, engine::Vector2 anchorMin,
                                  engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                                  engine::Vector2 size);
  // Centred on a point of the parent (anchors and pivot at `anchor`), of a fixed size.
  static engine::GameObject* At(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size);
  // Covering the parent, inset by `inset` on every side.
  static engine::GameObject* Fill(const std::string& name, engine::GameObject* parent, float inset);

  static engine::Image* AddImage(engine::GameObject* object, engine::Color color, float cornerRadius);
  static engine::Text* AddText(engine::GameObject* object, const std::string& text, float fontSize,
                               engine::Color color, engine::TextAnchor alignment, engine::FontStyle style);
  // A rounded button with a centred label (the label object is "<name>Text").
  static engine::Button* AddButton(engine::GameObject* object, engine::Color color, const std::string& label,
                                   float fontSize, engine::Color labelColor);
};

}  // namespace trilane
