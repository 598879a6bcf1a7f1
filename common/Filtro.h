#pragma once
// Filter definitions: the fields a user may narrow a report by, one row of
// lower and upper bounds each in the filter dialog.

#include <memory>

#include "platform/classes/TPersistent.h"
#include "platform/classes/TStringList.h"
#include "platform/rtl/AnsiString.h"

// How a definition's value is entered and compared (TFiltroDef::FKind).
enum : unsigned char {
  fkNumericCode = 1,    // zero-padded numeric code of FMaxLength digits
  fkBankAccount = 2,    // 20-digit bank account code
  fkLedgerAccount = 3,  // 10-digit accounting account code
  fkDigits = 8,         // digits only, FMaxLength of them
  fkChoice = 9,         // one of the name=value lines of FChoices
  fkDate = 10,          // eight digits: day, month, year
};

class TFiltroDef : public TPersistent {
 public:
  TFiltroDef();
  TFiltroDef(AnsiString column, unsigned char kind, int maxLength, AnsiString caption, AnsiString from = {},
             AnsiString to = {}, AnsiString editMask = {});
  ~TFiltroDef() override;

  const char* ClassName() const override { return "TFiltroDef"; }

  AnsiString FColumn;  // enters the condition unchanged: it comes from the program, never from the user
  unsigned char FKind = 0;
  int FMaxLength = 0;
  AnsiString FCaption;
  AnsiString FFrom;
  AnsiString FTo;
  AnsiString FEditMask;
  std::unique_ptr<TStringList> FChoices;  // kind 9: "name=value" lines
};

// The definitions handed to the filter and its dialog, owned by the caller
// together with the definitions attached to Items.
struct TFiltroDefs {
  TFiltroDefs();
  ~TFiltroDefs();
  TFiltroDefs(const TFiltroDefs&) = delete;
  TFiltroDefs& operator=(const TFiltroDefs&) = delete;

  AnsiString Title;
  AnsiString OrderBy;
  std::unique_ptr<TStringList> Items;  // one line per row, the TFiltroDef attached

  int DefCount() const;
  // The definition of line `index`; nullptr for an object of another class.
  TFiltroDef* DefAt(int index) const;
  // Attaches `def` (not owned) as a new last line named after its column.
  void Add(TFiltroDef* def);
};
