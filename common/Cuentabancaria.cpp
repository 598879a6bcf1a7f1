/*
 * Keeps a 20-character bank account cut into bank, branch, check digits and number, computes its
 * two check digits by weighted sums modulo 11, and drives a mask edit key by key. Enter completes
 * the number and offers to correct wrong check digits. Every other key goes to the shared code
 * editor, whose changes are cut into parts again by SetAccount.
 */
#include "common/Cuentabancaria.h"

#include "common/Uutilidades.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TCustomMaskEdit.h"

namespace {

// 11 minus the weighted sum modulo 11, with 10 read as 1 and 11 as 0. A
// character that is no digit counts as 0: the editor never types one, but a
// loaded text may hold any.
char CheckDigit(const AnsiString& digits, const int* weights) {
  // For the number 0000000001 only the last weight counts: the sum is 6 and 11 - 6 gives '5'. For
  // bank and branch 00000000 the sum is 0, and 11 - 0 = 11 is read as '0'. A part shorter than its
  // weights uses only the first ones.
  int sum = 0;
  for (int i = 1; i <= digits.Length(); ++i) {
    const char c = digits[i];
    const int value = (c >= '0' && c <= '9') ? c - '0' : 0;
    sum += value * weights[i - 1];
  }
  int d = 11 - sum % 11;
  if (d == 10) d = 1;
  if (d == 11) d = 0;
  return static_cast<char>('0' + d);
}

constexpr int kBankWeights[8] = {4, 8, 5, 10, 9, 7, 3, 6};
constexpr int kNumberWeights[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};

}  // namespace

TCuentaBancariaOLD::TCuentaBancariaOLD() {
  Clear();
}

TCuentaBancariaOLD::~TCuentaBancariaOLD() = default;

void TCuentaBancariaOLD::Clear() {
  SetAccount(AnsiString());
}

void TCuentaBancariaOLD::SetAccount(AnsiString text) {
  FText = text;
  // The parts are fixed slices of the text: a short text leaves the later parts short or empty,
  // and characters past the twentieth stay only in FText.
  FBank = text.SubString(1, 4);
  FBranch = text.SubString(5, 4);
  FCheckDigits = text.SubString(9, 2);
  FNumber = text.SubString(11, 10);
  // Complete only at exactly FLength characters.
  FComplete = text.Length() == FLength;
}

AnsiString TCuentaBancariaOLD::GetAccount() const {
  return FBank + FBranch + FCheckDigits + FNumber;
}

int TCuentaBancariaOLD::GetAccountLength() const {
  return GetAccount().Length();
}

AnsiString TCuentaBancariaOLD::CompleteNumber() {
  AnsiString s = FBank + FBranch + FCheckDigits;
  // Pads only once the first ten characters are there: 2100, 0001, 12 and number 345 give the
  // number 0000000345.
  if (s.Length() == 10) FNumber = ZeroPad(FNumber, 10);
  s += FNumber;
  SetAccount(s);
  return s;
}

AnsiString TCuentaBancariaOLD::ComputeCheckDigits() const {
  const AnsiString bankBranch = FBank + FBranch;
  AnsiString result;
  result += bankBranch.IsEmpty() ? ' ' : CheckDigit(bankBranch, kBankWeights);
  result += FNumber.IsEmpty() ? ' ' : CheckDigit(FNumber, kNumberWeights);
  return result;
}

void TCuentaBancariaOLD::AccountKeyDown(QObject* sender, WORD& key, TShiftState shift) {
  auto* edit = qobject_cast<TCustomMaskEdit*>(sender);
  if (edit == nullptr) return;
  if (key == VK_RETURN) {
    if (!FComplete) {
      edit->SetText(CompleteNumber().ToUnicode());
      edit->SetModified(true);
    }
    // Checked only on a full account, so neither computed digit is a blank.
    if (GetAccountLength() == FLength && FCheckDigits != ComputeCheckDigits()) {
      const int answer =
          MessageBox(AnsiString("Dígito de control no correcto.\n\n¿Corregir?\n\n").ToUnicode(), u"Aviso",
                     MB_YESNO | MB_ICONEXCLAMATION);
      if (answer == IDYES) {
        FCheckDigits = ComputeCheckDigits();
        edit->SetText(GetAccount().ToUnicode());
        edit->SetModified(true);
      }
    }
    edit->SetSelStart(GetAccountLength());
    return;
  }
  // Other keys edit a copy of the whole account; the store callback cuts it back into parts before
  // showing it.
  AnsiString account = GetAccount();
  const auto store = [&](int cursor) {
    SetAccount(account);
    edit->SetText(GetAccount().ToUnicode());
    edit->SetModified(true);
    edit->SetSelStart(cursor);
  };
  // A handled key is cleared so the edit does not apply it as well.
  if (EditCodeKey(*edit, key, shift, account, FLength, store)) key = 0;
}
