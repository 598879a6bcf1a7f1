/*
 * A band holding its Items list through an owned pointer, a master component and a PrintBefore
 * flag that is off by default.
 */
#pragma once
// A detail band printed once per line of its Items.

#include <memory>

#include "platform/report/TQRCustomBand.h"

class TStrings;

class TQRStringsBand : public TQRCustomBand {
 public:
  explicit TQRStringsBand(TComponent* owner);
  ~TQRStringsBand() override;
  const char* ClassName() const override { return "TQRStringsBand"; }

  // Items dereferences items_ without a check, so it relies on the list having been made.
  TStrings& Items() { return *items_; }
  const TStrings& Items() const { return *items_; }
  TComponent* Master() const { return master_; }
  void SetMaster(TComponent* master);
  bool PrintBefore() const { return printBefore_; }
  void SetPrintBefore(bool v) { printBefore_ = v; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<TStrings> items_;
  // Held as a plain pointer, null until SetMaster is called.
  TComponent* master_ = nullptr;
  bool printBefore_ = false;
};
