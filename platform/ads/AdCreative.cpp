#include "platform/ads/AdCreative.h"

#include <array>

namespace ads {

const AdCreative& CreativeAt(size_t n) {
  static const std::array<AdCreative, 4> creatives = {{
      {"Puddle Pals", "Raise a pond full of tiny frogs", "Play free", engine::Color::Hex(0x3ccf6e, 1)},
      {"Lumen Bakery", "Warm croissants at your door", "Order now", engine::Color::Hex(0xffc93c, 1)},
      {"Orbit Socks", "Socks for every planet you visit", "Shop", engine::Color::Hex(0xff4fa3, 1)},
      {"Cartwheel Maps", "Trail maps that work offline", "Install", engine::Color::Hex(0x35d0ff, 1)},
  }};
  return creatives[n % creatives.size()];
}

}  // namespace ads
