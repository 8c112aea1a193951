#pragma once
// Text: a string drawn in its object's rectangle. `fontSize` is in canvas units and drawn at
// fontSize × the rectangle's screen scale in pixels, so text scales with the canvas and with its
// objects' scale (rotation is not applied to text).
// Lines: a break at every '\n'; with horizontalOverflow Wrap also between words so that lines
// fit the rectangle's width (a word longer than a line is cut between characters); with
// Overflow lines run past the rectangle. verticalOverflow Truncate drops the lines whose glyphs
// would reach below the rectangle; Overflow keeps them all. The block of lines is aligned in the
// rectangle by `alignment`.
// Best fit: the largest whole font size in [resizeTextMinSize, resizeTextMaxSize] whose lines
// fit the rectangle (the smallest when none fits).
// Lines are measured with the engine's text metrics and kept until the text, the size, the
// rectangle or the metrics' inputs change.
#include <string>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/TextAnchor.h"
#include "platform/engine/ui/TextLayout.h"

namespace engine {

class TextMetrics;

class Text : public Graphic {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  std::string text;
  FontStyle fontStyle = FontStyle::Regular;
  float fontSize = 40;
  float lineSpacing = 1;  // times the font's line height
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  bool resizeTextForBestFit = false;
  float resizeTextMinSize = 10;
  float resizeTextMaxSize = 40;

  void Draw(UIDrawContext& ctx, const RectFrame& frame) override;
  // Preferred width: the widest line without wrapping; preferred height: the lines wrapped at the
  // rectangle's current width. Canvas units.
  bool CalculateLayoutSizes(int axis, LayoutSizes& out) override;
  float preferredWidth();
  float preferredHeight();

  // The lines and font size (canvas units) of the last drawing, for tests and tools.
  const std::vector<TextLayout::Line>& drawnLines() const { return draw_.lines; }
  float drawnFontSize() const { return draw_.fontSizeUsed; }
  // Where the last drawing put its lines, in screen pixels (before the masks' clipping); empty
  // when it drew nothing.
  Rect drawnBlock() const { return drawnBlock_; }

 private:
  struct Lines {
    bool valid = false;
    std::string text;
    FontStyle style = FontStyle::Regular;
    float px = 0, maxWidth = 0, maxHeight = 0, lineSpacing = 0, minSize = 0, maxSize = 0, fontSize = 0;
    bool wrap = false, bestFit = false, truncate = false;
    std::vector<TextLayout::Line> lines;
    float fontSizeUsed = 0;  // canvas units
    float lineHeightPx = 0;
  };
  void LayoutLines(TextMetrics& metrics, float pxPerUnit, float widthPx, float heightPx);
  float Fits(TextMetrics& metrics, float pxSize, float widthPx, float heightPx, std::vector<TextLayout::Line>& lines);
  const std::vector<TextLayout::Line>& Measured(TextMetrics& metrics, float pxPerUnit, bool wrap, float widthPx,
                                                float& lineHeightPx);

  Lines draw_;
  Rect drawnBlock_;
  Lines measure_;
  std::vector<TextLayout::Line> trial_;
};

}  // namespace engine
