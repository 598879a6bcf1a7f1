#pragma once
// The layout designer "Detalle Etiqueta": a white panel pictures one label
// at 3.3 pixels per millimetre (plus 10); the list on the right holds every
// field of the label data set. The user drags fields and free texts onto the
// picture, moves them, and drags them off again to remove them. The report is
// touched only on OK: the detail band is then emptied and rebuilt from the
// labels on the picture, one data text per field, one text label per text.
//
// Every label the user sees and drags is a TDesignerLabel in automatic drag
// mode. Kinds, by name and Tag:
//   "LField_" + field                    list label (Tag = field index)
//   "LField_" + field + "_x_" + n ...    placed field label (Tag = field index)
//   "LTexto_" + n                        text label (Tag -1)
// A placed label's field is the text between "LField_" and the first "_x_".
//
// Created for one use with no owner, shown modally; it frees itself when it
// closes. The record it edits is the geometry dialog's working copy, whose
// report lives in the label report form.

#include <QFrame>
#include <QLabel>
#include <memory>

#include "labels/EtiquetasLIB.h"  // TCloseAction
#include "platform/classes/TFont.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TDialogForm.h"
#include "platform/ui/TDragEvents.h"

class QGroupBox;
class QScrollBar;
class TAction;
class TActionList;
class TBitBtn;
class TCustomEdit;
class TPaginaEtiqueta;
class TQRCustomBand;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

// The label of the designer: a caption in a font of the class library, a Tag,
// and the drag events of its kind. Its size follows its caption and font.
class TDesignerLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TDesignerLabel(QWidget* parent);

  // How a font of the class library shows on screen.
  static QFont ScreenFont(const TFont& font);

  UnicodeString Name() const;
  void SetName(const UnicodeString& name);
  UnicodeString Caption() const;
  void SetCaption(const UnicodeString& caption);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  int Left() const { return x(); }
  int Top() const { return y(); }
  void SetLeft(int left) { move(left, y()); }
  void SetTop(int top) { move(x(), top); }

 private:
  void Fit();
  TFont font_;
  int tag_ = 0;
};

// A plain panel of the form: a colour and the drag events it carries.
class TDesignerPanel : public QFrame {
  Q_OBJECT
 public:
  TDesignerPanel(QWidget* parent, const char* name);
  void SetColor(TColor color);
};

class TFDetalleEtiqueta : public TDialogForm {
  Q_OBJECT
 public:
  // `record` is not owned; it is the record being designed.
  TFDetalleEtiqueta(QWidget* owner, TPaginaEtiqueta* record);
  ~TFDetalleEtiqueta() override;

  // Published handlers.
  void FormShow() override;
  void acAceptarExecute(QObject* sender);
  void acCancelarExecute(QObject* sender);
  void FormCloseQuery(QObject* sender, bool& canClose);
  void FormClose(QObject* sender, TCloseAction& action);
  void bFuenteClick(QObject* sender);
  void ScrollBar1Scroll(QObject* sender, TScrollCode scrollCode, int& scrollPos);
  void ScrollBar2Scroll(QObject* sender, TScrollCode scrollCode, int& scrollPos);

  // Drag and drop.
  void PlacedLabelStartDrag(QObject* sender);
  void PlacedLabelDragOver(QObject* sender, QObject* source, int x, int y, TDragState state, bool& accept);
  void PlacedLabelDragDrop(QObject* sender, QObject* source, int x, int y);
  void PlacedLabelEndDrag(QObject* sender, QObject* target, int x, int y);
  void pEtiquetaDragOver(QObject* sender, QObject* source, int x, int y, TDragState state, bool& accept);
  void pEtiquetaDragDrop(QObject* sender, QObject* source, int x, int y);
  void pListaCamposDragOver(QObject* sender, QObject* source, int x, int y, TDragState state, bool& accept);
  void pListaCamposDragDrop(QObject* sender, QObject* source, int x, int y);
  void pCuerpoLeftDragOver(QObject* sender, QObject* source, int x, int y, TDragState state, bool& accept);
  void ETextoMouseDown(QObject* sender, TMouseButton button, TShiftState shift, int x, int y);

  // Components of the form.
  QFrame* pCabecera = nullptr;
  QLabel* Titulo = nullptr;
  QLabel* Image2 = nullptr;
  QFrame* pPie = nullptr;
  TBitBtn* bAceptar = nullptr;
  TBitBtn* bCancelar = nullptr;
  TDesignerPanel* pCuerpo = nullptr;
  TDesignerPanel* pCuerpoLeft = nullptr;
  TDesignerPanel* pEtiqueta = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  TDesignerPanel* pCuerpoRight = nullptr;
  TDesignerPanel* Panel2 = nullptr;
  TDesignerPanel* pListaCamposParent = nullptr;
  TDesignerPanel* pListaCampos = nullptr;
  QScrollBar* ScrollBar2 = nullptr;
  TDesignerPanel* Panel1 = nullptr;
  QGroupBox* gbTexto = nullptr;
  TCustomEdit* ETexto = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  TDesignerLabel* LFuente = nullptr;
  TBitBtn* bFuente = nullptr;
  TActionList* ActionList1 = nullptr;
  TAction* acAceptar = nullptr;
  TAction* acCancelar = nullptr;

  // Fields.
  std::unique_ptr<TFont> FListFont;
  TPaginaEtiqueta* FCallerPage = nullptr;  // not owned
  TQRCustomBand* FDetailBand = nullptr;    // not owned
  int FDragOffsetX = 0;
  int FDragOffsetY = 0;
  int FCounter = 0;
  bool FDataSetWasActive = false;

  // Width and height of the picture of a label of this size, in pixels.
  static int PicturePixels(double millimetres);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  // Places the aligned panels for a client area of width x height.
  void LayoutPanels(int width, int height);
  void SetFormSize(int width, int height);
  // What the form does once it has closed: the close query, then the close action.
  void Closed();
  // A new designer label with the four drag events, in automatic drag mode.
  TDesignerLabel* NewLabel(QWidget* parent);
  void ReadLayout();
  void RebuildDetailBand();
  void ReturnToFieldList(TDesignerLabel* label);
  void PlaceFieldCopy(TDesignerLabel* label);
  void DropOnPicture(TDesignerLabel* label);
  // Moves `label` into `area` (when it is not already there) at x, y of the area.
  void MoveInto(TDesignerLabel* label, QWidget* area, int x, int y);
  void TakeDragOffset(TDesignerLabel* label);
  void ShowFontCaption();

  QPoint FPressPoint;  // where the latest press in ETexto was, on the screen
};

// The designer being shown, or null.
extern TFDetalleEtiqueta* FDetalleEtiqueta;
