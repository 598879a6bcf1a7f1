#pragma once
// Word wrap as the class library breaks lines: at blanks (which the break
// uses up) and after a hyphen, and nowhere else. A word wider than the line
// stays whole on a line of its own and is clipped where it is drawn; a bar
// code, one word of glyphs, is thus never split in two.

#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

class QFontMetricsF;

class QRWordWrap {
 public:
  // A line of a paragraph: its characters [Start, End).
  struct Line {
    qsizetype Start = 0;
    qsizetype End = 0;
  };
  // The width of the characters [start, end) of the paragraph being broken.
  using Measure = std::function<double(qsizetype start, qsizetype end)>;

  // The lines of `paragraph`, a text without line breaks, that fit `width`.
  static std::vector<Line> BreakParagraph(QStringView paragraph, double width, const Measure& measure);
  // `text` with a line break wherever a line would not fit `width` (in the
  // units of `metrics`); its own line breaks stay.
  static QString Wrap(const QString& text, double width, const QFontMetricsF& metrics);
};
