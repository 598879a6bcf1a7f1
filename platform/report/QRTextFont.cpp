#include "platform/report/QRTextFont.h"

#include <QGlyphRun>
#include <QPainter>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "platform/report/QRWordWrap.h"

namespace {

// Characters that Qt's layout treats otherwise than as a glyph of their own.
bool NeedsLayout(char16_t c) {
  if (QChar::isSurrogate(c)) return true;
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return false;
  }
}

}  // namespace

QRTextFont::QRTextFont(QFont font)
    : font_(std::move(font)), metrics_(font_), raw_(QRawFont::fromFont(font_)) {
  // A style the family has no face for is made up by Qt's drawing, not by the raw font.
  rawUsable_ = raw_.isValid() && !font_.underline() && !font_.strikeOut() &&
               (!font_.bold() || raw_.weight() >= QFont::DemiBold) &&
               (!font_.italic() || raw_.style() != QFont::StyleNormal);
  ascent_ = raw_.ascent();
  lineHeight_ = raw_.ascent() + raw_.descent();
  leading_ = metrics_.leading();
}

const QRTextFont::Glyph& QRTextFont::GlyphOf(char16_t c) {
  Glyph& glyph = c < latin1_.size() ? latin1_[c] : otherGlyphs_[c];
  if (glyph.known) return glyph;
  glyph.known = true;
  glyph.blank = QChar::isSpace(c);
  if (NeedsLayout(c)) return glyph;
  const QList<quint32> indexes = raw_.glyphIndexesForString(QString(QChar(c)));
  if (indexes.size() == 1 && indexes.front() != 0) {
    glyph.index = indexes.front();
    glyph.advance = raw_.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics).front().x();
  }
  return glyph;
}

bool QRTextFont::Draw(QPainter& painter, const QRTextItem& item, const QRectF& box) {
  if (!rawUsable_) return false;
  // The text as the renderer hands it to Qt: a wrapped text without its carriage returns.
  std::u16string_view text = item.Text;
  std::u16string withoutReturns;
  if (item.WordWrap && text.find(u'\r') != std::u16string_view::npos) {
    withoutReturns = item.Text;
    std::erase(withoutReturns, u'\r');
    text = withoutReturns;
  }

  // The glyphs of each paragraph, where each starts, and its lines.
  glyphs_.clear();
  lefts_.clear();
  lines_.clear();
  for (std::size_t start = 0;;) {
    const std::size_t lineBreak = text.find(u'\n', start);
    const std::u16string_view paragraph =
        text.substr(start, lineBreak == std::u16string_view::npos ? std::u16string_view::npos : lineBreak - start);
    const std::size_t first = glyphs_.size();
    qreal x = 0;
    for (char16_t c : paragraph) {
      const Glyph& glyph = GlyphOf(c);
      if (glyph.index == 0) return false;
      glyphs_.push_back(&glyph);
      lefts_.push_back(x);
      x += glyph.advance;
    }
    const qreal paragraphWidth = x;
    const auto left = [&](qsizetype i) {
      return static_cast<std::size_t>(i) == paragraph.size() ? paragraphWidth : lefts_[first + static_cast<std::size_t>(i)];
    };
    if (item.WordWrap) {
      const QRWordWrap::Measure measure = [&](qsizetype from, qsizetype to) { return left(to) - left(from); };
      const QStringView view(paragraph.data(), static_cast<qsizetype>(paragraph.size()));
      for (const QRWordWrap::Line& line : QRWordWrap::BreakParagraph(view, box.width(), measure)) {
        lines_.push_back({first + static_cast<std::size_t>(line.Start), first + static_cast<std::size_t>(line.End),
                          left(line.End) - left(line.Start), 0});
      }
    } else {
      lines_.push_back({first, glyphs_.size(), paragraphWidth, 0});
    }
    if (lineBreak == std::u16string_view::npos) break;
    start = lineBreak + 1;
  }
  for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.end > line.begin && glyphs_[line.end - 1]->blank) return false;
  }

  // Where Qt's drawText puts the lines: each on a whole unit below the one
  // before, as many as it takes to fill the box's height (the rest are
  // neither drawn nor aligned for), the block aligned by its height and
  // widest line, each line by its own width.
  qreal height = -leading_;
  qreal widest = 0;
  std::size_t shown = 0;
  for (Line& line : lines_) {
    height = std::ceil(height + leading_);
    line.top = height;
    height += lineHeight_;
    widest = std::max(widest, line.width);
    ++shown;
    if (height >= box.height()) break;
  }
  const auto offset = [](qreal room, bool end, bool middle) { return end ? room : middle ? room / 2 : 0; };
  const bool right = item.HAlign == QRHAlign::Right, center = item.HAlign == QRHAlign::Center;
  const qreal top = box.top() + offset(box.height() - height, item.VAlign == QRVAlign::Bottom,
                                       item.VAlign == QRVAlign::Center);
  const QRectF bounds(box.left() + offset(box.width() - widest, right, center), top, widest, height);
  const bool clip = !box.contains(bounds);
  if (clip) {
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
  }
  QGlyphRun run;
  run.setRawFont(raw_);
  for (std::size_t i = 0; i < shown; ++i) {
    const Line& line = lines_[i];
    if (line.end == line.begin) continue;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(static_cast<qsizetype>(line.end - line.begin));
    positions.reserve(static_cast<qsizetype>(line.end - line.begin));
    for (std::size_t g = line.begin; g < line.end; ++g) {
      indexes.push_back(glyphs_[g]->index);
      positions.push_back(QPointF(lefts_[g] - lefts_[line.begin], 0));
    }
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    const qreal left = box.left() + offset(box.width() - line.width, right, center);
    painter.drawGlyphRun(QPointF(left, top + line.top + ascent_), run);
  }
  if (clip) painter.restore();
  return true;
}
