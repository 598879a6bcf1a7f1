#pragma once
// The preview control: shows one page of a printer object's pages at a zoom,
// with both scroll bars, and tells its owner (OnPageAvailable) each time the
// engine adds a page to the printer object.
//
// Page numbers and zoom follow the report engine's rules: a page number
// outside 1..page count and a zoom outside 2..2000 percent are ignored.
// After ZoomToFit or ZoomToWidth the page keeps fitting the control as it is
// shown, resized or given other pages, until a zoom is set.

#include <QScrollArea>
#include <functional>

class TQRPrinter;
class TQRPreviewImage;

class TQRPreview : public QScrollArea {
 public:
  explicit TQRPreview(QWidget* parent = nullptr);
  ~TQRPreview() override;

  // The printer object shown (not owned); nullptr detaches it.
  TQRPrinter* QRPrinter() const { return printer_; }
  void SetQRPrinter(TQRPrinter* printer);

  int PageNumber() const;
  void SetPageNumber(int pageNumber);
  int Zoom() const { return zoom_; }
  void SetZoom(int percent);
  void ZoomToFit();
  void ZoomToWidth();

  // The widget that draws the page (it keeps its own page number too).
  TQRPreviewImage& PreviewImage() { return *image_; }

  // (sender, page number of the page just added).
  std::function<void(TQRPreview* sender, int pageNumber)> OnPageAvailable;

  static constexpr int kMinZoom = 2;
  static constexpr int kMaxZoom = 2000;
  // Screen pixels per millimetre at zoom 100.
  static double ScreenPixelsPerMm();

 private:
  enum class TFit { None, Page, Width };
  void PageAdded(int pageNumber);
  int FitZoom(bool widthOnly) const;
  // Zoom of the fit in force (none: the zoom set), given to the page image.
  void ApplyZoom();
  void resizeEvent(QResizeEvent* event) override;
  TQRPrinter* printer_ = nullptr;
  TQRPreviewImage* image_ = nullptr;
  int zoom_ = 100;
  TFit fit_ = TFit::None;
};

class TQRPreviewImage : public QWidget {
 public:
  explicit TQRPreviewImage(QWidget* parent = nullptr);
  void SetPrinter(TQRPrinter* printer) { printer_ = printer; }
  int PageNumber() const { return pageNumber_; }
  // Out-of-range numbers are ignored, as on the control.
  void SetPageNumber(int pageNumber);
  void SetZoom(int percent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Resize();
  TQRPrinter* printer_ = nullptr;
  int pageNumber_ = 1;
  int zoom_ = 100;
};

// Makes the report engine's printer dialogs go through the application
// services' printer dialog (so tests can answer them). Safe to call again.
void InstallReportPrinterDialog();
