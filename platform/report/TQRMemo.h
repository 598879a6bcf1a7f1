/*
 * Declares a label holding a list of lines it owns, created in its constructor and freed with it.
 */
#pragma once
// Several lines of fixed text.

#include <memory>

#include "platform/report/TQRCustomLabel.h"

class TStrings;

class TQRMemo : public TQRCustomLabel {
 public:
  explicit TQRMemo(TComponent* owner);
  ~TQRMemo() override;
  const char* ClassName() const override { return "TQRMemo"; }

  TStrings& Lines() { return *lines_; }
  const TStrings& Lines() const { return *lines_; }

 private:
  std::unique_ptr<TStrings> lines_;
};
