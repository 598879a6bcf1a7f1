#pragma once
// A printable text: a caption or a value the subclass supplies. OnPrint gets
// the text about to print and may replace it.

#include "platform/classes/TEvent.h"
#include "platform/report/TQRPrintable.h"

enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

using TQRLabelOnPrintEvent = TEvent<void(TComponent* sender, UnicodeString& value)>;

class TQRCustomLabel : public TQRPrintable {
 public:
  explicit TQRCustomLabel(TComponent* owner) : TQRPrintable(owner) {}
  const char* ClassName() const override { return "TQRCustomLabel"; }

  const UnicodeString& Caption() const { return caption_; }
  void SetCaption(const UnicodeString& v) { caption_ = v; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v) { wordWrap_ = v; }
  TBiDiMode BiDiMode() const { return biDiMode_; }
  // A mode of its own: no longer the parent's, as in the class library.
  void SetBiDiMode(TBiDiMode v) {
    biDiMode_ = v;
    parentBiDiMode_ = false;
  }
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool v) { parentBiDiMode_ = v; }

  TQRLabelOnPrintEvent OnPrint;

 private:
  UnicodeString caption_;
  bool wordWrap_ = true;
  TBiDiMode biDiMode_ = bdLeftToRight;
  bool parentBiDiMode_ = true;
};
