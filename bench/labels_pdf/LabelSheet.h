#pragma once
// The sheet of the label benchmark, as the format, the gLabels template and
// the floor lay it out: A4, 3 columns by 8 rows of 70 x 37 mm from 0.5 mm
// below the top edge, filled row by row; on each label the code, the price,
// the name word-wrapped and the EAN-13 bar code, in millimetres from the
// label's corner.

#include <QFont>
#include <QRectF>
#include <QString>

namespace label_sheet {

constexpr int kColumns = 3, kRows = 8, kPerPage = kColumns * kRows;
constexpr double kWidthMm = 70, kHeightMm = 37, kTopMm = 0.5;

struct Box {
  double left, top, width, height;
};
constexpr Box kCode{3, 2, 30, 4.5}, kPrice{33, 1.5, 34, 6}, kName{3, 7.5, 64, 8}, kBars{14, 16, 42, 19.5};

inline double CellLeft(int slot) {
  return (slot % kColumns) * kWidthMm;
}
inline double CellTop(int slot) {
  return kTopMm + (slot / kColumns) * kHeightMm;
}
// A box of the label in slot `slot` (0 to 23) in hundredths of a millimetre, as the floor draws.
inline QRectF Hundredths(int slot, const Box& b) {
  return QRectF((CellLeft(slot) + b.left) * 100, (CellTop(slot) + b.top) * 100, b.width * 100,
                b.height * 100);
}

// A font as the report engine makes it, sized in hundredths of a millimetre.
inline QFont Font(const char* family, double points, bool bold) {
  QFont f(QString::fromLatin1(family));
  f.setPixelSize(static_cast<int>(points * 2540 / 72 + 0.5));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferNoShaping);
  f.setKerning(false);
  return f;
}

}  // namespace label_sheet
