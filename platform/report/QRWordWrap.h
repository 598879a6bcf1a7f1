#pragma once
// Word wrap as the class library breaks lines: at blanks (which the break
// uses up) and after a hyphen, and nowhere else. A word wider than the line
// stays whole on a line of its own and is clipped where it is drawn; a bar
// code, one word of glyphs, is thus never split in two.

#include <QString>

class QFontMetricsF;

class QRWordWrap {
 public:
  // `text` with a line break wherever a line would not fit `width` (in the
  // units of `metrics`); its own line breaks stay.
  static QString Wrap(const QString& text, double width, const QFontMetricsF& metrics);
};
