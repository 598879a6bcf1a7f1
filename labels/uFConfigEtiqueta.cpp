#include "labels/uFConfigEtiqueta.h"

void NewLabelFormat(TFEtiquetasLIB& /*window*/) {}

void ModifyLabelFormat(TFEtiquetasLIB& /*window*/) {}
