#pragma once
// A Spanish 20-digit bank account code (CCC): bank, branch, check digits and
// number, its check digits, and a key-by-key editor for a read-only mask edit
// that offers to correct wrong check digits on Enter.

#include <QObject>

#include "platform/rtl/AnsiString.h"
#include "platform/ui/Keys.h"

class TCuentaBancariaOLD {
 public:
  TCuentaBancariaOLD();
  ~TCuentaBancariaOLD();
  TCuentaBancariaOLD(const TCuentaBancariaOLD&) = delete;
  TCuentaBancariaOLD& operator=(const TCuentaBancariaOLD&) = delete;

  void Clear();
  void SetAccount(AnsiString text);
  AnsiString GetAccount() const;
  int GetAccountLength() const;
  // Pads a short number with leading zeros once bank, branch and check digits
  // are all there; stores and returns the account.
  AnsiString CompleteNumber();
  // The two check digits the parts call for; a blank stands for a part that is empty.
  AnsiString ComputeCheckDigits() const;
  // Key-down handler of the edit `sender` (a mask edit).
  void AccountKeyDown(QObject* sender, WORD& key, TShiftState shift);

  const AnsiString& Text() const { return FText; }
  const AnsiString& Bank() const { return FBank; }
  const AnsiString& Branch() const { return FBranch; }
  const AnsiString& CheckDigits() const { return FCheckDigits; }
  const AnsiString& Number() const { return FNumber; }
  bool Complete() const { return FComplete; }

 private:
  AnsiString FText;
  AnsiString FBank;
  AnsiString FBranch;
  AnsiString FCheckDigits;
  AnsiString FNumber;
  int FLength = 20;
  bool FComplete = false;
};
