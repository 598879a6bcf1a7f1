#include "platform/report/QRWordWrap.h"

#include <QFontMetricsF>
#include <QStringList>

namespace {

// A place where a line may end: the text up to `end` stays on it, the next
// line starts at `next` (past the blanks that the break uses up).
struct Break {
  qsizetype end = 0;
  qsizetype next = 0;
};

// The first place from `from` on where the line that starts at `start` may
// end; the end of the text when there is none. Blanks at the start of a line
// are no place to end it.
Break NextBreak(QStringView text, qsizetype start, qsizetype from) {
  const qsizetype n = text.size();
  for (qsizetype i = from; i < n; ++i) {
    if (text[i] == u' ' && i > start) {
      qsizetype next = i;
      while (next < n && text[next] == u' ') ++next;
      return {i, next};
    }
    if (text[i] == u'-') return {i + 1, i + 1};
  }
  return {n, n};
}

}  // namespace

std::vector<QRWordWrap::Line> QRWordWrap::BreakParagraph(QStringView text, double width, const Measure& measure) {
  std::vector<Line> lines;
  qsizetype start = 0;
  do {
    // Most texts fit whole: one measure.
    if (measure(start, text.size()) <= width) {
      lines.push_back({start, text.size()});
      break;
    }
    Break fits{-1, -1};
    for (Break b = NextBreak(text, start, start);; b = NextBreak(text, start, b.next)) {
      if (measure(start, b.end) > width) {
        // The first word alone is too wide: it keeps its line.
        if (fits.end < 0) fits = b;
        break;
      }
      fits = b;
      if (b.next >= text.size()) break;
    }
    lines.push_back({start, fits.end});
    start = fits.next;
  } while (start < text.size());
  return lines;
}

QString QRWordWrap::Wrap(const QString& text, double width, const QFontMetricsF& metrics) {
  QString plain = text;
  plain.remove(u'\r');
  QStringList lines;
  for (const QString& paragraph : plain.split(u'\n')) {
    const Measure measure = [&](qsizetype start, qsizetype end) {
      return metrics.horizontalAdvance(paragraph.mid(start, end - start));
    };
    for (const Line& line : BreakParagraph(paragraph, width, measure))
      lines << paragraph.mid(line.Start, line.End - line.Start);
  }
  return lines.join(u'\n');
}
