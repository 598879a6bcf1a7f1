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
Break NextBreak(const QString& text, qsizetype start, qsizetype from) {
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

void WrapParagraph(const QString& text, double width, const QFontMetricsF& metrics, QStringList& lines) {
  qsizetype start = 0;
  do {
    // Most texts fit whole: one measure.
    if (metrics.horizontalAdvance(text.mid(start)) <= width) {
      lines << text.mid(start);
      return;
    }
    Break fits{-1, -1};
    for (Break b = NextBreak(text, start, start);; b = NextBreak(text, start, b.next)) {
      if (metrics.horizontalAdvance(text.mid(start, b.end - start)) > width) {
        // The first word alone is too wide: it keeps its line.
        if (fits.end < 0) fits = b;
        break;
      }
      fits = b;
      if (b.next >= text.size()) break;
    }
    lines << text.mid(start, fits.end - start);
    start = fits.next;
  } while (start < text.size());
}

}  // namespace

QString QRWordWrap::Wrap(const QString& text, double width, const QFontMetricsF& metrics) {
  QString plain = text;
  plain.remove(u'\r');
  QStringList lines;
  for (const QString& paragraph : plain.split(u'\n')) WrapParagraph(paragraph, width, metrics, lines);
  return lines.join(u'\n');
}
