/*
 * Draws a QRPage onto any QPainter. Draw saves the painter, scales it so that one unit is a
 * hundredth of a millimetre, clips to the page, and hands each item in turn to DrawText, DrawShape
 * or DrawImage. Fonts come either from the caller's FontCache, shared across pages, or from one
 * local to the call. PageFonts remembers the font the painter holds, so setFont runs only when
 * that font changes. MakeFont, TextFlags and DrawnText are public so that measuring and drawing
 * use the same font and line breaks.
 */
#include "platform/report/QRPageRenderer.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <cmath>
#include <type_traits>

#include "platform/report/QRFonts.h"
#include "platform/report/QRWordWrap.h"

namespace {

// fromRgba reads the same 0xAARRGGBB layout that QRColor uses.
QColor ToQColor(QRColor c) {
  return QColor::fromRgba(c);
}

// Millimetres to renderer units: 12.5 mm becomes 1250.
QRectF ToUnits(const QRRectMm& r) {
  const double k = QRPageRenderer::kUnitsPerMm;
  return QRectF(r.Left.Value * k, r.Top.Value * k, r.Width.Value * k, r.Height.Value * k);
}

// The fonts of one page's drawing, and the one the painter holds.
struct PageFonts {
  QRPageRenderer::FontCache& cache;
  const QFont* current = nullptr;
};

// Empty text draws nothing. When QRTextFont::Draw returns true it has drawn the item itself.
// Otherwise the painter draws the text with the cached font, which is set only when its address
// differs from the font the painter already holds.
void DrawText(QPainter& p, const QRTextItem& t, PageFonts& fonts) {
  if (t.Text.empty()) return;
  QRTextFont& font = fonts.cache.Get(t.Font);
  p.setPen(ToQColor(t.Font.Color));
  const QRectF box = ToUnits(t.Box);
  if (font.Draw(p, t, box)) return;
  if (&font.Font() != fonts.current) {
    p.setFont(font.Font());
    fonts.current = &font.Font();
  }
  p.drawText(box, QRPageRenderer::TextFlags(t), QRPageRenderer::DrawnText(t, font.Metrics()));
}

void DrawShape(QPainter& p, const QRShapeItem& s) {
  if (s.Pen) {
    QPen pen(ToQColor(s.PenColor));
    // A negative width becomes 0, which Qt draws as a one-device-pixel cosmetic line.
    pen.setWidthF(std::max(0.0, s.PenWidth.Value) * QRPageRenderer::kUnitsPerMm);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
  } else {
    p.setPen(Qt::NoPen);
  }
  p.setBrush(s.Brush == QRBrushStyle::Solid ? QBrush(ToQColor(s.BrushColor)) : QBrush(Qt::NoBrush));
  const QRectF r = ToUnits(s.Box);
  switch (s.Kind) {
    case QRShapeKind::Rectangle:
      p.drawRect(r);
      break;
    case QRShapeKind::RoundRect: {
      // The corner radius is a quarter of the shorter side: a 40 x 20 mm box gets 5 mm corners.
      const double radius = std::min(r.width(), r.height()) / 4.0;
      p.drawRoundedRect(r, radius, radius);
      break;
    }
    case QRShapeKind::Ellipse:
      p.drawEllipse(r);
      break;
    case QRShapeKind::Line:
      p.drawLine(r.topLeft(), r.bottomRight());
      break;
  }
}

void DrawImage(QPainter& p, const QRImageItem& im) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(im.Data.data()), static_cast<int>(im.Data.size()))) {
    return;  // a picture that does not decode leaves its box empty
  }
  const QRectF box = ToUnits(im.Box);
  QRectF target = box;
  switch (im.Fit) {
    case QRImageFit::Stretch:
      break;
    case QRImageFit::KeepAspect: {
      // Scaled to fit inside the box with its proportions kept, then centred: a 200 x 100 picture
      // in a 50 x 50 mm box fills 50 x 25 mm.
      QSizeF s = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
      target = QRectF(box.topLeft(), s);
      target.moveCenter(box.center());
      break;
    }
    case QRImageFit::Center:
    case QRImageFit::Clip: {
      // Unscaled pictures keep their own size at 96 dots per inch.
      const double k = QRPageRenderer::kUnitsPerMm * kMmPerInch / 96.0;
      target = QRectF(box.topLeft(), QSizeF(image.width() * k, image.height() * k));
      if (im.Fit == QRImageFit::Center) target.moveCenter(box.center());
      break;
    }
  }
  // The clip to the box is saved and restored, so it does not narrow the clip of the items drawn
  // after it.
  p.save();
  p.setClipRect(box, Qt::IntersectClip);
  p.drawImage(target, image);
  p.restore();
}

}  // namespace

// A linear search compares every field of the spec, colour included, so two colours of one face
// are two entries.
QRTextFont& QRPageRenderer::FontCache::Get(const QRFontSpec& spec) {
  for (auto& [s, f] : fonts_) {
    if (s == spec) return f;
  }
  fonts_.emplace_back(spec, QRTextFont(MakeFont(spec)));
  return fonts_.back().second;
}

QFont QRPageRenderer::MakeFont(const QRFontSpec& spec) {
  // The shipped fonts are registered before any font is made, so their families can resolve.
  QRFonts::RegisterShippedFonts();
  QFont f(QString::fromStdU16String(spec.Family));
  // Pixel sizes in hundredths of a millimetre keep sub-point precision.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(ToMm(Points(spec.SizePt)).Value * kUnitsPerMm))));
  f.setBold(spec.Bold);
  f.setItalic(spec.Italic);
  f.setUnderline(spec.Underline);
  f.setStrikeOut(spec.StrikeOut);
  // Metrics must not depend on the device's hinting, or pages would lay out
  // differently on screen and on paper.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

// Each alignment maps to one Qt flag: Center on both axes gives AlignHCenter | AlignVCenter.
int QRPageRenderer::TextFlags(const QRTextItem& t) {
  int flags = 0;
  switch (t.HAlign) {
    case QRHAlign::Left:
      flags |= Qt::AlignLeft;
      break;
    case QRHAlign::Right:
      flags |= Qt::AlignRight;
      break;
    case QRHAlign::Center:
      flags |= Qt::AlignHCenter;
      break;
  }
  switch (t.VAlign) {
    case QRVAlign::Top:
      flags |= Qt::AlignTop;
      break;
    case QRVAlign::Center:
      flags |= Qt::AlignVCenter;
      break;
    case QRVAlign::Bottom:
      flags |= Qt::AlignBottom;
      break;
  }
  return flags;
}

QString QRPageRenderer::DrawnText(const QRTextItem& t, const QFontMetricsF& metrics) {
  const QString text = QString::fromStdU16String(t.Text);
  // The wrap width is the box width in units, the same units as the font's metrics.
  return t.WordWrap ? QRWordWrap::Wrap(text, t.Box.Width.Value * kUnitsPerMm, metrics) : text;
}

void QRPageRenderer::Draw(QPainter& painter, const QRPage& page, double pixelsPerMm, QPointF origin,
                          FontCache* fonts) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Translating before scaling keeps origin in device pixels; at 300 dpi one unit is then about
  // 0.118 pixels.
  painter.translate(origin);
  painter.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);
  // Nothing is drawn outside the page; texts clip to their own boxes (drawText does).
  painter.setClipRect(QRectF(0, 0, page.Width.Value * kUnitsPerMm, page.Height.Value * kUnitsPerMm));
  // Without a caller's cache, fonts live only for this call and are made again on every page.
  FontCache ownFonts;
  PageFonts pageFonts{fonts != nullptr ? *fonts : ownFonts};
  for (const QRPageItem& item : page.Items) {
    std::visit(
        [&](const auto& it) {
          using T = std::decay_t<decltype(it)>;
          if constexpr (std::is_same_v<T, QRTextItem>) {
            DrawText(painter, it, pageFonts);
          } else if constexpr (std::is_same_v<T, QRShapeItem>) {
            DrawShape(painter, it);
          } else {
            DrawImage(painter, it);
          }
        },
        item);
  }
  // Restoring undoes the transform, clip, render hints, pen, brush and font set during drawing.
  painter.restore();
}
