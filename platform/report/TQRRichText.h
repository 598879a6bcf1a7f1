/*
 * A printable control holding formatted text, whose lines live in a TStrings reached through the
 * owned pointer lines_.
 */
#pragma once
// Formatted text (rich text lines).

#include <memory>

#include "platform/report/TQRPrintable.h"

class TStrings;

class TQRRichText : public TQRPrintable {
 public:
  explicit TQRRichText(TComponent* owner);
  ~TQRRichText() override;
  const char* ClassName() const override { return "TQRRichText"; }

  TStrings& Lines() { return *lines_; }
  const TStrings& Lines() const { return *lines_; }

 private:
  std::unique_ptr<TStrings> lines_;
};
