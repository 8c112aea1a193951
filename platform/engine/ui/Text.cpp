/*
 * Breaks a string into lines, places them in the object's rectangle and reports the size the text
 * would like. Layout is done in screen pixels, while font sizes and the preferred sizes are in
 * canvas units, so values are multiplied or divided by the frame's vertical scale on the way.
 * Drawing and measuring keep separate caches, draw_ and measure_, because they break the same text
 * at different sizes and widths.
 */
#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/render/TextMetrics.h"

namespace engine {

namespace {
// Screen pixels per canvas unit of a frame, for text (the vertical scale; text is not
// stretched). Zero when scaled to nothing.
float PixelsPerUnit(const RectFrame& f) { return std::fabs(f.scale.y); }
}  // namespace

// Tries one size and answers through the sign: the line height when the text fits, its negative
// when it doesn't. The last line counts with its font size only, so three lines at 20 px with a
// line height of 24 need 2 × 24 + 20 = 68 px. Half a pixel of slack absorbs rounding.
float Text::Fits(TextMetrics& metrics, float px, float widthPx, float heightPx, std::vector<TextLayout::Line>& lines) {
  bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  TextLayout::Break(metrics, text, fontStyle, px, wrap, widthPx, lines);
  float lineHeight = metrics.LineHeight(fontStyle, px) * lineSpacing;
  bool fits = static_cast<float>(lines.size() - 1) * lineHeight + px <= heightPx + 0.5f;
  for (auto& l : lines) fits = fits && l.width <= widthPx + 0.5f;
  return fits ? lineHeight : -lineHeight;
}

void Text::LayoutLines(TextMetrics& metrics, float pxPerUnit, float widthPx, float heightPx) {
  Lines& c = draw_;
  bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  bool truncate = verticalOverflow == VerticalOverflow::Truncate;
  // Every input of the layout must be both compared here and copied below; one left out would keep
  // old lines on the screen. In this cache px holds the pixels per unit, while in measure_ it
  // holds the font size in pixels.
  if (c.valid && c.text == text && c.style == fontStyle && c.px == pxPerUnit && c.maxWidth == widthPx &&
      c.maxHeight == heightPx && c.lineSpacing == lineSpacing && c.fontSize == fontSize && c.wrap == wrap &&
      c.bestFit == resizeTextForBestFit && c.truncate == truncate && c.minSize == resizeTextMinSize &&
      c.maxSize == resizeTextMaxSize)
    return;
  c.valid = true;
  c.text = text;
  c.style = fontStyle;
  c.px = pxPerUnit;
  c.maxWidth = widthPx;
  c.maxHeight = heightPx;
  c.lineSpacing = lineSpacing;
  c.fontSize = fontSize;
  c.wrap = wrap;
  c.bestFit = resizeTextForBestFit;
  c.truncate = truncate;
  c.minSize = resizeTextMinSize;
  c.maxSize = resizeTextMaxSize;

  float size = fontSize;
  if (resizeTextForBestFit) {
    int lo = static_cast<int>(std::ceil(std::max(1.0f, std::min(resizeTextMinSize, resizeTextMaxSize))));
    int hi = static_cast<int>(std::floor(std::max(resizeTextMinSize, resizeTextMaxSize)));
    // Limits such as 10.2 and 10.8 contain no whole number and give 11 and 10; the search then
    // tries 11 alone.
    if (hi < lo) hi = lo;
    // Stays the result when not even the smallest size fits.
    int best = lo;
    // Fitting shrinks as the size grows, so the largest fitting size is found by halving.
    while (lo <= hi) {
      // With limits 10 and 40 and 27 the largest that fits, the sizes tried are 25, 33, 29, 27 and
      // 28.
      int mid = (lo + hi) / 2;
      if (Fits(metrics, static_cast<float>(mid) * pxPerUnit, widthPx, heightPx, trial_) > 0) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  float px = size * pxPerUnit;
  c.fontSizeUsed = size;
  // Breaks again because trial_ holds the last size tried, which need not be the best one.
  TextLayout::Break(metrics, text, fontStyle, px, wrap, widthPx, c.lines);
  c.lineHeightPx = metrics.LineHeight(fontStyle, px) * lineSpacing;
  if (truncate) {
    // Keeps whole lines by the same height rule as Fits: at 20 px with a line height of 24, a box
    // of 70 keeps three lines, since a fourth would need 92.
    size_t keep = 0;
    while (keep < c.lines.size() && static_cast<float>(keep) * c.lineHeightPx + px <= heightPx + 0.5f) ++keep;
    c.lines.resize(keep);
  }
}

void Text::Draw(UIDrawContext& ctx, const RectFrame& frame) {
  // Cleared first, so that each early return leaves an empty block and not the one from the last
  // draw.
  drawnBlock_ = {};
  if (text.empty()) return;
  Color color = DrawColor(ctx.alpha);
  float ppu = PixelsPerUnit(frame);
  if (color.a <= 0 || ppu < 1e-6f) return;
  const Rect& r = frame.rect;
  float x0 = frame.pivot.x + r.x * frame.scale.x, x1 = frame.pivot.x + r.xMax() * frame.scale.x;
  float y0 = frame.pivot.y + r.y * frame.scale.y, y1 = frame.pivot.y + r.yMax() * frame.scale.y;
  // A negative scale mirrors the corners, so the box is rebuilt with positive width and height.
  Rect box{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
  LayoutLines(*ctx.metrics, ppu, box.width, box.height);
  const Lines& c = draw_;
  if (c.lines.empty()) return;

  float px = c.fontSizeUsed * ppu;
  float blockHeight = static_cast<float>(c.lines.size()) * c.lineHeightPx;
  float fy = AnchorFractionFromTop(alignment), fx = AnchorFractionX(alignment);
  // y points up, so the free height is taken off the top edge: a block of 60 in a box of 100 with
  // a fraction of 0.5 starts 20 below the top.
  float top = box.yMax() - (box.height - blockHeight) * fy;
  float widest = 0;
  for (auto& l : c.lines) widest = std::max(widest, l.width);
  Rect block{box.x + (box.width - widest) * fx, top - blockHeight, widest, blockHeight};
  Rect visible = Rect::Intersect(block, ctx.clip);
  if (visible.width <= 0 || visible.height <= 0) return;
  drawnBlock_ = block;

  for (size_t i = 0; i < c.lines.size(); ++i) {
    const TextLayout::Line& line = c.lines[i];
    if (line.text.empty()) continue;
    float y = top - static_cast<float>(i) * c.lineHeightPx;
    // Skips lines wholly above or below the clip; those partly inside are still sent.
    if (y - c.lineHeightPx > ctx.clip.yMax() || y < ctx.clip.y) continue;
    TextRun run;
    run.text = line.text;
    run.style = fontStyle;
    run.size = px;
    run.color = color;
    run.topLeft = {box.x + (box.width - line.width) * fx, y};
    ctx.list->Text(std::move(run));
  }
}

// The returned lines belong to the cache and are replaced by the next call with other inputs. Line
// spacing is applied after the cache, so changing it needs no new line breaks.
const std::vector<TextLayout::Line>& Text::Measured(TextMetrics& metrics, float ppu, bool wrap, float widthPx,
                                                    float& lineHeightPx) {
  Lines& c = measure_;
  float px = fontSize * ppu;
  if (!(c.valid && c.text == text && c.style == fontStyle && c.px == px && c.wrap == wrap && c.maxWidth == widthPx)) {
    c.valid = true;
    c.text = text;
    c.style = fontStyle;
    c.px = px;
    c.wrap = wrap;
    c.maxWidth = widthPx;
    TextLayout::Break(metrics, text, fontStyle, px, wrap, widthPx, c.lines);
    c.lineHeightPx = metrics.LineHeight(fontStyle, px);
  }
  lineHeightPx = c.lineHeightPx * lineSpacing;
  return c.lines;
}

bool Text::CalculateLayoutSizes(int axis, LayoutSizes& out) {
  out = {0, axis == 0 ? preferredWidth() : preferredHeight(), 0};
  return true;
}

float Text::preferredWidth() {
  Engine* e = Engine::Instance();
  RectTransform* rt = rectTransform();
  if (!e || !rt || text.empty()) return 0;
  float ppu = PixelsPerUnit(rt->frame());
  // A rectangle scaled to nothing is measured at one pixel per unit, which avoids dividing by zero
  // and still gives the text a size.
  if (ppu < 1e-6f) ppu = 1;
  float lh = 0;
  float widest = 0;
  for (auto& l : Measured(e->textMetrics(), ppu, false, 0, lh)) widest = std::max(widest, l.width);
  return widest / ppu;
}

float Text::preferredHeight() {
  Engine* e = Engine::Instance();
  RectTransform* rt = rectTransform();
  if (!e || !rt || text.empty()) return 0;
  const RectFrame& f = rt->frame();
  float ppu = PixelsPerUnit(f);
  if (ppu < 1e-6f) ppu = 1;
  bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  float sx = std::fabs(f.scale.x);
  // Wrapping uses the rectangle's current width, so the width has to be settled before this height
  // is right.
  float widthPx = f.rect.width * (sx > 1e-6f ? sx : ppu);
  float lh = 0;
  const auto& lines = Measured(e->textMetrics(), ppu, wrap, widthPx, lh);
  // Counts a full line height for each line, the last included: three lines of 48 px at 2 pixels
  // per unit give 72.
  return static_cast<float>(lines.size()) * lh / ppu;
}

}  // namespace engine
