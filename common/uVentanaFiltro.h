#pragma once
// The filter dialog: one row per filter definition with its caption and
// editors for the lower and upper bound, set up by the definition's kind.
// Enter and Esc move through the editors, End confirms; OK writes the entries
// back into the definitions, Cancel leaves them.

#include <QFrame>
#include <QLabel>
#include <memory>

#include "platform/rtl/AnsiString.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TDialogForm.h"

class TCuentaBancariaOLD;
class TCuentaContable;
class TFiltroDef;
struct TFiltroDefs;

class TFVentanaFiltro : public TDialogForm {
  Q_OBJECT
 public:
  explicit TFVentanaFiltro(QWidget* owner = nullptr);
  TFVentanaFiltro(TFiltroDefs* defs, QWidget* owner);
  ~TFVentanaFiltro() override;

  void SetTitle(const AnsiString& text);
  void SetupFilterEditor(QWidget* editor, const TFiltroDef& def);

  // Handlers of the editors.
  void NumericCodeEditKeyDown(QObject* sender, WORD& key, TShiftState shift);
  void BankAccountKeyDown(QObject* sender, WORD& key, TShiftState shift);
  void LedgerAccountKeyDown(QObject* sender, WORD& key, TShiftState shift);
  void NavigationKeyDown(QObject* sender, WORD& key, TShiftState shift);
  void BankAccountEnter(QObject* sender);
  void LedgerAccountEnter(QObject* sender);
  void FechaEditExit(QObject* sender);
  void BBAceptarClick(QObject* sender);

  void FormCreate();
  void FormDestroy();
  void FormShow() override;

  // Where the first row's editors stand, below the column headings.
  static constexpr int kFirstRowTop = 95;
  static constexpr int kRowPitch = 26;
  static constexpr int kCaptionOffset = 4;
  static constexpr int kEditorHeight = 21;

  // Components of the form.
  QLabel* LabelDescripcion = nullptr;
  QLabel* LabelValorInicial = nullptr;
  QLabel* LabelValorFinal = nullptr;
  QLabel* Image1 = nullptr;
  QFrame* Bevel1 = nullptr;
  TBitBtn* BBAceptar = nullptr;
  TBitBtn* BBCancelar = nullptr;

  TFiltroDefs* Defs() const { return FDefs; }
  QWidget* FirstEditor() const { return FFirstEditor; }
  TCuentaContable* LedgerAccount() const { return FLedgerAccount.get(); }
  TCuentaBancariaOLD* BankAccount() const { return FBankAccount.get(); }

 private:
  void BuildForm();
  void BuildRows();

  TFiltroDefs* FDefs = nullptr;
  QWidget* FFirstEditor = nullptr;
  std::unique_ptr<TCuentaContable> FLedgerAccount;
  std::unique_ptr<TCuentaBancariaOLD> FBankAccount;
};
