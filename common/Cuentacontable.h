#pragma once
// A fixed-length accounting-account code and its key-by-key editor for a
// read-only mask edit, with the point shorthand: the point marks where Enter
// fills the code with zeros (43, point, 5 gives 4300000005 for length 10).

#include <QObject>

#include "platform/rtl/AnsiString.h"
#include "platform/ui/Keys.h"

class TCuentaContable {
 public:
  explicit TCuentaContable(int length);
  ~TCuentaContable();
  TCuentaContable(const TCuentaContable&) = delete;
  TCuentaContable& operator=(const TCuentaContable&) = delete;

  void Clear();
  void SetCode(AnsiString text);
  int GetCodeLength() const { return FCode.Length(); }
  // Fills the code with zeros at the point (at the end when no point was
  // pressed); stores and returns it.
  AnsiString ExpandCode();
  // Key-down handler of the edit `sender` (a mask edit).
  void CodeKeyDown(QObject* sender, WORD& key, TShiftState shift);

  const AnsiString& Code() const { return FCode; }
  bool Complete() const { return FComplete; }
  int DotPos() const { return FDotPos; }
  int Length() const { return FLength; }

 private:
  AnsiString FCode;
  bool FComplete = false;
  int FDotPos = -1;
  int FLength = 0;
};
