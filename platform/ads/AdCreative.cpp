/*
 * Holds the fixed set of made-up adverts and draws single lines of their text.
 */
#include "platform/ads/AdCreative.h"

#include <array>

#include "platform/engine/Engine.h"

namespace ads {

const AdCreative& CreativeAt(size_t n) {
  static const std::array<AdCreative, 4> creatives = {{
      {"Puddle Pals", "Raise a pond full of tiny frogs", "Play free", engine::Color::Hex(0x3ccf6e, 1)},
      {"Lumen Bakery", "Warm croissants at your door", "Order now", engine::Color::Hex(0xffc93c, 1)},
      {"Orbit Socks", "Socks for every planet you visit", "Shop", engine::Color::Hex(0xff4fa3, 1)},
      {"Cartwheel Maps", "Trail maps that work offline", "Install", engine::Color::Hex(0x35d0ff, 1)},
  }};
  // Counts round by remainder: with four creatives, n = 5 gives index 1.
  return creatives[n % creatives.size()];
}

void TextAt(engine::DrawList& list, const std::string& text, float size, engine::Vector2 topLeft, engine::Color color,
            engine::FontStyle style) {
  engine::TextRun run;
  run.text = text;
  run.size = size;
  run.color = color;
  run.style = style;
  run.topLeft = topLeft;
  list.Text(run);
}

void CenteredText(engine::DrawList& list, const std::string& text, float size, engine::Vector2 center,
                  engine::Color color, engine::FontStyle style) {
  const engine::Vector2 extent = engine::Engine::Instance()->textMetrics().Measure(text, style, size);
  // TextAt wants the top left corner and y grows upwards, so half the height is added. A text 100
  // wide and 20 high centred on (0, 0) starts at (-50, 10).
  TextAt(list, text, size, {center.x - extent.x / 2, center.y + extent.y / 2}, color, style);
}

}  // namespace ads
