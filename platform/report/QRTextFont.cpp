#include "platform/report/QRTextFont.h"

#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <cmath>
#include <utility>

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
}

const QRTextFont::Glyph& QRTextFont::GlyphOf(char16_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  Glyph glyph;
  const QList<quint32> indexes = raw_.glyphIndexesForString(QString(QChar(c)));
  if (indexes.size() == 1 && indexes.front() != 0) {
    glyph.index = indexes.front();
    glyph.advance = raw_.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics).front().x();
  }
  return glyphs_.emplace(c, glyph).first->second;
}

bool QRTextFont::DrawLine(QPainter& painter, const QRTextItem& item, const QRectF& box) {
  if (!rawUsable_) return false;
  QList<quint32> indexes;
  QList<QPointF> positions;
  indexes.reserve(static_cast<qsizetype>(item.Text.size()));
  positions.reserve(static_cast<qsizetype>(item.Text.size()));
  qreal width = 0;
  qreal inked = 0;  // without trailing blanks, which never make Qt wrap
  for (char16_t c : item.Text) {
    if (NeedsLayout(c)) return false;
    const Glyph& glyph = GlyphOf(c);
    if (glyph.index == 0) return false;
    indexes.push_back(glyph.index);
    positions.push_back(QPointF(width, 0));
    width += glyph.advance;
    if (!QChar::isSpace(c)) inked = width;
  }
  if (item.WordWrap && inked > box.width()) return false;
  // Where Qt's layout puts a line: aligned by its whole width, its height
  // being the font's ascent and descent, rounded up as Qt's line height is.
  const qreal height = std::ceil(raw_.ascent() + raw_.descent());
  qreal left = box.left();
  if (item.HAlign == QRHAlign::Right) left += box.width() - width;
  if (item.HAlign == QRHAlign::Center) left += (box.width() - width) / 2;
  qreal top = box.top();
  if (item.VAlign == QRVAlign::Bottom) top += box.height() - height;
  if (item.VAlign == QRVAlign::Center) top += (box.height() - height) / 2;
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  const bool clip = !box.contains(QRectF(left, top, width, height));
  if (clip) {
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
  }
  painter.drawGlyphRun(QPointF(left, top + raw_.ascent()), run);
  if (clip) painter.restore();
  return true;
}
