#pragma once
// Breaking text into lines with a font's metrics. Units are those of the metrics: pixels when
// measured at the pixel size that will be drawn.
#include <string>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/TextMetrics.h"

namespace engine {

class TextLayout {
 public:
  struct Line {
    std::string text;
    float width = 0;
  };

  // Lines of `text` at font `size`: a line break at every '\n'; with `wrap` (and a positive
  // `maxWidth`) also between words, so that each line fits `maxWidth`, and inside a word that
  // is wider than a line on its own (between UTF-8 characters). The spaces at a break are
  // dropped. `out` is replaced.
  static void Break(TextMetrics& metrics, const std::string& text, FontStyle style, float size, bool wrap,
                    float maxWidth, std::vector<Line>& out);
};

}  // namespace engine
