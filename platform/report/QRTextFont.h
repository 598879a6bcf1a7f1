#pragma once
// A page font as the renderer draws with it: the Qt font, and the font's own
// glyphs and advances, looked up once per character. A text in that font is
// drawn straight from them, line by line where Qt's drawText would put each
// line: Qt's text layout (itemizing, line breaking, a glyph load per
// character for its advance) costs more than the drawing of a label's texts
// itself, and lines of unshaped glyphs of one font need none of it.

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <array>
#include <unordered_map>
#include <vector>

#include "platform/report/QRPage.h"

class QPainter;

class QRTextFont {
 public:
  explicit QRTextFont(QFont font);

  const QFont& Font() const { return font_; }
  // The font's own metrics, as the layout measured: the same lines on every device.
  const QFontMetricsF& Metrics() const { return metrics_; }

  // Draws `item`'s text in `box` as Qt's drawText draws what the renderer
  // gives it: its own lines, each broken as QRWordWrap breaks it when the
  // item wraps, aligned as the item says and clipped to the box when they
  // overflow it. Returns false, having drawn nothing, for a text that needs
  // Qt's layout: characters that the font has no glyph for (Qt takes them
  // from other fonts), combining marks, controls, underline or strike-out,
  // a style the font has no face for (Qt makes it up), or a line that ends
  // in blanks before a line break (Qt aligns such a line by its own rules).
  bool Draw(QPainter& painter, const QRTextItem& item, const QRectF& box);

 private:
  struct Glyph {
    bool known = false;  // looked up
    quint32 index = 0;   // 0: the font has none, or the character needs Qt's layout
    qreal advance = 0;
    bool blank = false;
  };
  // A line to draw: the glyphs [begin, end) of glyphs_, their width, where
  // its top is below the first line's.
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    qreal width = 0;
    qreal top = 0;
  };
  const Glyph& GlyphOf(char16_t c);

  QFont font_;
  QFontMetricsF metrics_;
  QRawFont raw_;
  bool rawUsable_ = false;
  // The font's vertical metrics, asked of Qt once: every line of every text needs them.
  qreal ascent_ = 0, lineHeight_ = 0, leading_ = 0;
  std::array<Glyph, 256> latin1_{};  // most report text: no hashing per character
  std::unordered_map<char16_t, Glyph> otherGlyphs_;
  // Kept between calls so that drawing a text allocates nothing for them.
  std::vector<const Glyph*> glyphs_;
  std::vector<qreal> lefts_;  // where each glyph starts in its paragraph, and where the paragraph ends
  std::vector<Line> lines_;
};
