#pragma once
// The one function that draws a generated page: preview control, printer,
// PDF and PNG all come through here, so they all show the same page.

#include <QPointF>

#include "platform/report/QRPage.h"

class QPainter;
class QFont;
class QFontMetricsF;
class QString;

class QRPageRenderer {
 public:
  // Draws `page` with its top left corner at `origin` (device pixels), at
  // `pixelsPerMm` device pixels per millimetre. The painter's state is kept.
  static void Draw(QPainter& painter, const QRPage& page, double pixelsPerMm, QPointF origin = {});

  // The Qt font for a page font, sized for drawing in the renderer's
  // coordinates (hundredths of a millimetre). The layout engine measures with it.
  static QFont MakeFont(const QRFontSpec& spec);
  // Renderer coordinates per millimetre.
  static constexpr double kUnitsPerMm = 100.0;
  // Qt alignment flags of a text item.
  static int TextFlags(const QRTextItem& item);
  // The text of an item as it is drawn: with WordWrap, broken into lines
  // that fit its box (QRWordWrap); `metrics` are those of its MakeFont font.
  static QString DrawnText(const QRTextItem& item, const QFontMetricsF& metrics);
};
