// The preview control on the offscreen platform: page and zoom limits, page
// events while the engine generates, drawing of the page shown.

#include <gtest/gtest.h>

#include <QImage>

#include "platform/report/QRLayoutEngine.h"
#include "platform/report/QRPrintDialogHook.h"
#include "platform/report/TQRDBText.h"
#include "platform/ui/TApplicationServices.h"
#include "platform/ui/TQRPreview.h"
#include "platform/ui/TScriptedServices.h"
#include "tests/report/support/ReportFixture.h"

namespace {

// Exercises the preview control against printer objects filled by hand or by the layout engine
// through the report fixture. The Pages helper fills a printer with a given number of pages, each
// holding one solid black box, and ends the document so the preview can show every page at once.
// Each test creates the fixture first so an application exists for the control. It then attaches a
// printer object and checks page numbers, zoom, painting, engine events or the printer dialog.
struct Pages {
  TQRPrinter printer;
  explicit Pages(int count) {
    printer.BeginDoc();
    for (int i = 0; i < count; ++i) {
      QRPage p;
      QRShapeItem s;
      s.Box = QRRectMm{Mm(10), Mm(10), Mm(100), Mm(50)};
      s.Brush = QRBrushStyle::Solid;
      s.BrushColor = kQRBlack;
      p.Items.push_back(s);
      printer.AddPage(p);
    }
    printer.EndDoc();
  }
};

TEST(TQRPreview, PageNumbersOutsideThePagesAreIgnored) {
  ReportFixture app;  // the application
  Pages pages(5);
  TQRPreview preview;
  preview.SetQRPrinter(&pages.printer);
  EXPECT_EQ(preview.PageNumber(), 1);
  // Pairs of asked and shown page: a number below 1 or above the five pages leaves the previous
  // page shown.
  const std::pair<int, int> steps[] = {{3, 3}, {0, 3}, {6, 3}, {5, 5}, {-1, 5}, {1, 1}};
  for (auto [ask, shown] : steps) {
    preview.SetPageNumber(ask);
    EXPECT_EQ(preview.PageNumber(), shown) << ask;
  }
}

TEST(TQRPreview, LetsGoOfAPrinterObjectThatIsFreed) {
  ReportFixture app;
  TQRPreview preview;
  {
    Pages pages(2);
    preview.SetQRPrinter(&pages.printer);
  }
  EXPECT_EQ(preview.QRPrinter(), nullptr);
  QImage shot(preview.PreviewImage().size(), QImage::Format_RGB32);
  preview.PreviewImage().render(&shot);  // paints nothing, reads nothing freed
}

TEST(TQRPreview, ZoomStaysWithinTwoToTwoThousand) {
  ReportFixture app;
  Pages pages(1);
  TQRPreview preview;
  preview.resize(800, 600);
  preview.SetQRPrinter(&pages.printer);
  // A zoom below 2 or above 2000 is ignored and the previous zoom stays, as 0 and 1 keep 25 and
  // 2015 keeps 1990.
  const std::pair<int, int> steps[] = {{25, 25},     {0, 25},      {1, 25},      {2, 2},
                                       {2000, 2000}, {2001, 2000}, {1990, 1990}, {2015, 1990}};
  for (auto [ask, zoom] : steps) {
    preview.SetZoom(ask);
    EXPECT_EQ(preview.Zoom(), zoom) << ask;
  }
  preview.ZoomToFit();
  const int fit = preview.Zoom();
  preview.ZoomToWidth();
  const int width = preview.Zoom();
  EXPECT_GE(fit, 2);
  EXPECT_GT(width, fit);  // a portrait page: the whole page is smaller than its width
  // At 100 % an A4 page is 794 pixels wide on the 96 dpi screen.
  preview.SetZoom(100);
  // The image is wider than the page by 20 px, the 10 px margin on each side.
  EXPECT_NEAR(preview.PreviewImage().width(), 794 + 20, 2);
}

TEST(TQRPreview, RaisesPageAvailableWhileTheEngineGenerates) {
  ReportFixture f(100);
  f.AddDBText(f.Detail(), u"NOMBRE");
  f.AddRecords(5);
  TQRPreview preview;
  std::vector<std::pair<int, TQRPrinterStatus>> events;
  preview.OnPageAvailable = [&](TQRPreview* sender, int page) {
    events.emplace_back(page, sender->QRPrinter()->Status());
  };
  preview.SetQRPrinter(&f.Printer());
  // Five records give three pages; four events arrive, the first while the printer is busy and the
  // last for page 3 once it has finished.
  f.Generate();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], std::make_pair(1, mpBusy));
  EXPECT_EQ(events[3], std::make_pair(3, mpFinished));
  preview.SetQRPrinter(nullptr);
  // Detaching the preview also removes the handler it put on the printer object.
  EXPECT_FALSE(f.Printer().OnPageAvailable);
}

TEST(TQRPreview, DrawsThePageShown) {
  ReportFixture app;
  Pages pages(2);
  TQRPreview preview;
  preview.resize(900, 1200);
  preview.SetQRPrinter(&pages.printer);
  preview.SetZoom(50);
  QImage shot(preview.PreviewImage().size(), QImage::Format_RGB32);
  preview.PreviewImage().render(&shot);
  // The black box of the page at 10 mm + 10 px margin, at half of 96 dpi.
  const double px = 96.0 / 25.4 * 0.5;
  // A point 30 mm right and 20 mm down lies inside the box, and one at 150 mm and 200 mm lies on
  // white page.
  EXPECT_EQ(shot.pixelColor(static_cast<int>(10 + 30 * px), static_cast<int>(10 + 20 * px)),
            QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(static_cast<int>(10 + 150 * px), static_cast<int>(10 + 200 * px)),
            QColor(Qt::white));
}

TEST(TQRPreview, PrinterDialogGoesThroughTheApplicationServices) {
  ReportFixture f(10);
  TScriptedServices services;
  TPrinterDialogRequest answer;
  answer.PrinterIndex = 0;
  answer.Copies = 4;
  answer.Collate = true;
  // Answers are used in order: the first confirms four collated copies on printer 0, the second
  // cancels.
  services.AnswerPrinterDialog(answer);
  services.AnswerPrinterDialog(std::nullopt);
  InstallReportPrinterDialog();
  f.Report().PrinterSetup();
  EXPECT_EQ(f.Report().PrinterSettings().Copies(), 4);
  // After the confirmed dialog the report's Tag stays 0; the cancelled second one sets it to 1.
  EXPECT_EQ(f.Report().Tag(), 0);
  f.Report().PrinterSetup();
  EXPECT_EQ(f.Report().Tag(), 1);
  ASSERT_EQ(services.PrinterDialogs.size(), 2u);
  // The first request carries the report's settings from before the answer, so it asks for one
  // copy.
  EXPECT_EQ(services.PrinterDialogs[0].Copies, 1);
  // The hook is removed so later tests do not reach these scripted services.
  QRPrintDialogHook::Install(nullptr);
}

}  // namespace
