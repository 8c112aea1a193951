#include "game/startup/TitleCard.h"

#include <cmath>

#include "game/ui/Palette.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace trilane {

using engine::Color;
using engine::FontStyle;
using engine::Rect;
using engine::Vector2;

namespace {
// The lanes' colours, left to right.
constexpr uint32_t kLaneColours[3] = {0x35d0ff, 0xff4fa3, 0xffc93c};

void CenteredText(engine::DrawList& list, const std::string& text, FontStyle style, float size, Color color, float cx,
                  float topY) {
  Vector2 m = engine::Engine::Instance()->textMetrics().Measure(text, style, size);
  list.Text({text, style, size, color, {cx - m.x / 2, topY}});
}
}  // namespace

void TitleCard::Render(engine::DrawList& list) {
  engine::Engine* e = engine::Engine::Instance();
  const float W = static_cast<float>(e->screenWidth()), H = static_cast<float>(e->screenHeight());
  const float u = H / 1920.0f;  // design units: the card is laid out on a 1080 × 1920 screen
  const float t = static_cast<float>(e->time().time);
  // The card fades with the loading screen it stands in.
  const float fade = engine::CanvasGroup::EffectiveAlpha(gameObject());
  if (fade <= 0) return;
  auto hex = [fade](uint32_t rgb, float alpha) { return Color::Hex(rgb, alpha * fade); };

  list.VerticalGradient({0, 0, W, H}, hex(palette::kPlum, 1), hex(palette::kInk, 1));

  // Three lanes running from a vanishing point near the top to the bottom edge.
  const float horizonY = H * 0.80f, bottomY = 0;
  const float cx = W / 2;
  const float topHalf = 40 * u, bottomHalf = W * 0.46f;
  for (int lane = 0; lane < 3; ++lane) {
    float a0 = -1 + lane * 2.0f / 3, a1 = a0 + 2.0f / 3;
    Vector2 tl{cx + a0 * topHalf, horizonY}, tr{cx + a1 * topHalf, horizonY};
    Vector2 bl{cx + a0 * bottomHalf, bottomY}, br{cx + a1 * bottomHalf, bottomY};
    // Each lane lights up in turn, one beat apart (a beat is 0.5 s).
    float phase = std::fmod(t * 2.0f - lane + 30.0f, 3.0f);
    float glow = phase < 1.0f ? 1.0f - phase : 0.0f;
    Color c = hex(kLaneColours[lane], 0.18f + 0.5f * glow);
    std::vector<engine::DrawVertex> v = {{bl, c, {}}, {br, c, {}}, {tr, c.WithAlpha(0.05f * fade), {}}, {tl, c.WithAlpha(0.05f * fade), {}}};
    list.Mesh(0, v, {0, 1, 2, 0, 2, 3});
    // Lane dividers.
    list.Line(bl, tl, 3 * u, hex(0xffffff, 0.25f));
    if (lane == 2) list.Line(br, tr, 3 * u, hex(0xffffff, 0.25f));
    // A note sliding down the lane, reaching the judgment line on the lane's beat.
    float s = std::fmod(t * 0.5f + (2 - lane) / 3.0f, 1.0f);
    float y = horizonY + (0.25f * H - horizonY) * s;
    float half = topHalf + (bottomHalf - topHalf) * ((horizonY - y) / (horizonY - bottomY));
    float mid = cx + (a0 + a1) / 2 * half;
    float noteW = half * 2 / 3 * 0.8f, noteH = 28 * u * (0.4f + s);
    list.FillRoundedRect({mid - noteW / 2, y - noteH / 2, noteW, noteH}, noteH / 2,
                         hex(kLaneColours[lane], 0.35f + 0.65f * s));
  }
  // The judgment line.
  const float lineY = 0.25f * H;
  float lineHalf = topHalf + (bottomHalf - topHalf) * ((horizonY - lineY) / (horizonY - bottomY));
  list.FillRoundedRect({cx - lineHalf, lineY - 5 * u, lineHalf * 2, 10 * u}, 5 * u, hex(0xffffff, 0.85f));

  CenteredText(list, "TRILANE", FontStyle::Bold, 170 * u, hex(0xffffff, 1), cx, H * 0.93f);
  CenteredText(list, "three lanes, one beat", FontStyle::Regular, 48 * u, hex(palette::kLavender, 0.9f), cx,
               H * 0.93f - 200 * u);
  CenteredText(list, "v" + version, FontStyle::Regular, 36 * u, hex(0xffffff, 0.55f), cx, 90 * u);
}

}  // namespace trilane
