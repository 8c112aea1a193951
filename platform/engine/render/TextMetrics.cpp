/*
 * Estimates text size without a font: ten bold characters at size 20 measure 120 by 24.
 */
#include "platform/engine/render/TextMetrics.h"

namespace engine {

Vector2 EstimatedTextMetrics::Measure(const std::string& text, FontStyle style, float size) {
  size_t chars = 0;
  // UTF-8 continuation bytes start with the bits 10, so a two-byte "é" counts once.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;  // count code points, not bytes
  float em = style == FontStyle::Bold ? 0.6f : 0.55f;
  return {static_cast<float>(chars) * size * em, size * 1.2f};
}

}  // namespace engine
