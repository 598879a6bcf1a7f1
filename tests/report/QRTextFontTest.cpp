// One-line texts drawn from their font's glyphs land where Qt's drawText puts
// them, and the texts that need Qt's layout are left to it.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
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

QRTextItem Item(const char16_t* text, QRFontSpec font, QRHAlign h, QRVAlign v, bool wrap = false) {
  QRTextItem t;
  t.Text = text;
  t.Font = font;
  t.HAlign = h;
  t.VAlign = v;
  t.WordWrap = wrap;
  return t;
}

const QRectF kBox(300, 200, 2600, 800);  // 26 x 8 mm

TEST(QRTextFont, LineLandsWhereQtPutsIt) {
  EnsureReportTestApp();
  const QRFontSpec fonts[] = {{u"DejaVu Sans", 9},
                              {u"DejaVu Sans", 13, true},
                              {u"DejaVu Serif", 11, false, true},
                              {u"EAN-13 Half Height", 20}};
  const char16_t* texts[] = {u"Lápiz de grafito", u"1.046,60 €  ", u"Piña", u")d@0@A0|PPPPQt"};
  for (int f = 0; f < 4; ++f) {
    for (QRHAlign h : {QRHAlign::Left, QRHAlign::Right, QRHAlign::Center}) {
      for (QRVAlign v : {QRVAlign::Top, QRVAlign::Center, QRVAlign::Bottom}) {
        const QRTextItem item = Item(texts[f], fonts[f], h, v);
        SCOPED_TRACE(::testing::Message() << "font " << f << ", alignment " << int(h) << "/" << int(v));
        QRTextFont font(QRPageRenderer::MakeFont(item.Font));
        QImage fast = Blank(), qt = Blank();
        {
          QPainter p(&fast);
          ToUnits(p);
          ASSERT_TRUE(font.DrawLine(p, item, kBox));
        }
        {
          QPainter p(&qt);
          ToUnits(p);
          p.setFont(font.Font());
          p.drawText(kBox, QRPageRenderer::TextFlags(item), QString::fromStdU16String(item.Text));
        }
        const QRect a = Ink(fast), b = Ink(qt);
        ASSERT_FALSE(b.isNull());
        // Within a pixel of 1/50 mm, the edge of a glyph's antialiasing.
        EXPECT_LE(std::abs(a.left() - b.left()), 1);
        EXPECT_LE(std::abs(a.top() - b.top()), 1);
        EXPECT_LE(std::abs(a.right() - b.right()), 1);
        EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1);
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
    ASSERT_TRUE(font.DrawLine(p, item, kBox));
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
      {u"Corto", {u"DejaVu Sans", 9}, true, true},  // wraps to one line anyway
      {u"Espárragos de Navarra gran reserva tarro 370 g", {u"DejaVu Sans", 9}, true, false},
      {u"Dos\nlíneas", {u"DejaVu Sans", 9}, false, false},
      {u"Precio\t3", {u"DejaVu Sans", 9}, false, false},
      {u"Ñ", {u"EAN-13 Half Height", 20}, false, false},  // a letter the bar-code font has not
      {u"漢字", {u"DejaVu Sans", 9}, false, false},
      {u"Cafe\u0301", {u"DejaVu Sans", 9}, false, false},  // a combining accent
      {u"Subrayado", {u"DejaVu Sans", 9, false, false, true}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(c.text).toStdString());
    QRTextFont font(QRPageRenderer::MakeFont(c.font));
    QImage image = Blank();
    QPainter p(&image);
    ToUnits(p);
    EXPECT_EQ(font.DrawLine(p, Item(c.text, c.font, QRHAlign::Left, QRVAlign::Top, c.wrap), kBox), c.drawn);
    p.end();
    EXPECT_EQ(Ink(image).isNull(), !c.drawn);
  }
}

}  // namespace
