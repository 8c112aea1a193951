#pragma once
// What the simulated adverts show in place of a network's creative: a made-up advertiser with one
// line of copy and a call to action, drawn in the colours below. The provider hands them out in
// turn, so consecutive adverts differ and a run shows the same sequence every time. Nothing on
// screen names the placement or the ad unit; those go to the log.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/DrawList.h"

namespace ads {

struct AdCreative {
  std::string advertiser;  // the title
  std::string copy;        // one line, short enough for the banner strip
  std::string action;      // the call-to-action button's label
  engine::Color accent;    // the logo, the call to action and the countdown ring
};

// The n-th creative of the fixed set, counting round.
const AdCreative& CreativeAt(size_t n);

// The colours every creative is drawn on: a night-blue ground, violet cards, lavender copy and
// dark ink on the accent.
namespace creative_colors {
constexpr uint32_t kGround = 0x0d0a1f;
constexpr uint32_t kCard = 0x1b1140;
constexpr uint32_t kTitle = 0xffffff;
constexpr uint32_t kCopy = 0xc9c2ff;
constexpr uint32_t kQuiet = 0x3a3358;    // the skip button, the ring's track
constexpr uint32_t kQuietText = 0x9d96c4;
constexpr uint32_t kInkOnAccent = 0x0d0a1f;
constexpr uint32_t kAdTag = 0xffc93c;    // the "Ad" tag every advert carries
}  // namespace creative_colors

// One line of an advert's text, centred on `center` by the engine's text metrics (the drawing
// backend's own font), or with its top left corner at `topLeft`.
void CenteredText(engine::DrawList& list, const std::string& text, float size, engine::Vector2 center,
                  engine::Color color, engine::FontStyle style);
void TextAt(engine::DrawList& list, const std::string& text, float size, engine::Vector2 topLeft, engine::Color color,
            engine::FontStyle style);

}  // namespace ads
