// Texts drawn from their font's glyphs land where Qt's drawText puts what the
// renderer would otherwise give it (its lines broken by QRWordWrap), and the
// texts that need Qt's layout are left to it.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/report/QRPageRenderer.h"
#include "platform/report/QRTextFont.h"
#include "tests/report/support/ReportTestApp.h"

namespace {

constexpr double kDpi = 1200;

QImage Blank() {
  QImage image(1600, 700, QImage::Format_RGB32);  // about 34 x 15 mm at 1200 dpi
  image.fill(Qt::white);
  return image;
}

// Renderer units (hundredths of a millimetre) on an image of kDpi.
void ToUnits(QPainter& p) {
  p.scale(kDpi / 2540, kDpi / 2540);
}

// The box of the dark pixels.
QRect Ink(const QImage& image) {
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(line[x]) >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Pixels dark in one image and light in the other.
int InkDifference(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) n += (qGray(la[x]) < 128) != (qGray(lb[x]) < 128);
  }
  return n;
}

const QRectF kBox(300, 200, 2600, 800);  // 26 x 8 mm

// A text item in `box` (renderer units), where the renderer draws it.
QRTextItem Item(const char16_t* text, QRFontSpec font, QRHAlign h, QRVAlign v, bool wrap = false,
                const QRectF& box = kBox) {
  const double k = QRPageRenderer::kUnitsPerMm;
  QRTextItem t;
  t.Box = QRRectMm{Mm(box.left() / k), Mm(box.top() / k), Mm(box.width() / k), Mm(box.height() / k)};
  t.Text = text;
  t.Font = font;
  t.HAlign = h;
  t.VAlign = v;
  t.WordWrap = wrap;
  return t;
}

// `item` drawn as the renderer draws it without the glyphs: Qt's drawText of
// the renderer's text.
QImage DrawnByQt(const QRTextItem& item, QRTextFont& font, const QRectF& box) {
  QImage image = Blank();
  QPainter p(&image);
  ToUnits(p);
  p.setFont(font.Font());
  p.drawText(box, QRPageRenderer::TextFlags(item), QRPageRenderer::DrawnText(item, font.Metrics()));
  return image;
}

TEST(QRTextFont, TextLandsWhereQtPutsIt) {
  EnsureReportTestApp();
  struct Case {
    const char16_t* text;
    QRFontSpec font;
    bool wrap;
    QRectF box;
  };
  const std::vector<Case> cases{
      {u"Lápiz de grafito", {u"DejaVu Sans", 9}, false, kBox},
      {u"1.046,60 €  ", {u"DejaVu Sans", 13, true}, false, kBox},  // blanks at the end count for alignment
      {u"Piña", {u"DejaVu Serif", 11, false, true}, false, kBox},
      {u")d@0@A0|PPPPQt", {u"EAN-13 Half Height", 20}, false, kBox},
      // Broken into lines: at blanks, after a hyphen, a word wider than the box on its own.
      {u"Espárragos de Navarra gran reserva tarro 370 g", {u"DejaVu Sans", 9}, true, kBox},
      {u"Camiseta térmica-acolchada para niña  ", {u"DejaVu Sans", 9}, true, QRectF(300, 200, 1500, 1300)},
      {u"Supercalifragilístico de   lino", {u"DejaVu Sans", 13, true}, true, QRectF(300, 200, 1200, 1300)},
      // The text's own lines, an empty one among them; with word wrap its carriage returns go.
      {u"Dos\nlíneas\n\nde texto", {u"DejaVu Sans", 9}, false, QRectF(300, 200, 2600, 1500)},
      {u"Uno\r\ndos y tres", {u"DejaVu Serif", 11}, true, QRectF(300, 200, 1000, 1500)},
      // More lines than the box holds: those below it are not laid out.
      {u"Una línea\notra línea\ny otra más", {u"DejaVu Sans", 9}, false, QRectF(300, 200, 2600, 500)},
  };
  for (const Case& c : cases) {
    for (QRHAlign h : {QRHAlign::Left, QRHAlign::Right, QRHAlign::Center}) {
      for (QRVAlign v : {QRVAlign::Top, QRVAlign::Center, QRVAlign::Bottom}) {
        const QRTextItem item = Item(c.text, c.font, h, v, c.wrap, c.box);
        SCOPED_TRACE(::testing::Message() << QString::fromStdU16String(c.text).toStdString() << ", alignment "
                                          << int(h) << "/" << int(v));
        QRTextFont font(QRPageRenderer::MakeFont(item.Font));
        QImage fast = Blank();
        {
          QPainter p(&fast);
          ToUnits(p);
          ASSERT_TRUE(font.Draw(p, item, c.box));
        }
        const QImage qt = DrawnByQt(item, font, c.box);
        const QRect a = Ink(fast), b = Ink(qt);
        ASSERT_FALSE(b.isNull());
        // Within a pixel of 1/50 mm, the edge of a glyph's antialiasing.
        EXPECT_LE(std::abs(a.left() - b.left()), 1);
        EXPECT_LE(std::abs(a.top() - b.top()), 1);
        EXPECT_LE(std::abs(a.right() - b.right()), 1);
        EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1);
        // The same glyphs in the same places, line by line.
        EXPECT_LE(InkDifference(fast, qt), 40);
      }
    }
  }
}

TEST(QRTextFont, TextWiderThanItsBoxIsClippedToIt) {
  EnsureReportTestApp();
  const QRTextItem item =
      Item(u"Espárragos de Navarra gran reserva", {u"DejaVu Sans", 13, true}, QRHAlign::Left, QRVAlign::Top);
  QRTextFont font(QRPageRenderer::MakeFont(item.Font));
  QImage image = Blank();
  {
    QPainter p(&image);
    ToUnits(p);
    ASSERT_TRUE(font.Draw(p, item, kBox));
  }
  const QRect ink = Ink(image);
  EXPECT_LE(ink.right(), (kBox.right() * kDpi / 2540) + 1);
  EXPECT_GE(ink.right(), (kBox.right() * kDpi / 2540) - 30);
}

TEST(QRTextFont, TextsThatNeedQtsLayoutAreLeftToIt) {
  EnsureReportTestApp();
  struct Case {
    const char16_t* text;
    QRFontSpec font;
    bool wrap;
    bool drawn;
  };
  const std::vector<Case> cases{
      {u"Corto", {u"DejaVu Sans", 9}, true, true},
      {u"Precio\t3", {u"DejaVu Sans", 9}, false, false},
      {u"Sin\rsalto", {u"DejaVu Sans", 9}, false, false},  // Qt draws a blank in its place
      {u"Ñ", {u"EAN-13 Half Height", 20}, false, false},  // a letter the bar-code font has not
      {u"漢字", {u"DejaVu Sans", 9}, false, false},
      {u"Cafe\u0301", {u"DejaVu Sans", 9}, false, false},  // a combining accent
      {u"Subrayado", {u"DejaVu Sans", 9, false, false, true}, false, false},
      {u"Blancos  \nal final de una línea", {u"DejaVu Sans", 9}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(c.text).toStdString());
    QRTextFont font(QRPageRenderer::MakeFont(c.font));
    QImage image = Blank();
    QPainter p(&image);
    ToUnits(p);
    EXPECT_EQ(font.Draw(p, Item(c.text, c.font, QRHAlign::Left, QRVAlign::Top, c.wrap), kBox), c.drawn);
    p.end();
    EXPECT_EQ(Ink(image).isNull(), !c.drawn);
  }
}

}  // namespace
