// What each kind of control puts on the page: memos, expression memos, rich
// text (its plain text), system data, shapes, frames and pictures.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/classes/TStrings.h"
#include "platform/report/QRPageOutput.h"
#include "platform/report/TQRExprMemo.h"
#include "platform/report/TQRImage.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQRMemo.h"
#include "platform/report/TQRRichText.h"
#include "platform/report/TQRShape.h"
#include "platform/report/TQRSysData.h"
#include "tests/report/support/ReportFixture.h"

namespace {

// The control is owned by the fixture's form and parented to its detail band, with its position
// and size set in mm. SetParent is called through TControl. AutoSize is turned off so the width
// and height given here stay as set.
template <typename T>
T& Add(ReportFixture& f, double left, double top, double width, double height) {
  auto* c = new T(&f.Form());
  static_cast<TControl*>(c)->SetParent(&f.Detail());
  c->Size().SetLeft(left);
  c->Size().SetTop(top);
  c->Size().SetWidth(width);
  c->Size().SetHeight(height);
  c->SetAutoSize(false);
  return *c;
}

TEST(QRControls, TextsOfMemosRichTextAndSystemData) {
  // The fixture's record supplies NOMBRE "Jamón" and PRECIO 3, as the expression memo's expected
  // text shows.
  ReportFixture f(40);
  f.Report().SetReportTitle(u"Etiquetas");
  f.AddRecord(u"Jamón", 3);
  auto& memo = Add<TQRMemo>(f, 0, 0, 50, 10);
  memo.Lines().Add(u"uno");
  memo.Lines().Add(u"dos");
  auto& em = Add<TQRExprMemo>(f, 0, 10, 50, 10);
  em.Lines().Add(u"Artículo: {NOMBRE}");
  em.Lines().Add(u"{IF(PRECIO > 5, 'caro', '')}");
  em.Lines().Add(u"{PRECIO * 2} unidades");
  // With PRECIO 3, the IF line evaluates to '' because 3 > 5 is false, and RemoveBlankLines drops
  // it. The next line gives 3 * 2 = 6, so the memo reads "Artículo: Jamón\n6 unidades".
  em.SetRemoveBlankLines(true);
  auto& rich = Add<TQRRichText>(f, 0, 20, 50, 10);
  rich.Lines().Add(u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}");
  // Only the plain text is expected back. The font and colour tables and the \b switches vanish,
  // \par becomes a line break, and the escaped character and braces come out as "Señor {x}".
  rich.Lines().Add(u"\\f0\\fs20 Hola \\b mundo\\b0\\par Se\\'f1or \\{x\\}}");
  auto& sys = Add<TQRSysData>(f, 60, 0, 50, 5);
  sys.SetData(qrsReportTitle);
  sys.SetText(u"Informe: ");
  auto& no = Add<TQRSysData>(f, 60, 5, 50, 5);
  no.SetData(qrsDetailNo);
  const auto& pages = f.Generate();
  EXPECT_EQ(TextsOf(pages.at(0)),
            (std::vector<std::u16string>{u"uno\ndos", u"Artículo: Jamón\n6 unidades",
                                         u"Hola mundo\nSeñor {x}", u"Informe: Etiquetas", u"1"}));
}

// Converts mm to pixels at `dpi` and truncates. For example, 20 mm at 100 dpi is 20 × 100 / 25.4 =
// 78.74, so pixel 78.
QRColor PixelAt(const QImage& image, double xMm, double yMm, double dpi) {
  const double k = dpi / 25.4;
  return image.pixel(static_cast<int>(xMm * k), static_cast<int>(yMm * k));
}

TEST(QRControls, ShapesFramesAndPicturesDrawWhereTheyStand) {
  ReportFixture f(60);
  f.AddRecord(u"x");
  auto& box = Add<TQRShape>(f, 10, 10, 20, 20);
  box.SetShape(qrsRectangle);
  box.Brush().SetStyle(bsSolid);
  box.Brush().SetColor(colors::clBlue);
  auto& line = Add<TQRShape>(f, 40, 10, 30, 2);
  line.SetShape(qrsHorLine);
  auto& framed = f.AddLabel(f.Detail(), u"", 80, 10);
  framed.Frame().SetDrawTop(true);
  framed.Frame().SetDrawLeft(true);
  framed.Frame().SetWidth(4);
  framed.Frame().SetColor(colors::clRed);
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  red.save(&buffer, "PNG");
  auto& picture = Add<TQRImage>(f, 130, 10, 20, 20);
  picture.Picture().LoadFromImageBytes(png.toStdString());
  picture.SetStretch(true);

  const auto& pages = f.Generate();
  const QImage image = QRPageOutput::RenderImage(pages.at(0), 100);
  // The rectangle spans 10 to 30 mm on both axes, so 20,20 lies well inside its solid blue fill.
  EXPECT_EQ(PixelAt(image, 20, 20, 100), 0xFF0000FFu);  // inside the blue rectangle
  // The horizontal line's box is 10 to 12 mm tall, so 11 mm is its middle. Smoothing may grey the
  // pixel, hence a darkness bound rather than an exact colour.
  EXPECT_LT(qGray(PixelAt(image, 55, 11, 100)), 96);    // on the line through the middle (smoothed)
  // At 15 mm the point is below the line's 2 mm box, so it must stay white.
  EXPECT_EQ(PixelAt(image, 55, 15, 100), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(image, 100, 10.2, 100), 0xFFFF0000u);  // the top of the frame
  // The picture stands from 130 to 150 mm, so with Stretch on, the 8×8 red image fills it. 160 mm
  // is outside it and stays white.
  EXPECT_EQ(PixelAt(image, 140, 20, 100), 0xFFFF0000u);    // the stretched picture
  EXPECT_EQ(PixelAt(image, 160, 20, 100), 0xFFFFFFFFu);
  // The data behind it: a rectangle, a line, two frame lines, a picture.
  int shapes = 0, images = 0;
  for (const QRPageItem& item : pages[0].Items) {
    shapes += std::holds_alternative<QRShapeItem>(item);
    images += std::holds_alternative<QRImageItem>(item);
  }
  // Four shapes: the rectangle, the horizontal line, and one line for each of the frame's two
  // drawn sides (top and left).
  EXPECT_EQ(shapes, 4);
  EXPECT_EQ(images, 1);
}

// A line down the band's height follows the band as it stretches, from
// where it stands to the bottom of that band.
TEST(QRControls, ABandHeightLineRunsToTheBottomOfItsBand) {
  ReportFixture f(10);
  f.AddRecords(2);
  auto& memo = Add<TQRMemo>(f, 0, 0, 50, 5);
  memo.SetAutoStretch(true);
  memo.SetParentFont(false);
  memo.Font().SetName(u"DejaVu Sans");
  memo.Font().SetSize(10);
  for (const char16_t* text : {u"one", u"two", u"three", u"four", u"five", u"six"}) memo.Lines().Add(text);
  auto& line = Add<TQRShape>(f, 60, 2, 4, 3);
  // qrsBandHeight makes the page item a line running from the control's top to the bottom of the
  // band as printed. The 4 mm width only sets where the line stands.
  line.SetShape(qrsBandHeight);
  f.AddDBText(f.Detail(), u"NOMBRE", 120);
  const auto& pages = f.Generate();
  const double first = FindText(pages.at(0), u"R1")->Box.Top.Value;
  const double second = FindText(pages.at(0), u"R2")->Box.Top.Value;
  ASSERT_GT(second - first, 20);  // stretched by the memo
  const QRShapeItem* drawn = nullptr;
  for (const QRPageItem& item : pages[0].Items)
    if (const auto* s = std::get_if<QRShapeItem>(&item); s && !drawn) drawn = s;
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->Kind, QRShapeKind::Line);
  // The vertical line stands at the centre of its 4 mm wide box: 60 + 4 / 2 = 62 mm.
  EXPECT_NEAR(drawn->Box.Left.Value, 62, 1e-9);
  EXPECT_NEAR(drawn->Box.Top.Value, first + 2, 1e-9);
  // The line ends where the second record's band begins, which is the bottom of the first band
  // after the memo stretched it.
  EXPECT_NEAR(drawn->Box.Top.Value + drawn->Box.Height.Value, second, 1e-9);
  EXPECT_NEAR(line.Size().Height(), 3, 1e-9);  // the model keeps its own size
}

}  // namespace
