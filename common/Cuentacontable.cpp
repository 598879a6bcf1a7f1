/*
 * Holds a fixed-length accounting code typed into a mask edit, where the point key marks where
 * Enter inserts zeros instead of entering the code. SetCode keeps the completeness flag up to
 * date. Enter expands the code, and other keys go to the shared code editor.
 */
#include "common/Cuentacontable.h"

#include "common/Uutilidades.h"
#include "platform/ui/TCustomMaskEdit.h"

TCuentaContable::TCuentaContable(int length) : FLength(length) {
  Clear();
}

TCuentaContable::~TCuentaContable() = default;

void TCuentaContable::Clear() {
  FComplete = false;
  FDotPos = -1;
  SetCode(AnsiString());
}

void TCuentaContable::SetCode(AnsiString text) {
  FCode = text;
  FComplete = FCode.Length() == FLength;
}

AnsiString TCuentaContable::ExpandCode() {
  // A point recorded behind the end of the code (characters removed after it
  // was pressed) stands at the end, so the code still fills to its length.
  if (FDotPos < 0 || FDotPos > FCode.Length()) FDotPos = FCode.Length();
  // For length 10, the code 435 with the point at 2 keeps 43 and pads 5 to eight places, giving
  // 4300000005. With no point the zeros go at the end, giving 4350000000.
  const int rightWidth = FLength - FDotPos;
  const AnsiString left = FCode.SubString(1, FDotPos);
  const AnsiString right = FCode.SubString(FDotPos + 1, rightWidth);
  const AnsiString result = left + ZeroPad(right, rightWidth);
  SetCode(result);
  return result;
}

void TCuentaContable::CodeKeyDown(QObject* sender, WORD& key, TShiftState shift) {
  auto* edit = qobject_cast<TCustomMaskEdit*>(sender);
  if (edit == nullptr) return;
  switch (key) {
    case VK_RETURN:
      edit->SetText(ExpandCode().ToUnicode());
      edit->SetModified(true);
      edit->SetSelStart(GetCodeLength());
      return;
    case VK_DECIMAL:
    case VK_OEM_PERIOD:
      // Only the caret position is remembered and the key is swallowed, so a point never enters
      // the code.
      FDotPos = edit->SelStart();
      key = 0;
      return;
  }
  AnsiString code = FCode;
  const auto store = [&](int cursor) {
    SetCode(code);
    edit->SetText(FCode.ToUnicode());
    edit->SetModified(true);
    edit->SetSelStart(cursor);
  };
  if (EditCodeKey(*edit, key, shift, code, FLength, store)) key = 0;
}
