#pragma once
// The one function that draws a generated page: preview control, printer,
// PDF and PNG all come through here, so they all show the same page.

#include <QFont>
#include <QPointF>
#include <deque>
#include <utility>

#include "platform/report/QRPage.h"
#include "platform/report/QRTextFont.h"

class QPainter;
class QFontMetricsF;
class QString;

class QRPageRenderer {
 public:
  // The Qt fonts of the page fonts, each made once: a sheet of labels repeats
  // the same few fonts on every page, so a document keeps one cache for all
  // of its pages.
  class FontCache {
   public:
    QRTextFont& Get(const QRFontSpec& spec);

   private:
    std::deque<std::pair<QRFontSpec, QRTextFont>> fonts_;  // deque: references stay valid
  };

  // Draws `page` with its top left corner at `origin` (device pixels), at
  // `pixelsPerMm` device pixels per millimetre, with the fonts of `fonts`
  // (a cache of its own when none is given). The painter's state is kept.
  static void Draw(QPainter& painter, const QRPage& page, double pixelsPerMm, QPointF origin = {},
                   FontCache* fonts = nullptr);

  // The Qt font for a page font, sized for drawing in the renderer's
  // coordinates (hundredths of a millimetre), without text shaping: report
  // texts need none, and shaping puts ligatures such as "fi" into the glyphs,
  // which a PDF's text then holds in place of the letters. The layout engine
  // measures with it.
  static QFont MakeFont(const QRFontSpec& spec);
  // Renderer coordinates per millimetre.
  static constexpr double kUnitsPerMm = 100.0;
  // Qt alignment flags of a text item.
  static int TextFlags(const QRTextItem& item);
  // The text of an item as it is drawn: with WordWrap, broken into lines
  // that fit its box (QRWordWrap); `metrics` are those of its MakeFont font.
  static QString DrawnText(const QRTextItem& item, const QFontMetricsF& metrics);
};
