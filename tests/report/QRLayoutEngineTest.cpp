// Page generation as data: which band prints where, in which order, with
// which text, across columns and pages.

#include <gtest/gtest.h>

#include <QString>
#include <cmath>

#include "platform/classes/TStrings.h"
#include "platform/report/QRLayoutEngine.h"
#include "platform/report/TQRCompositeReport.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/report/TQRGroup.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQRMemo.h"
#include "platform/report/TQRStringsBand.h"
#include "platform/report/TQRSysData.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/report/support/ReportFixture.h"

namespace {

using Texts = std::vector<std::u16string>;

TEST(QRLayoutEngine, BandsPrintInReportOrder) {
  // The argument is the detail band's height, 10 mm, so each record takes 10 mm.
  ReportFixture f(10);
  f.Report().SetReportTitle(u"Listado");
  f.AddLabel(f.AddBand(rbTitle, 10), u"title");
  f.AddLabel(f.AddBand(rbPageHeader, 10), u"header");
  f.AddLabel(f.AddBand(rbColumnHeader, 10), u"columns");
  f.AddLabel(f.AddBand(rbSummary, 10), u"summary");
  f.AddLabel(f.AddBand(rbPageFooter, 10), u"footer");
  f.AddDBText(f.Detail(), u"NOMBRE");
  f.AddRecords(2);
  const auto& pages = f.Generate();
  ASSERT_EQ(pages.size(), 1u);
  // The page header comes out ahead of the title, and the footer last, even though it was added
  // before the detail data.
  EXPECT_EQ(TextsOf(pages[0]), (Texts{u"header", u"title", u"columns", u"R1", u"R2", u"summary", u"footer"}));
  // Each band stacks under the previous one; the footer sits at the foot of the page.
  const double tops[] = {0, 10, 20, 30, 40, 50};
  const Texts order{u"header", u"title", u"columns", u"R1", u"R2", u"summary"};
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_DOUBLE_EQ(FindText(pages[0], order[i])->Box.Top.Value, tops[i]) << i;
  // The footer's top is 297 mm of page minus its own 10 mm.
  EXPECT_DOUBLE_EQ(FindText(pages[0], u"footer")->Box.Top.Value, 287);
  // Generation leaves the printer finished.
  EXPECT_EQ(f.Printer().Status(), mpFinished);
}

TEST(QRLayoutEngine, ColumnsFillTopToBottomThenNextColumnThenPage) {
  // The label sheet: 3 columns of 70 mm, 37 mm labels, 8 to a column.
  ReportFixture f(37);
  // 8 labels of 37 mm take 296 mm, which fills the 297 mm page less its two 0.5 mm margins
  // exactly, so the eighth still fits.
  f.Report().Page().SetColumns(3);
  f.Report().Page().SetTopMargin(0.5);
  f.Report().Page().SetBottomMargin(0.5);
  f.Detail().Size().SetWidth(70);
  f.AddDBText(f.Detail(), u"NOMBRE", 3, 2);
  f.AddRecords(30);
  const auto& pages = f.Generate();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].Texts().size(), 24u);
  EXPECT_EQ(pages[1].Texts().size(), 6u);
  for (int n = 1; n <= 30; ++n) {
    const int slot = (n - 1) % 24;
    const QRPage& page = pages[static_cast<size_t>((n - 1) / 24)];
    const QRTextItem* t = FindText(page, std::u16string(u"R").append(QString::number(n).toStdU16String()));
    ASSERT_NE(t, nullptr) << n;
    // The slot within a page picks the column (slot / 8) and the row (slot % 8). For example, R10
    // is slot 9, which is column 1 and row 1, so left 3 + 70 = 73 and top 0.5 + 2 + 37 = 39.5. The
    // 3 and 2 are the data text's offsets within its band.
    EXPECT_NEAR(t->Box.Left.Value, 3 + 70.0 * (slot / 8), 1e-9) << n;
    EXPECT_NEAR(t->Box.Top.Value, 0.5 + 2 + 37.0 * (slot % 8), 1e-9) << n;
  }
}

TEST(QRLayoutEngine, ColumnSpaceAndMarginsPlaceColumns) {
  ReportFixture f(20);
  f.Report().Page().SetColumns(2);
  f.Report().Page().SetLeftMargin(10);
  f.Report().Page().SetRightMargin(10);
  f.Report().Page().SetColumnSpace(6);
  f.Report().Page().SetTopMargin(7);
  // 297 - 7 - 250 leaves 40 mm, two 20 mm bands a column, so four records a page and R5 opens page
  // two.
  f.Report().Page().SetBottomMargin(250);  // room for two bands a column
  f.AddDBText(f.Detail(), u"NOMBRE");
  f.AddRecords(5);
  const auto& pages = f.Generate();
  ASSERT_EQ(pages.size(), 2u);
  // (210 - 20 - 6) / 2 = 92 mm a column.
  EXPECT_DOUBLE_EQ(FindText(pages[0], u"R1")->Box.Left.Value, 10);
  EXPECT_DOUBLE_EQ(FindText(pages[0], u"R2")->Box.Top.Value, 27);
  // The second column starts after the first column's 92 mm and the 6 mm column space: 10 + 92 + 6
  // = 108.
  EXPECT_DOUBLE_EQ(FindText(pages[0], u"R3")->Box.Left.Value, 108);
  EXPECT_DOUBLE_EQ(FindText(pages[0], u"R3")->Box.Top.Value, 7);
  EXPECT_DOUBLE_EQ(FindText(pages[1], u"R5")->Box.Left.Value, 10);
}

TEST(QRLayoutEngine, PageHeaderAndFooterRepeatWithPageNumbers) {
  ReportFixture f(100);
  f.AddExpr(f.AddBand(rbPageHeader, 10), u"'Página ' + STR(PAGENUMBER)");
  auto& footer = f.AddBand(rbPageFooter, 10);
  auto& sys = *new TQRSysData(&f.Form());
  static_cast<TControl*>(&sys)->SetParent(&footer);
  sys.SetData(qrsPageNumber);
  sys.SetText(u"p. ");
  f.AddDBText(f.Detail(), u"NOMBRE");
  // Each page has 10 mm of header, 10 mm of footer and two 100 mm records, so 5 records need 3
  // pages.
  f.AddRecords(5);  // two bands a page: 297 - 10 - 10 = 277 mm
  const auto& pages = f.Generate();
  ASSERT_EQ(pages.size(), 3u);
  for (int p = 1; p <= 3; ++p) {
    const QRPage& page = pages[static_cast<size_t>(p - 1)];
    EXPECT_NE(FindText(page, u"Página " + QString::number(p).toStdU16String()), nullptr) << p;
    EXPECT_NE(FindText(page, u"p. " + QString::number(p).toStdU16String()), nullptr) << p;
  }
  EXPECT_EQ(TextsOf(pages[2]), (Texts{u"Página 3", u"R5", u"p. 3"}));
}

TEST(QRLayoutEngine, FirstPageHeaderAndLastPageFooterOptions) {
  ReportFixture f(200);
  f.AddLabel(f.AddBand(rbPageHeader, 10), u"H");
  f.AddLabel(f.AddBand(rbPageFooter, 10), u"F");
  f.AddRecords(2);
  // Options 0 leaves the first page without its header and the last page without its footer. The
  // two 200 mm records still need a page each.
  f.Report().SetOptions(0);
  const auto& pages = f.Generate();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(TextsOf(pages[0]), (Texts{u"F"}));
  EXPECT_EQ(TextsOf(pages[1]), (Texts{u"H"}));
}

TEST(QRLayoutEngine, EventsSeeEachPassAndEachBand) {
  ReportFixture f(10);
  f.AddRecords(3);
  auto& name = f.AddDBText(f.Detail(), u"NOMBRE");
  std::vector<std::string> log;
  f.Report().BeforePrint = [&](TQuickRep*, bool&) { log.push_back("report"); };
  int bands = 0;
  f.Detail().BeforePrint = [&](TQRCustomBand*, bool& print) {
    ++bands;
    log.push_back("band" + std::to_string(bands));
    // The skipped band runs no OnPrint and takes no room, so R3 prints at 10 mm, straight after
    // R1.
    print = bands != 2;  // the second record's band is skipped and takes no room
  };
  name.OnPrint = [&](TComponent*, UnicodeString& value) {
    log.push_back("print " + QString::fromStdU16String(value).toStdString());
    value = u"<" + value + u">";
  };
  const auto& pages = f.Generate();
  EXPECT_EQ(log, (std::vector<std::string>{"report", "band1", "print R1", "band2", "band3", "print R3"}));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(TextsOf(pages[0]), (Texts{u"<R1>", u"<R3>"}));
  EXPECT_DOUBLE_EQ(FindText(pages[0], u"<R3>")->Box.Top.Value, 10);
  // A second pass raises the events again.
  log.clear();
  bands = 0;
  f.Generate();
  EXPECT_EQ(log.front(), "report");
  // The second pass logs the same six entries, starting again with the report event.
  EXPECT_EQ(log.size(), 6u);
}

// Label printing installs its print hooks and takes the masks in the report's
// BeforePrint: they must act from the first band of that same pass.
TEST(QRLayoutEngine, HooksInstalledAtPassStartSeeTheUnformattedValue) {
  TFormatSettingsScope spanish(TFormatSettings::Spanish());
  ReportFixture f(10);
  f.AddRecord(u"a", 1234.5);
  f.AddRecord(u"b", -3);
  auto& amount = f.AddDBText(f.Detail(), u"PRECIO");
  amount.SetMask(u"0.0000");
  std::vector<UnicodeString> seen;
  // The mask is read and cleared inside the report's BeforePrint, so the engine no longer formats
  // the value. The hook then sees the raw text with the Spanish decimal comma and applies its own
  // format, showing the captured mask after it.
  f.Report().BeforePrint = [&](TQuickRep*, bool&) {
    const UnicodeString mask = amount.Mask();
    amount.SetMask(u"");
    amount.OnPrint = [&seen, mask](TComponent*, UnicodeString& v) {
      seen.push_back(v);
      v = FormatFloat(u"#,##0.00 €;-#,##0.00 €", StrToFloat(v)) + u" (" + mask + u")";
    };
  };
  const auto& pages = f.Generate();
  EXPECT_EQ(seen, (std::vector<UnicodeString>{u"1234,5", u"-3"}));
  EXPECT_EQ(TextsOf(pages.at(0)), (Texts{u"1.234,50 € (0.0000)", u"-3,00 € (0.0000)"}));
}

TEST(QRLayoutEngine, ReportBeforePrintCancelLeavesNoPages) {
  ReportFixture f(10);
  f.AddRecords(3);
  f.Report().BeforePrint = [](TQuickRep*, bool& print) { print = false; };
  EXPECT_TRUE(f.Generate().empty());
  EXPECT_EQ(f.Printer().Status(), mpFinished);
}

TEST(QRLayoutEngine, MasksFormatNumbersAndDatesBeforeOnPrint) {
  TFormatSettingsScope spanish(TFormatSettings::Spanish());
  struct Case {
    const char16_t* field;
    const char16_t* mask;
    const char16_t* expect;
  };
  // Worked cases: 1234.5 under the grouped mask becomes "1.234,50 €", and an empty mask keeps the
  // plain "1234,5". The date is 5 March 2024 in day/month/year order. The last case shows that a
  // numeric mask leaves a text field alone.
  const Case cases[] = {
      {u"PRECIO", u"#,##0.00 €;-#,##0.00 €;0.00 €", u"1.234,50 €"},
      {u"PRECIO", u"0.0", u"1234,5"},
      {u"PRECIO", u"", u"1234,5"},
      {u"FECHA", u"dd/mm/yyyy", u"05/03/2024"},
      {u"NOMBRE", u"0.00", u"Jamón"},  // a mask does not touch text
  };
  for (const Case& c : cases) {
    ReportFixture f(10);
    f.AddRecord(u"Jamón", 1234.5, EncodeDate(2024, 3, 5));
    auto& t = f.AddDBText(f.Detail(), c.field);
    t.SetMask(c.mask);
    UnicodeString seen;
    t.OnPrint = [&](TComponent*, UnicodeString& v) { seen = v; };
    const auto& pages = f.Generate();
    // OnPrint must already receive the masked text, and the page shows that same text.
    EXPECT_EQ(seen, c.expect) << QString::fromStdU16String(c.mask).toStdString();
    EXPECT_EQ(TextsOf(pages.at(0)), Texts{c.expect});
  }
}

TEST(QRLayoutEngine, ExpressionControlsUseFieldsMasksAndAggregates) {
  TFormatSettingsScope spanish(TFormatSettings::Spanish());
  ReportFixture f(10);
  f.Report().SetReportTitle(u"Etiquetas");
  f.AddRecord(u"a", 2.5);
  f.AddRecord(u"b", 10);
  auto& price = f.AddExpr(f.Detail(), u"PRECIO * 2");
  price.SetMask(u"0.00");
  f.AddExpr(f.Detail(), u"UPPER(NOMBRE) + ' ' + REPORTTITLE", 50);
  auto& summary = f.AddBand(rbSummary, 10);
  f.AddExpr(summary, u"SUM(PRECIO)");
  f.AddExpr(summary, u"COUNT", 50);
  const auto& pages = f.Generate();
  // The masked expression gives 2.5 × 2 = "5,00" and 10 × 2 = "20,00". The summary's SUM(PRECIO)
  // is 2.5 + 10 = "12,5", unmasked, and COUNT is 2. Texts in one band read left to right.
  EXPECT_EQ(TextsOf(pages.at(0)), (Texts{u"5,00", u"A Etiquetas", u"20,00", u"B Etiquetas", u"12,5", u"2"}));
}

TEST(QRLayoutEngine, GroupsPrintHeadersAndFootersWhereTheValueChanges) {
  ReportFixture f(5);
  f.AddRecord(u"a1", 0, 0, u"A");
  f.AddRecord(u"a2", 0, 0, u"A");
  f.AddRecord(u"b1", 0, 0, u"B");
  auto* group = new TQRGroup(&f.Form());
  group->SetBandType(rbGroupHeader);
  static_cast<TControl*>(group)->SetParent(&f.Report());
  group->Size().SetHeight(5);
  group->SetExpression(u"GRUPO");
  auto& footer = f.AddBand(rbGroupFooter, 5);
  group->SetFooterBand(&footer);
  f.AddExpr(*group, u"'[' + GRUPO");
  f.AddExpr(footer, u"COUNT");  // counts every record so far
  f.AddDBText(f.Detail(), u"NOMBRE");
  const auto& pages = f.Generate();
  // COUNT is never reset per group, so the footer after B shows all 3 records, not 1.
  EXPECT_EQ(TextsOf(pages.at(0)), (Texts{u"[A", u"a1", u"a2", u"2", u"[B", u"b1", u"3"}));
}

TEST(QRLayoutEngine, GroupHeaderReprintsOnANewPageAndSummaryAlignsToBottom) {
  ReportFixture f(100);
  for (const char16_t* n : {u"a1", u"a2", u"a3", u"b1"}) f.AddRecord(n, 0, 0, std::u16string(1, n[0]));
  auto* group = new TQRGroup(&f.Form());
  group->SetBandType(rbGroupHeader);
  static_cast<TControl*>(group)->SetParent(&f.Report());
  group->Size().SetHeight(10);
  group->SetExpression(u"GRUPO");
  group->SetReprintOnNewPage(true);
  f.AddExpr(*group, u"'[' + GRUPO");
  f.AddDBText(f.Detail(), u"NOMBRE");
  auto& summary = f.AddBand(rbSummary, 10);
  summary.SetAlignToBottom(true);
  f.AddLabel(summary, u"end");
  const auto& pages = f.Generate();
  ASSERT_EQ(pages.size(), 2u);
  // The group header takes 10 mm and a1 and a2 take 100 mm each, 210 mm in all. a3 would reach 310
  // mm on a 297 mm page, so it moves to page two, where the header "[a" prints again before it.
  EXPECT_EQ(TextsOf(pages[0]), (Texts{u"[a", u"a1", u"a2"}));
  EXPECT_EQ(TextsOf(pages[1]), (Texts{u"[a", u"a3", u"[b", u"b1", u"end"}));
  // The summary is aligned to the bottom of the page: 297 - 10 = 287, not directly under b1.
  EXPECT_DOUBLE_EQ(FindText(pages[1], u"end")->Box.Top.Value, 287);
}

TEST(QRLayoutEngine, StringsBandPrintsOncePerItem) {
  ReportFixture f(5);
  f.AddRecords(2);
  f.AddDBText(f.Detail(), u"NOMBRE");
  auto* strings = new TQRStringsBand(&f.Form());
  strings->SetName(u"Lineas");
  strings->SetBandType(rbDetail);
  static_cast<TControl*>(strings)->SetParent(&f.Report());
  strings->Size().SetHeight(5);
  strings->Items().Add(u"x");
  strings->Items().Add(u"y");
  f.AddExpr(*strings, u"'-' + LINEAS");
  const auto& pages = f.Generate();
  // The strings band follows each detail record and prints once per item. The expression reads the
  // current item under the band's name, LINEAS.
  EXPECT_EQ(TextsOf(pages.at(0)), (Texts{u"R1", u"-x", u"-y", u"R2", u"-x", u"-y"}));
  // R1, "-x" and "-y" take 5 mm each, so R2 starts at 15 mm.
  EXPECT_DOUBLE_EQ(FindText(pages[0], u"R2")->Box.Top.Value, 15);
}

TEST(QRLayoutEngine, PrintIfEmpty) {
  for (bool printIfEmpty : {true, false}) {
    ReportFixture f(10);
    f.Report().SetPrintIfEmpty(printIfEmpty);
    f.AddLabel(f.AddBand(rbTitle, 10), u"title");
    f.AddLabel(f.Detail(), u"detail");
    // With no records, the title prints only if PrintIfEmpty is set; otherwise no page is made at
    // all.
    const auto& pages = f.Generate();
    if (printIfEmpty) {
      ASSERT_EQ(pages.size(), 1u);
      EXPECT_EQ(TextsOf(pages[0]), Texts{u"title"});
    } else {
      EXPECT_TRUE(pages.empty());
    }
  }
}

TEST(QRLayoutEngine, BlankRecordsPrintEmptyDataFieldsAndKeepTheirCell) {
  ReportFixture f(37);
  f.Report().Page().SetColumns(3);
  f.AddDBText(f.Detail(), u"NOMBRE");
  f.AddLabel(f.Detail(), u"free", 0, 10);
  f.Data().Append();
  f.Data().Post();  // a blank record leads
  f.AddRecord(u"first");
  const auto& pages = f.Generate();
  const QRTextItem* first = FindText(pages.at(0), u"first");
  ASSERT_NE(first, nullptr);
  // The leading blank record still fills the first 37 mm cell, so "first" starts at 37 mm.
  EXPECT_DOUBLE_EQ(first->Box.Top.Value, 37);
  // Two records with two texts each make 4 items. The blank record's empty NOMBRE stays as a text
  // item.
  EXPECT_EQ(pages[0].Texts().size(), 4u);  // two empty-valued texts stay as items
}

TEST(QRLayoutEngine, AutoSizeAndAlignmentSetTheTextBox) {
  ReportFixture f(10);
  f.AddRecord(u"x");
  auto& left = f.AddLabel(f.Detail(), u"Left", 10);
  left.SetAutoSize(true);
  auto& right = f.AddLabel(f.Detail(), u"Right", 10);
  right.SetAutoSize(true);
  right.SetAlignment(TAlignment::taRightJustify);
  const auto& pages = f.Generate();
  const QRTextItem* l = FindText(pages.at(0), u"Left");
  const QRTextItem* r = FindText(pages.at(0), u"Right");
  EXPECT_DOUBLE_EQ(l->Box.Left.Value, 10);
  EXPECT_LT(l->Box.Width.Value, 40);
  EXPECT_GT(l->Box.Width.Value, 3);
  // The auto-sized right-justified label shrinks toward its right edge, which stays at 50 mm.
  EXPECT_NEAR(r->Box.Right().Value, 50, 1e-9);  // the right edge holds
  EXPECT_EQ(r->HAlign, QRHAlign::Right);
}

// Report text is as wide as the font it names makes it, wherever it runs:
// "Precio" measures 5805 units of 2048 per em in Arial and 5232 in Times New
// Roman (their published advance widths), which a stand-in font must keep.
TEST(QRLayoutEngine, TextIsAsWideAsTheFontItNames) {
  struct Case {
    const char16_t* family;
    int advance;  // units of 2048 per em
  };
  const Case cases[] = {{u"Arial", 5805}, {u"Times New Roman", 5232}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(c.family).toStdString());
    ReportFixture f(10);
    f.AddRecord(u"x");
    auto& label = f.AddLabel(f.Detail(), u"Precio");
    label.SetAutoSize(true);
    label.Font().SetName(c.family);
    label.Font().SetHeight(-40);  // an em of 40 pixels of the forms' 96 per inch
    const QRTextItem* text = FindText(f.Generate().at(0), u"Precio");
    ASSERT_NE(text, nullptr);
    // A 40-pixel em at 96 per inch is 40 × 25.4 / 96 ≈ 10.58 mm. For Arial, "Precio" is 5805 /
    // 2048 × 10.58 ≈ 30.00 mm; for Times New Roman, 5232 / 2048 × 10.58 ≈ 27.04 mm. Both are
    // checked to within 0.1 mm.
    const double emMm = 40 * 25.4 / 96;
    EXPECT_NEAR(text->Box.Width.Value, c.advance / 2048.0 * emMm, 0.1);
  }
}

TEST(QRLayoutEngine, StretchingMemoGrowsItsBand) {
  ReportFixture f(10);
  f.AddRecords(2);
  auto* memo = new TQRMemo(&f.Form());
  static_cast<TControl*>(memo)->SetParent(&f.Detail());
  memo->Size().SetWidth(100);
  memo->Size().SetHeight(5);
  memo->SetAutoSize(false);
  memo->SetAutoStretch(true);
  memo->SetParentFont(false);
  memo->Font().SetName(u"DejaVu Sans");
  memo->Font().SetSize(10);
  for (const char16_t* line : {u"one", u"two", u"three", u"four", u"five", u"six"}) memo->Lines().Add(line);
  f.AddDBText(f.Detail(), u"NOMBRE", 120);
  const auto& pages = f.Generate();
  const double second = FindText(pages.at(0), u"R2")->Box.Top.Value;
  // Six 10-point lines stretch the memo and the first band, so R2 starts below 20 mm instead of at
  // 10 mm.
  EXPECT_GT(second, 20);                        // six 10-point lines are taller than 10 mm
  EXPECT_NEAR(memo->Size().Height(), 5, 1e-9);  // the model keeps its own size
}

TEST(QRLayoutEngine, CompositeReportRunsItsReportsIntoOneJob) {
  ReportFixture a(10), b(10);
  a.AddRecords(2);
  b.AddRecord(u"B1");
  a.AddDBText(a.Detail(), u"NOMBRE");
  b.AddDBText(b.Detail(), u"NOMBRE");
  TQRCompositeReport composite(nullptr);
  // The reports are added in OnAddReports, which runs during GenerateComposite. Their order sets
  // the order of their pages in the single job.
  composite.OnAddReports = [&](TComponent*) {
    composite.Reports().push_back(&a.Report());
    composite.Reports().push_back(&b.Report());
  };
  TQRPrinter printer;
  QRLayoutEngine::GenerateComposite(composite, printer);
  ASSERT_EQ(printer.PageCount(), 2);
  EXPECT_EQ(TextsOf(printer.Page(1)), (Texts{u"R1", u"R2"}));
  // Each report starts on its own page, numbered on in the same printer from 1.
  EXPECT_EQ(TextsOf(printer.Page(2)), (Texts{u"B1"}));
  EXPECT_EQ(printer.Status(), mpFinished);
}

TEST(QRLayoutEngine, BadExpressionStopsThePassWithItsText) {
  ReportFixture f(10);
  f.AddRecords(1);
  f.AddExpr(f.Detail(), u"PRECIO +");
  try {
    f.Generate();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    // The syntax error in the control's expression stops generation as EConvertError carrying the
    // expression text. The printer is still left finished afterwards.
    EXPECT_NE(e.Message.find(u"PRECIO +"), UnicodeString::npos);
  }
  EXPECT_EQ(f.Printer().Status(), mpFinished);
}

}  // namespace
