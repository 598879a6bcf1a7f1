/*
 * Declares a printable picture control that owns its picture; by default it neither centres nor
 * stretches, and its constructor turns auto-size off.
 */
#pragma once
// A fixed picture.

#include <memory>

#include "platform/classes/TPicture.h"
#include "platform/report/TQRPrintable.h"

class TQRImage : public TQRPrintable {
 public:
  explicit TQRImage(TComponent* owner);
  ~TQRImage() override;
  const char* ClassName() const override { return "TQRImage"; }

  TPicture& Picture() { return *picture_; }
  const TPicture& Picture() const { return *picture_; }
  bool Center() const { return center_; }
  void SetCenter(bool v) { center_ = v; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v) { stretch_ = v; }

 private:
  // Created in the constructor, so Picture() dereferences a valid object.
  std::unique_ptr<TPicture> picture_;
  bool center_ = false;
  bool stretch_ = false;
};
