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
  const int p = edit->SelStart();
  const int selection = edit->SelLength();
  const bool shifted = shift.Contains(ssShift);
  const int shown = static_cast<int>(edit->Text().size());
  AnsiString code = FCode;
  auto store = [&](int cursor) {
    SetCode(code);
    edit->SetText(FCode.ToUnicode());
    edit->SetModified(true);
    edit->SetSelStart(cursor);
  };

  switch (key) {
    case VK_RETURN:
      edit->SetText(ExpandCode().ToUnicode());
      edit->SetModified(true);
      edit->SetSelStart(GetCodeLength());
      return;
    case VK_SHIFT:
    case VK_ESCAPE:
      return;
    case VK_END:
      if (!shifted) edit->SetSelStart(shown);
      return;
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
      if (shifted) return;
      if (key == VK_HOME) edit->SetSelStart(0);
      if (key == VK_LEFT) edit->SetSelStart(p > 0 ? p - 1 : 0);
      if (key == VK_RIGHT) edit->SetSelStart(p < shown ? p + 1 : shown);
      break;
    case VK_BACK:
      if (!code.IsEmpty() && (p > 0 || selection > 0)) {
        if (selection > 0) {
          code.Delete(p + 1, selection);
          store(p);
        } else {
          code.Delete(p, 1);
          store(p - 1);
        }
      }
      break;
    case VK_DELETE:
      if (!code.IsEmpty() && (p < FLength || selection > 0)) {
        code.Delete(p + 1, selection > 0 ? selection : 1);
        store(p);
      }
      break;
    case VK_DECIMAL:
    case VK_OEM_PERIOD:
      FDotPos = p;
      break;
    default: {
      int digit = -1;
      if (key >= '0' && key <= '9') digit = key - '0';
      if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) digit = key - VK_NUMPAD0;
      if (digit >= 0 && (GetCodeLength() < FLength || selection > 0)) {
        if (selection > 0) code.Delete(p + 1, selection);
        code.Insert(AnsiString(static_cast<char>('0' + digit)), p + 1);
        store(p + 1);
      }
      break;
    }
  }
  key = 0;
}
