/*
 * Declares a label whose text is an owned list of lines, created by the constructor, with a switch
 * for dropping blank lines; it holds no data set or master reference.
 */
#pragma once
// Lines of text with expressions between braces, evaluated when printed.

#include <memory>

#include "platform/report/TQRCustomLabel.h"

class TStrings;

class TQRExprMemo : public TQRCustomLabel {
 public:
  explicit TQRExprMemo(TComponent* owner);
  ~TQRExprMemo() override;
  const char* ClassName() const override { return "TQRExprMemo"; }

  TStrings& Lines() { return *lines_; }
  const TStrings& Lines() const { return *lines_; }
  bool RemoveBlankLines() const { return removeBlankLines_; }
  void SetRemoveBlankLines(bool v) { removeBlankLines_ = v; }

 private:
  std::unique_ptr<TStrings> lines_;
  bool removeBlankLines_ = false;
};
