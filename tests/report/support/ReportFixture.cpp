/*
 * Builds a small report harness for layout tests. The constructor prepares the Qt application and
 * the layout engine, then creates a form that owns a four-field memory data set and an A4
 * millimetre report with zero margins bound to it, and finally adds the detail band. Tests then
 * append records and add bands and controls, each owned by the form and parented to the report or
 * a band. Generate lays the report out into the fixture's own printer and returns its pages, which
 * FindText and TextsOf inspect, so records and controls must be in place before Generate is
 * called.
 */
#include "tests/report/support/ReportFixture.h"

#include <QString>

#include "platform/classes/TControl.h"
#include "platform/data/TField.h"
#include "platform/report/QRLayoutEngine.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/report/TQRLabel.h"
#include "tests/report/support/ReportTestApp.h"

ReportFixture::ReportFixture(double detailHeightMm) {
  // Comes first: fonts and painting need the application object before any report component is
  // made.
  EnsureReportTestApp();
  QRLayoutEngine::Install();
  // The form is the only component held by value; the data set, report, bands and controls are
  // created with it as owner and are never deleted here, so the defaulted destructor relies on the
  // form releasing them.
  form_ = std::make_unique<TComponent>(nullptr);
  form_->SetName(u"Form");
  data_ = new TJvMemoryData(form_.get());
  data_->SetName(u"Memdata");
  data_->FieldDefs().Add(u"NOMBRE", TFieldType::ftString, 40);
  data_->FieldDefs().Add(u"PRECIO", TFieldType::ftFloat);
  data_->FieldDefs().Add(u"FECHA", TFieldType::ftDateTime);
  data_->FieldDefs().Add(u"GRUPO", TFieldType::ftString, 10);
  // Opened only after all field definitions are added; Append in AddRecord needs an open data set.
  data_->Open();
  report_ = new TQuickRep(form_.get());
  report_->SetName(u"QuickRep");
  report_->SetUnits(MM);
  report_->Page().SetPaperSize(A4);
  report_->Page().SetTopMargin(0);
  report_->Page().SetBottomMargin(0);
  report_->Page().SetLeftMargin(0);
  report_->Page().SetRightMargin(0);
  report_->SetDataSet(data_);
  // Needs report_ to exist already, since AddBand parents the new band to it.
  detail_ = &AddBand(rbDetail, detailHeightMm);
}

ReportFixture::~ReportFixture() = default;

void ReportFixture::AddRecord(const std::u16string& nombre, double precio, double fecha,
                              const std::u16string& grupo) {
  data_->Append();
  data_->FieldByName(u"NOMBRE")->SetAsString(nombre);
  data_->FieldByName(u"PRECIO")->SetAsFloat(precio);
  // A date of 0 leaves FECHA unassigned, so this method cannot store the serial date 0 itself.
  if (fecha != 0) data_->FieldByName(u"FECHA")->SetAsDateTime(fecha);
  data_->FieldByName(u"GRUPO")->SetAsString(grupo);
  data_->Post();
}

void ReportFixture::AddRecords(int count) {
  // For example, count 3 appends R1, R2 and R3 with PRECIO 1, 2 and 3; a count of 0 or less
  // appends nothing.
  for (int i = 1; i <= count; ++i)
    AddRecord(std::u16string(u"R").append(QString::number(i).toStdU16String()), i);
}

TQRCustomBand& ReportFixture::AddBand(TQRBandType type, double heightMm) {
  auto* band = new TQRBand(form_.get());
  band->SetBandType(type);
  static_cast<TControl*>(band)->SetParent(report_);
  band->Size().SetHeight(heightMm);
  // 210 mm is the full A4 width, which the zero margins leave printable.
  band->Size().SetWidth(210);
  return *band;
}

namespace {
// Shared placement for every control kind: parented to the band, given a fixed 40 x 5 mm box and a
// fixed font.
template <typename T>
T& Place(TComponent* owner, TQRCustomBand& band, double left, double top) {
  auto* c = new T(owner);
  static_cast<TControl*>(c)->SetParent(&band);
  c->Size().SetLeft(left);
  c->Size().SetTop(top);
  c->Size().SetWidth(40);
  c->Size().SetHeight(5);
  // With AutoSize off, the text cannot resize the box set above.
  c->SetAutoSize(false);
  c->Font().SetName(u"DejaVu Sans");
  c->Font().SetSize(10);
  // Keeps the font set here instead of the band's.
  c->SetParentFont(false);
  return *c;
}
}  // namespace

TQRLabel& ReportFixture::AddLabel(TQRCustomBand& band, const std::u16string& caption, double left,
                                  double top) {
  auto& l = Place<TQRLabel>(form_.get(), band, left, top);
  l.SetCaption(caption);
  return l;
}

TQRDBText& ReportFixture::AddDBText(TQRCustomBand& band, const std::u16string& field, double left,
                                    double top) {
  auto& t = Place<TQRDBText>(form_.get(), band, left, top);
  t.SetDataSet(data_);
  t.SetDataField(field);
  return t;
}

TQRExpr& ReportFixture::AddExpr(TQRCustomBand& band, const std::u16string& expression, double left,
                                double top) {
  auto& e = Place<TQRExpr>(form_.get(), band, left, top);
  e.SetExpression(expression);
  return e;
}

const std::vector<QRPage>& ReportFixture::Generate() {
  // One layout pass; the pages stay in printer_, and a reference to them is returned.
  QRLayoutEngine::Generate(*report_, printer_);
  return printer_.Pages();
}

// Returns the first item whose text matches exactly.
const QRTextItem* FindText(const QRPage& page, const std::u16string& text) {
  for (const QRTextItem* t : page.Texts()) {
    if (t->Text == text) return t;
  }
  return nullptr;
}

std::vector<std::u16string> TextsOf(const QRPage& page) {
  std::vector<std::u16string> out;
  for (const QRTextItem* t : page.Texts()) out.push_back(t->Text);
  return out;
}
