/*
 * Lays each page's texts onto a character grid, then encodes the pages and joins them for the
 * file. PageLines turns each text item into positioned pieces, one per line, sorts them by row and
 * column, and pastes them into row strings. ExportText converts each row to the ANSI code page,
 * ends it with CR LF, and puts a form feed between pages. ExportPages writes the result in one go.
 */
#include "platform/report/TQRAsciiExportFilter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"

namespace {

// CRs are dropped and each tab becomes one blank. There is always at least one line, so "a\r\nb\n"
// gives "a", "b" and "".
std::vector<UnicodeString> SplitLines(const UnicodeString& text) {
  std::vector<UnicodeString> out;
  UnicodeString line;
  for (char16_t c : text) {
    if (c == u'\r') continue;
    if (c == u'\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += (c == u'\t') ? u' ' : c;
    }
  }
  out.push_back(line);
  return out;
}

// Rounds to the nearest cell, with halves going up, and never returns less than 0. For example,
// 3.81 mm at 2.54 gives 1.5 + 0.5, which is cell 2.
int Cell(double mm, double step) {
  return std::max(0, static_cast<int>(std::floor(mm / step + 0.5)));
}

}  // namespace

std::vector<UnicodeString> TQRAsciiExportFilter::PageLines(const QRPage& page) {
  struct Piece {
    int Row;
    int Col;
    UnicodeString Text;
  };
  std::vector<Piece> pieces;
  for (const QRTextItem* t : page.Texts()) {
    const int boxCols = std::max(1, static_cast<int>(std::floor(t->Box.Width.Value / kCharWidthMm + 0.5)));
    const int left = Cell(t->Box.Left.Value, kCharWidthMm);
    int row = Cell(t->Box.Top.Value, kLineHeightMm);
    for (const UnicodeString& line : SplitLines(t->Text)) {
      int col = left;
      const int len = static_cast<int>(line.size());
      // Right alignment ends the line at the box's last column. A 20 mm box is 8 columns wide, so
      // a 3-character line with left 4 starts at column 9. Lines wider than the box are clamped to
      // column 0.
      if (t->HAlign == QRHAlign::Right) col = std::max(0, left + boxCols - len);
      if (t->HAlign == QRHAlign::Center) col = std::max(0, left + (boxCols - len) / 2);
      if (!line.empty()) pieces.push_back(Piece{row, col, line});
      ++row;
    }
  }
  // Left to right within a row, so a text that would cover its neighbour is
  // moved right instead: nothing of the page is lost.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col;
  });
  std::vector<UnicodeString> lines;
  for (const Piece& p : pieces) {
    if (static_cast<int>(lines.size()) <= p.Row) lines.resize(static_cast<size_t>(p.Row) + 1);
    UnicodeString& line = lines[static_cast<size_t>(p.Row)];
    size_t col = static_cast<size_t>(p.Col);
    // A piece that starts inside the row's text, or right at its end, is pushed to one past that
    // end, which keeps one blank between the pieces. For example, after "abc", a piece at column 2
    // goes to column 4.
    if (!line.empty() && col < line.size() + 1) col = line.size() + 1;
    if (line.size() < col) line.resize(col, u' ');
    line += p.Text;
  }
  for (UnicodeString& line : lines) {
    while (!line.empty() && line.back() == u' ') line.pop_back();
  }
  return lines;
}

std::string TQRAsciiExportFilter::ExportText(const std::vector<QRPage>& pages) {
  std::string out;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) out += '\f';
    for (const UnicodeString& line : PageLines(pages[i])) {
      out += UnicodeToAnsi(line);
      out += "\r\n";
    }
  }
  return out;
}

void TQRAsciiExportFilter::ExportPages(const std::vector<QRPage>& pages) {
  // The old file stays until the new one is complete; a read-only one stays as it is.
  WriteFileAtomic(FileName(), ExportText(pages), {.refuseReadOnly = true, .tempSuffix = ".part"});
}
