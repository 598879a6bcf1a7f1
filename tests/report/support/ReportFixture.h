#pragma once
// A small report on a form, bound to a memory data set, for engine tests:
// the form owns the report, its bands and controls, as a format file would.

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/QRPage.h"
#include "platform/report/TQRPrinter.h"
#include "platform/report/TQuickRep.h"

class TQRCustomBand;
class TQRDBText;
class TQRExpr;
class TQRLabel;

class ReportFixture {
 public:
  // A4, margins 0, units mm, a detail band `detailHeightMm` high and 210 wide.
  explicit ReportFixture(double detailHeightMm = 10);
  ~ReportFixture();

  TComponent& Form() { return *form_; }
  TQuickRep& Report() { return *report_; }
  TJvMemoryData& Data() { return *data_; }
  TQRCustomBand& Detail() { return *detail_; }

  // Fields NOMBRE (text), PRECIO (float), FECHA (date), GRUPO (text).
  void AddRecord(const std::u16string& nombre, double precio = 0, double fecha = 0,
                 const std::u16string& grupo = u"");
  void AddRecords(int count);  // "R1", "R2", ... with PRECIO = n

  // A band of the type on the report, `heightMm` high.
  TQRCustomBand& AddBand(TQRBandType type, double heightMm);
  // Controls at (left, top) mm on a band, 40 x 5 mm, AutoSize off.
  TQRLabel& AddLabel(TQRCustomBand& band, const std::u16string& caption, double left = 0, double top = 0);
  TQRDBText& AddDBText(TQRCustomBand& band, const std::u16string& field, double left = 0, double top = 0);
  TQRExpr& AddExpr(TQRCustomBand& band, const std::u16string& expression, double left = 0, double top = 0);

  // Generates the pages (one pass).
  const std::vector<QRPage>& Generate();
  TQRPrinter& Printer() { return printer_; }

 private:
  std::unique_ptr<TComponent> form_;
  TQuickRep* report_ = nullptr;
  TJvMemoryData* data_ = nullptr;
  TQRCustomBand* detail_ = nullptr;
  TQRPrinter printer_;
};

// A text of a page, found by its content; nullptr when absent.
const QRTextItem* FindText(const QRPage& page, const std::u16string& text);
// The texts of a page in drawing order.
std::vector<std::u16string> TextsOf(const QRPage& page);
