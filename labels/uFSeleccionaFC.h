#pragma once
// The start-cell dialog: before a run on a sheet of several rows and columns
// the user picks the row and column of the first sheet at which the labels
// begin, with two spin edits or by a click on a small picture of the sheet
// (one panel per label position; the chosen one is lit).
//
// The caller builds the dialog with its page record, shows it modally, reads
// GetStartRow and GetStartColumn and deletes it. The results start at 0 and
// follow every change of either spin edit; the caller's record is never
// changed.

#include <QFrame>
#include <memory>
#include <vector>

#include "labels/EtiquetasLIB.h"
#include "platform/classes/TColor.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/TControlEvents.h"
#include "platform/ui/TDialogForm.h"

class QLabel;
class TAction;
class TActionList;
class TJvSpinEdit;
class TPaginaEtiqueta;
class TdxButton;

// A panel of the class library: a caption placed by its alignment, a hint,
// a colour, a soft bevel, click and double-click events, and the panels it
// owns in the order they were made (the lighting of the sheet relies on it).
class TStartCellPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TStartCellPanel(TStartCellPanel* owner = nullptr, QWidget* parent = nullptr);
  ~TStartCellPanel() override;

  UnicodeString Caption() const { return caption_; }
  void SetCaption(const UnicodeString& caption);
  UnicodeString Hint() const { return hint_; }
  void SetHint(const UnicodeString& hint);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // The colour of the caption (its font's colour).
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor color);
  // The soft bevel drawn inside the panel's edge (0: none).
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int width);

  // Panels owned by this one, in the order they were made.
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TStartCellPanel* Components(int index) const { return components_.at(static_cast<size_t>(index)); }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  // What a click does (OnClick with this panel as sender).
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Forget(TStartCellPanel* component);

  UnicodeString caption_;
  UnicodeString hint_;
  TColor color_ = colors::clBtnFace;
  TColor fontColor_ = colors::clBlack;
  int bevelWidth_ = 0;
  TStartCellPanel* owner_ = nullptr;
  std::vector<TStartCellPanel*> components_;
  bool pressed_ = false;
  // The release that ends a double click is no click of its own.
  bool afterDoubleClick_ = false;
};

class TFSeleccionaFC : public TDialogForm {
  Q_OBJECT
 public:
  // The colour of the lit cell, and of the dialog's captions.
  static constexpr TColor kLitColor = 12937777;
  // The sheet panel's size before the cells are built.
  static constexpr int kSheetWidth = 210;
  static constexpr int kSheetHeight = 300;

  // `owner`: the label window. `page`: the format's record, copied; without
  // one the sheet stays empty.
  TFSeleccionaFC(QWidget* owner, TPaginaEtiqueta* page);
  ~TFSeleccionaFC() override;

  int GetStartRow() const { return FChosenRow; }
  int GetStartColumn() const { return FChosenColumn; }

  // Published handlers.
  void acCancelarExecute(TAction* sender);
  void acAceptarExecute(TAction* sender);
  void FormClose(TCloseAction& action);
  void FormShow() override;
  void EFilaChange(QObject* sender);
  void CellPanelClick(QObject* sender);
  void CellPanelDblClick(QObject* sender);

  // One panel per label position on pnPagina, column by column.
  void BuildSheetGrid();
  // Lights the cell of the spin edits' values, and no other.
  void HighlightStartCell();

  // The cell panel of row `row` and column `column` (1-based); null when the sheet has none there.
  TStartCellPanel* CellPanel(int row, int column) const;

  // Fields.
  std::unique_ptr<TPaginaEtiqueta> FPageCopy;
  TPaginaEtiqueta* FCallerPage = nullptr;  // not owned
  int FChosenRow = 0;
  int FChosenColumn = 0;

  // Components.
  QFrame* pCabecera = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Titulo = nullptr;
  TStartCellPanel* pCuerpo = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  TJvSpinEdit* EFila = nullptr;
  TJvSpinEdit* EColumna = nullptr;
  TStartCellPanel* pnPagina = nullptr;
  QFrame* pPie = nullptr;
  TdxButton* btAceptar = nullptr;
  TdxButton* btCancelar = nullptr;
  TActionList* ActionList1 = nullptr;
  TAction* acAceptar = nullptr;
  TAction* acCancelar = nullptr;

 protected:
  void done(int result) override;

 private:
  void BuildForm();
  // The form's close: OnClose, then the modal result.
  void CloseWith(int result);

  bool closing_ = false;
};

// The start-cell dialog of the run in progress; null while there is none.
extern TFSeleccionaFC* FSeleccionaFC;
