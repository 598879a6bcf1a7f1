#pragma once
// A page font as the renderer draws with it: the Qt font, and the font's own
// glyphs and advances, looked up once per character. A text of one line in
// that font is drawn straight from them: Qt's text layout (itemizing, line
// breaking, a glyph load per character for its advance) costs more than the
// drawing of a label's texts itself, and a line of unshaped glyphs of one
// font needs none of it.

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QRectF>
#include <unordered_map>

#include "platform/report/QRPage.h"

class QPainter;

class QRTextFont {
 public:
  explicit QRTextFont(QFont font);

  const QFont& Font() const { return font_; }
  // The font's own metrics, as the layout measured: the same lines on every device.
  const QFontMetricsF& Metrics() const { return metrics_; }

  // Draws `text` as one line in `box` with the item's alignment, where Qt's
  // drawText would put it, clipped to the box when it overflows. Returns
  // false, having drawn nothing, for a text that needs Qt's layout: more
  // than one line (a line break, or a wrap that the box's width calls for),
  // characters that the font has no glyph for (Qt takes them from other
  // fonts), combining marks, controls, underline or strike-out, or a style
  // the font has no face for (Qt makes it up).
  bool DrawLine(QPainter& painter, const QRTextItem& item, const QRectF& box);

 private:
  struct Glyph {
    quint32 index = 0;  // 0: the font has none
    qreal advance = 0;
  };
  const Glyph& GlyphOf(char16_t c);

  QFont font_;
  QFontMetricsF metrics_;
  QRawFont raw_;
  bool rawUsable_ = false;
  std::unordered_map<char16_t, Glyph> glyphs_;
};
