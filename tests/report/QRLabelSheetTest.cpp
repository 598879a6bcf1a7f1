// How many rows of labels a length holds: rows that fill it exactly count,
// even when the arithmetic lost the last bits on the way, while a real
// overflow, however small a printer can show it, does not. And how many a
// report's first column holds: as many as the engine prints there.
#include "platform/report/QRLabelSheet.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/report/QRLayoutEngine.h"
#include "platform/report/TQRChildBand.h"
#include "tests/report/support/ReportFixture.h"

namespace {

// The text of the fixture's record n.
std::u16string Record(int n) {
  const std::string digits = std::to_string(n);
  return u"R" + std::u16string(digits.begin(), digits.end());
}

TEST(QRLabelSheet, RowsThatFit) {
  const struct {
    const char* what;
    double length, height;
    int rows;
  } cases[] = {
      {"a whole number of rows", 277, 277.0 / 8, 8},
      // (297 - 2 x 15.15) / 38.1 is 6.999999999999999 in doubles.
      {"rows that fill the page, short by the last bit", 297 - 2 * 15.15, 38.1, 7},
      {"a height written with 15 digits, a hair too tall", 277, 39.5714285714286, 7},
      {"a thousandth of a millimetre too tall", 277, (277 + 0.001) / 7, 6},
      {"rows with room to spare", 277, 35, 7},
      {"a label taller than the page", 277, 300, 0},
      {"no height", 277, 0, 0},
      {"a negative height", 277, -5, 0},
      {"margins past the page", -3, 30, 0},
      {"no number", std::numeric_limits<double>::quiet_NaN(), 30, 0},
      {"more rows than an int holds", 1e12, 1e-3, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QRLabelSheet::RowsThatFit(Mm(c.length), Mm(c.height)), c.rows) << c.what;
}

TEST(QRLabelSheet, ABandFitsWhatRowsThatFitCounts) {
  // The engine asks band by band what the count gives at once.
  const double top = 15.15, length = 297 - 2 * top, height = 38.1;
  double y = top;
  int placed = 0;
  while (QRLabelSheet::Fits(Mm(top + length - y), Mm(height))) {
    y += height;
    ++placed;
  }
  EXPECT_EQ(placed, QRLabelSheet::RowsThatFit(Mm(length), Mm(height)));
  EXPECT_TRUE(QRLabelSheet::Fits(Mm(10), Mm(0)));
}

TEST(QRLabelSheet, TheFirstColumnHoldsWhatTheEnginePrintsThere) {
  const struct {
    const char* what;
    double top, bottom;
    double pageHeader, title, titleChild, columnHeader, pageFooter;
    bool headerOnFirstPage;
    double label;
    int rows;
  } cases[] = {
      {"margins alike", 10, 10, 0, 0, 0, 0, 0, true, 277.0 / 8, 8},
      // (297 - 2 x 10) / 34 would give 8.
      {"a bottom margin wider than the top one", 10, 30, 0, 0, 0, 0, 0, true, 34, 7},
      // (297 - 2 x 20) / 30 would give 8.
      {"a bottom margin narrower than the top one", 20, 0, 0, 0, 0, 0, 0, true, 30, 9},
      {"a page footer", 0, 0, 0, 0, 0, 0, 20, true, 27, 10},
      {"a title", 0, 0, 0, 20, 0, 0, 0, true, 27, 10},
      {"a title and its child band", 0, 0, 0, 10, 10, 0, 0, true, 28, 9},
      {"a column header", 0, 0, 0, 0, 0, 20, 0, true, 27, 10},
      {"a page header on the first page", 0, 0, 20, 0, 0, 0, 0, true, 27, 10},
      {"a page header left off the first page", 0, 0, 20, 0, 0, 0, 0, false, 27, 11},
      {"every band above and below", 5, 15, 10, 10, 5, 5, 10, true, 20, 11},
      {"a label taller than the column", 10, 30, 0, 0, 0, 0, 0, true, 260, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportFixture f(c.label);
    TQuickRep& report = f.Report();
    report.Page().SetColumns(2);
    report.Page().SetTopMargin(c.top);
    report.Page().SetBottomMargin(c.bottom);
    report.SetOptions(c.headerOnFirstPage ? 1u << FirstPageHeader : 0u);
    if (c.pageHeader > 0) f.AddBand(rbPageHeader, c.pageHeader);
    if (c.title > 0) {
      TQRCustomBand& title = f.AddBand(rbTitle, c.title);
      if (c.titleChild > 0) {
        auto* child = new TQRChildBand(&f.Form());
        static_cast<TControl*>(child)->SetParent(&report);
        child->SetParentBand(&title);
        child->Size().SetHeight(c.titleChild);
      }
    }
    if (c.columnHeader > 0) f.AddBand(rbColumnHeader, c.columnHeader);
    if (c.pageFooter > 0) f.AddBand(rbPageFooter, c.pageFooter);
    EXPECT_EQ(QRLabelSheet::DetailRowsPerColumn(report), c.rows);
    EXPECT_EQ(QRLabelSheet::RowsPerColumn(report, Mm(c.label)), c.rows);
    if (c.rows == 0) continue;

    // The engine puts the last of them in the first column and the next one
    // at the top of the second.
    f.AddDBText(f.Detail(), u"NOMBRE");
    f.AddRecords(c.rows + 1);
    const auto& pages = f.Generate();
    ASSERT_FALSE(pages.empty());
    const QRTextItem* last = FindText(pages[0], Record(c.rows));
    const QRTextItem* next = FindText(pages[0], Record(c.rows + 1));
    ASSERT_NE(last, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_DOUBLE_EQ(last->Box.Left.Value, 0);
    EXPECT_DOUBLE_EQ(next->Box.Left.Value, 105);
  }
}

}  // namespace
