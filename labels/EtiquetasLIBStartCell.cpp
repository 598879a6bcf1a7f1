// The start-cell question of the print run, apart from the label report
// form's declarations.

#include <memory>

#include "labels/EtiquetasLIBRun.h"
#include "labels/uFSeleccionaFC.h"
#include "platform/ui/TApplicationServices.h"

bool AskStartCell(QWidget* owner, TPaginaEtiqueta* page, int& row, int& column) {
  // The caller deletes the dialog; the library-wide reference names it while
  // it is shown (its destructor clears it).
  auto dialog = std::make_unique<TFSeleccionaFC>(owner, page);
  FSeleccionaFC = dialog.get();
  const int result = dialog->ShowModal();
  const int chosenRow = dialog->GetStartRow();
  const int chosenColumn = dialog->GetStartColumn();
  dialog.reset();
  if (result != mrOk) return false;
  row = chosenRow;
  column = chosenColumn;
  return true;
}
