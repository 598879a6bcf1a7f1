// How many rows of labels a length holds: rows that fill it exactly count,
// even when the arithmetic lost the last bits on the way, while a real
// overflow, however small a printer can show it, does not.
#include "platform/report/QRLabelSheet.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(QRLabelSheet, RowsThatFit) {
  const struct {
    const char* what;
    double length, height;
    int rows;
  } cases[] = {
      {"a whole number of rows", 277, 277.0 / 8, 8},
      // (297 - 2 x 15.15) / 38.1 is 6.999999999999999 in doubles.
      {"rows that fill the page, short by the last bit", 297 - 2 * 15.15, 38.1, 7},
      {"a height written with 15 digits, a hair too tall", 277, 39.5714285714286, 7},
      {"a thousandth of a millimetre too tall", 277, (277 + 0.001) / 7, 6},
      {"rows with room to spare", 277, 35, 7},
      {"a label taller than the page", 277, 300, 0},
      {"no height", 277, 0, 0},
      {"a negative height", 277, -5, 0},
      {"margins past the page", -3, 30, 0},
      {"no number", std::numeric_limits<double>::quiet_NaN(), 30, 0},
      {"more rows than an int holds", 1e12, 1e-3, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QRLabelSheet::RowsThatFit(Mm(c.length), Mm(c.height)), c.rows) << c.what;
}

TEST(QRLabelSheet, ABandFitsWhatRowsThatFitCounts) {
  // The engine asks band by band what the count gives at once.
  const double top = 15.15, length = 297 - 2 * top, height = 38.1;
  double y = top;
  int placed = 0;
  while (QRLabelSheet::Fits(Mm(top + length - y), Mm(height))) {
    y += height;
    ++placed;
  }
  EXPECT_EQ(placed, QRLabelSheet::RowsThatFit(Mm(length), Mm(height)));
  EXPECT_TRUE(QRLabelSheet::Fits(Mm(10), Mm(0)));
}

}  // namespace
