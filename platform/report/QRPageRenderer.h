#pragma once
// The one function that draws a generated page: preview control, printer,
// PDF and PNG all come through here, so they all show the same page.

#include <QPointF>

#include "platform/report/QRPage.h"

class QPainter;
class QFont;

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
  // Qt alignment and wrapping flags of a text item.
  static int TextFlags(const QRTextItem& item);
};
