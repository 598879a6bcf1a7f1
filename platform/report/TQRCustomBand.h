#pragma once
// A band of the report: its type, its size in report units (pixel bounds
// beside it) and its events. Bands sit on the report (their parent) and are
// owned by the report's owner, as in a form file.

#include <memory>

#include "platform/classes/TEvent.h"
#include "platform/report/TQRBasePanel.h"
#include "platform/report/TQRSize.h"

enum TQRBandType {
  rbTitle,
  rbPageHeader,
  rbDetail,
  rbPageFooter,
  rbSummary,
  rbGroupHeader,
  rbGroupFooter,
  rbSubDetail,
  rbColumnHeader,
  rbOverlay,
  rbChild
};

class TQRCustomBand;
// BeforePrint (sender, print band: set false to skip it).
using TQRBandBeforePrintEvent = TEvent<void(TQRCustomBand* sender, bool& printBand)>;
// AfterPrint (sender, whether it printed).
using TQRBandAfterPrintEvent = TEvent<void(TQRCustomBand* sender, bool bandPrinted)>;

class TQRCustomBand : public TQRBasePanel {
 public:
  explicit TQRCustomBand(TComponent* owner);
  ~TQRCustomBand() override;
  const char* ClassName() const override { return "TQRCustomBand"; }

  TQRBandType BandType() const { return bandType_; }
  virtual void SetBandType(TQRBandType t) { bandType_ = t; }

  TQRSize& Size() { return *size_; }
  const TQRSize& Size() const { return *size_; }

  bool AlignToBottom() const { return alignToBottom_; }
  void SetAlignToBottom(bool v) { alignToBottom_ = v; }
  bool ForceNewColumn() const { return forceNewColumn_; }
  void SetForceNewColumn(bool v) { forceNewColumn_ = v; }
  bool ForceNewPage() const { return forceNewPage_; }
  void SetForceNewPage(bool v) { forceNewPage_ = v; }
  bool TransparentBand() const { return transparentBand_; }
  void SetTransparentBand(bool v) { transparentBand_ = v; }
  bool PreCaluculateBandHeight() const { return preCalculateBandHeight_; }
  void SetPreCaluculateBandHeight(bool v) { preCalculateBandHeight_ = v; }
  bool KeepOnOnePage() const { return keepOnOnePage_; }
  void SetKeepOnOnePage(bool v) { keepOnOnePage_ = v; }
  // A band printed together with this one (kept on the same page).
  TQRCustomBand* LinkBand() const { return linkBand_; }
  void SetLinkBand(TQRCustomBand* band);
  // The child band that follows this one, if any (found among the report's bands).
  TQRCustomBand* ChildBand() const;

  TQRBandBeforePrintEvent BeforePrint;
  TQRBandAfterPrintEvent AfterPrint;

  // The controls printed on this band, in order.
  int PrintableCount() const { return ControlCount(); }

  void SetBounds(int left, int top, int width, int height) override;
  void Loaded() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void BoundsChanged() override;

 private:
  void SizeChanged();
  void SizeFromBounds();
  void BoundsFromSize();
  TQRBandType bandType_ = rbTitle;
  std::unique_ptr<TQRSize> size_;
  bool alignToBottom_ = false;
  bool forceNewColumn_ = false;
  bool forceNewPage_ = false;
  bool transparentBand_ = false;
  bool preCalculateBandHeight_ = false;
  bool keepOnOnePage_ = false;
  TQRCustomBand* linkBand_ = nullptr;
  bool syncing_ = false;
  // A file being read gave the pixel bounds, the size.
  bool boundsRead_ = false;
  bool sizeRead_ = false;
};
