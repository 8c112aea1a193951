/*
 * Splits text at each '\n' and, when wrapping, fills lines greedily, one word at a time. Break
 * walks the hard lines and feeds their words to a Breaker, which holds the line being built and
 * appends finished lines straight to the caller's vector. Each attempt measures the whole
 * candidate line instead of adding up word widths, so the stored width is the one the metrics give
 * for that exact string.
 */
#include "platform/engine/ui/TextLayout.h"

namespace engine {

namespace {
// The lead byte gives the length: 0xC3 >> 5 is 0x6, so two bytes. A stray byte counts as one, and
// a sequence cut off by the end of the string is shortened to what is left.
size_t Utf8Length(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return i + n <= s.size() ? n : s.size() - i;
}

struct Breaker {
  TextMetrics& metrics;
  FontStyle style;
  float size;
  float maxWidth;
  std::vector<TextLayout::Line>& out;
  std::string current;
  float currentWidth = 0;

  float Measure(const std::string& s) { return s.empty() ? 0 : metrics.Measure(s, style, size).x; }

  void Push() {
    out.push_back({current, currentWidth});
    current.clear();
    currentWidth = 0;
  }

  // A word wider than a line: as many characters per line as fit (at least one).
  void CutWord(const std::string& word) {
    std::string piece;
    for (size_t i = 0; i < word.size();) {
      size_t n = Utf8Length(word, i);
      std::string longer = piece + word.substr(i, n);
      // The test for an empty piece lets one character through even if it is too wide; without it
      // an empty line would be pushed.
      if (!piece.empty() && Measure(longer) > maxWidth) {
        current = piece;
        currentWidth = Measure(piece);
        Push();
        piece = word.substr(i, n);
      } else {
        piece = std::move(longer);
      }
      i += n;
    }
    // The rest stays open as the current line, so the next word can still join it.
    current = piece;
    currentWidth = Measure(piece);
  }

  void AddWord(const std::string& word) {
    // Empty words come from repeated spaces: "a  b" gives "a", "", "b" and is rebuilt with both
    // spaces, while spaces at the start of a line add nothing.
    std::string candidate = current.empty() ? word : current + " " + word;
    float w = Measure(candidate);
    if (w <= maxWidth || (current.empty() && word.empty())) {
      current = std::move(candidate);
      currentWidth = w;
      return;
    }
    if (!current.empty()) Push();
    float ww = Measure(word);
    if (ww <= maxWidth) {
      current = word;
      currentWidth = ww;
    } else {
      CutWord(word);
    }
  }
};
}  // namespace

void TextLayout::Break(TextMetrics& metrics, const std::string& text, FontStyle style, float size, bool wrap,
                       float maxWidth, std::vector<Line>& out) {
  out.clear();
  Breaker b{metrics, style, size, maxWidth, out, {}, 0};
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string hard = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!hard.empty() && hard.back() == '\r') hard.pop_back();
    if (!wrap || maxWidth <= 0) {
      out.push_back({hard, b.Measure(hard)});
    } else {
      size_t ws = 0;
      bool any = false;
      // The bound includes size(), so an empty hard line still adds one empty word and yields an
      // empty line.
      while (ws <= hard.size()) {
        size_t sp = hard.find(' ', ws);
        b.AddWord(hard.substr(ws, sp == std::string::npos ? std::string::npos : sp - ws));
        any = true;
        if (sp == std::string::npos) break;
        ws = sp + 1;
      }
      if (any) b.Push();
    }
    // Tested after the line is added: empty text gives one empty line, and "a\n" gives two.
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

}  // namespace engine
