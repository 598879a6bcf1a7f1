#pragma once
// A group header band: printed whenever its expression changes value; its
// footer band prints when the group ends.

#include "platform/report/TQRCustomBand.h"

class TQRGroup : public TQRCustomBand {
 public:
  explicit TQRGroup(TComponent* owner);
  const char* ClassName() const override { return "TQRGroup"; }

  const UnicodeString& Expression() const { return expression_; }
  void SetExpression(const UnicodeString& v) { expression_ = v; }
  TQRCustomBand* FooterBand() const { return footerBand_; }
  void SetFooterBand(TQRCustomBand* band);
  // The report or sub-detail whose records the group follows.
  TComponent* Master() const { return master_; }
  void SetMaster(TComponent* master);
  bool ReprintOnNewPage() const { return reprintOnNewPage_; }
  void SetReprintOnNewPage(bool v) { reprintOnNewPage_ = v; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  UnicodeString expression_;
  TQRCustomBand* footerBand_ = nullptr;
  TComponent* master_ = nullptr;
  bool reprintOnNewPage_ = false;
};
