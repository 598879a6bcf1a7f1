#pragma once
// The pieces of the label window's print run that live in units of their own.

class QWidget;
class TFImpresionEtiquetas;
class TInformes;
class TPaginaEtiqueta;

// Shows the start-cell dialog for `page` with `owner` as its owner; on OK
// puts the chosen cell in `row` and `column` and returns true.
bool AskStartCell(QWidget* owner, TPaginaEtiqueta* page, int& row, int& column);

// Runs the report job of the format loaded in `form` with `informes`: first
// the blank records of the previous run are taken from the head of the label
// data set, then as many are put there as the start cell needs (the engine
// fills a page column by column), and the job is released after the run.
// Without a report job it does nothing.
void RunLabelReport(TFImpresionEtiquetas& form, TInformes& informes);
