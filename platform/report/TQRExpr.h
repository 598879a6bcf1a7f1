#pragma once
// The value of an expression, formatted with Mask when it is a number.

#include "platform/report/TQRCustomLabel.h"

class TQRExpr : public TQRCustomLabel {
 public:
  explicit TQRExpr(TComponent* owner) : TQRCustomLabel(owner) {}
  const char* ClassName() const override { return "TQRExpr"; }

  const UnicodeString& Expression() const { return expression_; }
  void SetExpression(const UnicodeString& v) { expression_ = v; }
  const UnicodeString& Mask() const { return mask_; }
  void SetMask(const UnicodeString& v) { mask_ = v; }
  // The report or sub-detail whose records aggregate functions count.
  TComponent* Master() const { return master_; }
  void SetMaster(TComponent* master);
  bool ResetAfterPrint() const { return resetAfterPrint_; }
  void SetResetAfterPrint(bool v) { resetAfterPrint_ = v; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  UnicodeString expression_;
  UnicodeString mask_;
  TComponent* master_ = nullptr;
  bool resetAfterPrint_ = false;
};
