#pragma once
// How big text is, for layout. The backend that draws text supplies the real metrics (the same
// font files it draws with); without one, an estimate keeps layout code working in tests.
#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/DrawList.h"

namespace engine {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Width and height in pixels of one line of UTF-8 text.
  virtual Vector2 Measure(const std::string& text, FontStyle style, float size) = 0;
  // Distance between baselines of two lines.
  virtual float LineHeight(FontStyle style, float size) = 0;
};

// 0.55 em per character, 1.2 em per line: close to DejaVu Sans for Latin text.
class EstimatedTextMetrics : public TextMetrics {
 public:
  Vector2 Measure(const std::string& text, FontStyle style, float size) override;
  float LineHeight(FontStyle style, float size) override { return size * 1.2f; }
};

}  // namespace engine
