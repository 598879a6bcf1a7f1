#pragma once
// The geometry dialog of a label format ("Configuración Etiqueta") and the
// label window's two actions that open it: a new format and a change to the
// selected one.

class TFEtiquetasLIB;

// The body of the label window's "&Nueva": a fresh record, the dialog, and on
// OK the catalogue entry and the format file.
void NewLabelFormat(TFEtiquetasLIB& window);
// The body of the label window's "&Modificar": the selected format read, the
// dialog, and on OK the format file written again.
void ModifyLabelFormat(TFEtiquetasLIB& window);
