#pragma once
// The floor of the label benchmark: the labels of a CSV of article records
// drawn straight with Qt's PDF writer (QPainter::drawText) in a process of
// their own, with no database, no report and no layout: what a program that
// only draws these texts costs. The same sheet as the project's: A4, 3 x 8
// labels of 70 x 37 mm with the code, the price, the name word-wrapped and
// the EAN-13 bar code in the project's bar-code font.

// bench_labels_pdf --floor CSV PDF; 0 when the PDF was written.
int RunFloor(int argc, char** argv);
