// The report model on its own: lengths in report units beside pixels, the
// page and its papers, the band switches, parents apart from owners, and
// references that go when what they point to is freed.
#include <gtest/gtest.h>

#include "platform/classes/TClassInfo.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/data/DataStreaming.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/ReportStreaming.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRChildBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRGroup.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQuickRep.h"

namespace {

// Checks the report model without printing. A report is placed on a streamed form, bands and
// controls are parented under it, and their sizes are read both in the report's units and in
// pixels. Each test builds its own form, which owns every component, so the form frees whatever
// the test does not delete itself. The band switches create and free bands that the form owns,
// while parent links alone decide which report and band a control belongs to. The last test writes
// the form to text, reads it into a new form and compares the geometry and the rewritten text.
struct UnitCase {
  TQRUnit units;
  double width;   // in those units
  double native;  // tenths of a millimetre
};

TEST(ReportModel, SizesAreKeptInTenthsOfAMillimetreAndReadInTheReportsUnits) {
  // Each row gives one width in its units and the same width in tenths of a millimetre: 70 mm is
  // 700, 2 in is 2 × 254 = 508, and 96 px at 96 dpi is one inch, so 254.
  const UnitCase cases[] = {
      {MM, 70.0, 700.0}, {Inches, 2.0, 508.0}, {Native, 123.0, 123.0}, {Pixels, 96.0, 254.0}};
  for (const UnitCase& c : cases) {
    TStreamedForm form(nullptr);
    auto* rep = new TQuickRep(&form);
    // Units are set on the report, and the band parented to it reads its Size back in those units.
    rep->SetParent(&form);
    rep->SetUnits(c.units);
    auto* band = new TQRBand(&form);
    band->SetParent(rep);
    band->Size().SetWidth(c.width);
    EXPECT_DOUBLE_EQ(band->Size().NativeWidth(), c.native) << c.units;
    EXPECT_DOUBLE_EQ(band->Size().Width(), c.width) << c.units;
    // The control's pixel width must equal the conversion of the stored tenths, whatever unit the
    // width was given in.
    EXPECT_EQ(band->Width(), QRNativeToPixels(c.native)) << c.units;
  }
}

TEST(ReportModel, PixelBoundsAndSizeFollowEachOther) {
  TStreamedForm form(nullptr);
  auto* rep = new TQuickRep(&form);
  rep->SetParent(&form);
  auto* band = new TQRBand(&form);
  band->SetParent(rep);
  auto* label = new TQRLabel(&form);
  label->SetParent(band);
  // Pixels go in and millimetres come out at 96 dpi: 8 px is 8 × 25.4 / 96 ≈ 2.1167 mm, 40 px ≈
  // 10.5833 mm and 17 px ≈ 4.4979 mm, which also shows millimetres are the default units.
  label->SetBounds(8, 40, 49, 17);
  EXPECT_NEAR(label->Size().Left(), 2.1166666, 1e-6);
  EXPECT_NEAR(label->Size().Top(), 10.5833333, 1e-6);
  EXPECT_NEAR(label->Size().Height(), 4.4979166, 1e-6);
  // 50 mm is 50 / 25.4 × 96 ≈ 188.98 px, rounded to 189.
  label->Size().SetWidth(50.0);  // mm
  EXPECT_EQ(label->Width(), 189);
  EXPECT_EQ(label->Left(), 8);  // the others stay
  // The form owns the label, yet its report and band are found through its parents.
  EXPECT_EQ(label->ParentReport(), rep);
  EXPECT_EQ(label->ParentBand(), band);
}

TEST(ReportModel, PaperSetsThePageSizeAndOnlyCustomKeepsItsOwn) {
  // A report with no owner or parent still has a page, which starts as A4 portrait.
  TQuickRep rep(nullptr);
  TQRPage& page = rep.Page();
  EXPECT_EQ(page.PaperSize(), A4);
  EXPECT_DOUBLE_EQ(page.Width(), 210);
  // A4 at 96 dpi: 210 mm ≈ 793.7 px and 297 mm ≈ 1122.5 px, rounded to 794 and 1123.
  EXPECT_EQ(rep.Width(), 794);  // the page in pixels, as form files hold it
  EXPECT_EQ(rep.Height(), 1123);
  page.SetOrientation(poLandscape);
  EXPECT_DOUBLE_EQ(page.Width(), 297);
  EXPECT_DOUBLE_EQ(page.Length(), 210);
  EXPECT_EQ(rep.Width(), 1123);
  page.SetWidth(100);  // not for a standard paper
  EXPECT_DOUBLE_EQ(page.Width(), 297);
  // A5 keeps the landscape orientation set above, so its 148 × 210 mm sheet reads as 210 wide and
  // 148 long.
  page.SetPaperSize(A5);
  EXPECT_DOUBLE_EQ(page.Width(), 210);
  EXPECT_DOUBLE_EQ(page.Length(), 148);
  page.SetPaperSize(Custom);
  page.SetWidth(100);
  page.SetLength(50);
  EXPECT_DOUBLE_EQ(page.Width(), 100);
  EXPECT_DOUBLE_EQ(page.Length(), 50);
  // Zero columns is raised to one.
  page.SetColumns(0);
  EXPECT_EQ(page.Columns(), 1);
  rep.SetUnits(Inches);
  // The page keeps millimetres and reads them in the report's units, so after switching to inches
  // the 100 mm width reads 100 / 25.4 while WidthMm stays 100.
  EXPECT_NEAR(page.Width(), 100 / 25.4, 1e-12);
  EXPECT_DOUBLE_EQ(page.WidthMm(), 100);
}

TEST(ReportModel, BandSwitchesCreateAndFreeBandsOwnedByTheReportsOwner) {
  TStreamedForm form(nullptr);
  auto* rep = new TQuickRep(&form);
  rep->SetName(u"QuickRep");
  rep->SetParent(&form);
  EXPECT_FALSE(rep->Bands().HasDetail());
  rep->Bands().SetHasDetail(true);
  ASSERT_TRUE(rep->Bands().HasDetail());
  TQRCustomBand* band = rep->BandOfType(rbDetail);
  // The new band belongs to the report's owner, the form, and is only parented to the report; its
  // name comes from the band type and a number.
  EXPECT_EQ(band->Owner(), &form);
  EXPECT_EQ(band->Parent(), rep);
  EXPECT_EQ(band->Name(), u"DetailBand1");
  band->SetName(u"DetailBand");
  // Turning on a switch that is already on adds no second band.
  rep->Bands().SetHasDetail(true);  // already there
  EXPECT_EQ(rep->BandList().size(), 1u);
  rep->Bands().SetHasTitle(true);
  EXPECT_EQ(rep->BandList().size(), 2u);
  rep->Bands().SetHasDetail(false);
  // Turning the switch off frees the band, looked up here by the name it got after creation.
  EXPECT_EQ(form.FindComponent(u"DetailBand"), nullptr);
  EXPECT_EQ(rep->BandList().size(), 1u);
}

TEST(ReportModel, FreeingReportsBandsAndDataSetsLeavesNoDanglingReference) {
  TStreamedForm form(nullptr);
  // The form owns six components here; the counts after each delete below trace what each free
  // takes with it.
  auto* data = new TJvMemoryData(&form);
  auto* rep = new TQuickRep(&form);
  rep->SetParent(&form);
  rep->SetDataSet(data);
  auto* band = new TQRBand(&form);
  band->SetParent(rep);
  auto* child = new TQRChildBand(&form);
  child->SetParent(rep);
  child->SetParentBand(band);
  EXPECT_EQ(band->ChildBand(), child);
  auto* group = new TQRGroup(&form);
  group->SetParent(rep);
  group->SetMaster(rep);
  auto* text = new TQRDBText(&form);
  text->SetParent(band);
  text->SetDataSet(data);

  // Freeing the data set clears every reference to it, both the report's and the field text's.
  delete data;
  EXPECT_EQ(rep->DataSet(), nullptr);
  EXPECT_EQ(text->DataSet(), nullptr);
  delete band;  // takes its controls with it
  EXPECT_EQ(child->ParentBand(), nullptr);
  // Six, less the data set, the band and its text, leaves three: the report, the child band and
  // the group.
  EXPECT_EQ(form.ComponentCount(), 3);
  delete rep;  // and the report its bands
  // The child band and the group go with the report even though the form, not the report, owns
  // them.
  EXPECT_EQ(form.ComponentCount(), 0);
}

// A report built in code, as a new label format is built, comes back from
// its file with the same geometry.
TEST(ReportModel, ReportBuiltInCodeReadsBackTheSame) {
  // Streaming classes are registered before reading so the class names in the text can be made
  // into objects again.
  RegisterDataStreaming();
  RegisterReportStreaming();
  for (const char* c : {"TStreamedForm", "TQuickRep", "TQRBand", "TQRLabel", "TQRDBText"}) RegisterClass(c);
  TStreamedForm form(nullptr);
  form.SetName(u"FImpresionEtiquetas");
  auto* rep = new TQuickRep(&form);
  rep->SetName(u"QuickRep");
  rep->SetParent(&form);
  rep->SetUnits(MM);
  rep->Bands().SetHasDetail(true);
  rep->BandOfType(rbDetail)->SetName(u"DetailBand");
  rep->SetReportTitle(u"Estanter\u00eda 70x37");
  rep->Page().SetPaperSize(Custom);
  rep->Page().SetWidth(215.5);
  rep->Page().SetLength(300.25);
  rep->Page().SetTopMargin(10.5);
  rep->Page().SetBottomMargin(10.5);
  rep->Page().SetLeftMargin(5);
  rep->Page().SetRightMargin(5);
  rep->Page().SetColumns(3);
  rep->Page().SetColumnSpace(2.5);
  rep->BandOfType(rbDetail)->Size().SetWidth(70);
  rep->BandOfType(rbDetail)->Size().SetHeight(37);
  rep->SetHint(u"37");
  auto* label = new TQRLabel(&form);
  label->SetName(u"LTexto_00");
  label->SetParent(rep->BandOfType(rbDetail));
  // Bounds are given in pixels and must read back as the same pixels after the round trip.
  label->SetBounds(12, 30, 100, 17);
  label->SetCaption(u"Oferta");
  label->SetTag(-1);

  const std::string text = TFormStreamer::WriteComponentToText(form);
  TStreamedForm back(nullptr);
  TFormStreamer::ReadComponentFromText(text, back);
  auto* rep2 = dynamic_cast<TQuickRep*>(back.FindComponent(u"QuickRep"));
  ASSERT_NE(rep2, nullptr);
  EXPECT_EQ(rep2->ReportTitle(), u"Estanter\u00eda 70x37");
  EXPECT_EQ(rep2->Page().PaperSize(), Custom);
  EXPECT_NEAR(rep2->Page().Width(), 215.5, 1e-12);
  EXPECT_NEAR(rep2->Page().Length(), 300.25, 1e-12);
  EXPECT_NEAR(rep2->Page().TopMargin(), 10.5, 1e-12);
  EXPECT_NEAR(rep2->Page().ColumnSpace(), 2.5, 1e-12);
  EXPECT_EQ(rep2->Page().Columns(), 3);
  EXPECT_EQ(rep2->Hint(), u"37");
  TQRCustomBand* band = rep2->BandOfType(rbDetail);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->Name(), u"DetailBand");
  EXPECT_NEAR(band->Size().Width(), 70, 1e-12);
  EXPECT_NEAR(band->Size().Height(), 37, 1e-12);
  ASSERT_EQ(band->ControlCount(), 1);
  auto* label2 = dynamic_cast<TQRLabel*>(band->Controls(0));
  ASSERT_NE(label2, nullptr);
  EXPECT_EQ(label2->Left(), 12);
  EXPECT_EQ(label2->Top(), 30);
  EXPECT_EQ(label2->Tag(), -1);
  // Writing the read form again must give exactly the same text, so a round trip neither loses nor
  // adds anything.
  EXPECT_EQ(TFormStreamer::WriteComponentToText(back), text);
}

}  // namespace
