/*
 * Checks a label PDF against its records by running pdfinfo and pdftoppm and reading the result
 * back. CheckLabelSheets drives the checks. It compares the page count first. It then passes that
 * page's records to CheckCodes (bar codes scanned from each cell's pixels) and CheckTexts (words
 * placed by position), for page 1 and also the last page when there are more. Both map a slot to
 * its place on the sheet through the label_sheet constants: CellPixels in pixels at kDpi, and
 * SlotAt in millimetres. Each check collects failures in a Result and prints one PASS or FAIL line
 * through Report.
 */
#include "bench/labels_pdf/SheetCheck.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <cmath>
#include <cstdio>
#include <map>

#include "bench/labels_pdf/LabelSheet.h"
#include "tests/support/ExternalPrograms.h"
#include "tests/support/TempDir.h"

namespace {

using namespace label_sheet;
constexpr int kDpi = 300;

// Returns -1 when pdfinfo fails or prints no Pages line, and that value never matches an expected
// count.
int PageCount(const std::filesystem::path& pdf) {
  std::string info;
  if (RunProgram("pdfinfo", {QString::fromStdString(pdf.string())}, &info) != 0) return -1;
  const std::size_t at = info.find("\nPages:");
  // The 7 skips the seven characters of "\nPages:", and atoi then skips the spaces before the
  // number.
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 7);
}

// The slot (0 to 23, row by row) whose cell holds the point, -1 when none does.
int SlotAt(double xMm, double yMm) {
  // A point left of the sheet floors to -1, and one past the last column to kColumns, so both fall
  // into the -1 case below.
  const int column = static_cast<int>(std::floor(xMm / kWidthMm));
  const int row = static_cast<int>(std::floor((yMm - kTopMm) / kHeightMm));
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return -1;
  return row * kColumns + column;
}

QRect CellPixels(int slot) {
  // Pixels per millimetre at kDpi, so 25.4 mm becomes 300 pixels.
  const double k = kDpi / 25.4;
  const int column = slot % kColumns, row = slot / kColumns;
  // Left edge and width are rounded separately, so a cell's right edge can land one pixel off the
  // next cell's left edge.
  return QRect(static_cast<int>(std::lround(column * kWidthMm * k)),
               static_cast<int>(std::lround((kTopMm + row * kHeightMm) * k)),
               static_cast<int>(std::lround(kWidthMm * k)), static_cast<int>(std::lround(kHeightMm * k)));
}

struct Result {
  bool ok = true;
  // Each failure adds "; " and its text, which Report prints straight after the check's
  // description.
  std::string detail;  // the first few failures
  int failures = 0;    // cells that failed
  void Fail(const std::string& what) {
    ok = false;
    // Every failure is counted, but only the first three add their text.
    if (++failures <= 3) detail += "; " + what;
  }
};

void Report(const std::string& name, const Result& r, const std::string& what) {
  std::printf("%s %s: %s%s\n", r.ok ? "PASS" : "FAIL", name.c_str(), what.c_str(), r.detail.c_str());
}

// Each cell of the page scanned on its own holds its record's code, and no other.
Result CheckCodes(const std::filesystem::path& pdf, int page, const ArticleRecord* records, int count) {
  Result r;
  TempDir dir;
  const QString number = QString::number(page);
  QImage image;
  // -singlefile names the output page.png rather than numbering it, which is why the load below
  // looks for that name.
  if (RunProgram("pdftoppm", {"-r", QString::number(kDpi), "-gray", "-png", "-singlefile", "-f", number, "-l",
                              number, QString::fromStdString(pdf.string()),
                              QString::fromStdString((dir / "page").string())}) != 0 ||
      !image.load(QString::fromStdString((dir / "page.png").string()))) {
    r.Fail("pdftoppm could not draw the page");
    return r;
  }
  // slot counts from the first cell of this page, and records already points at that page's first
  // record.
  for (int slot = 0; slot < count; ++slot) {
    const std::string cell = (dir / ("cell" + std::to_string(slot) + ".png")).string();
    image.copy(CellPixels(slot)).save(QString::fromStdString(cell));
    const std::vector<std::string> codes = ScanImage(cell);
    const std::string want = "EAN-13:" + records[slot].ean;
    // Exactly one code, equal to the expected one, passes. A cell with no code, with a neighbour's
    // code as well, or with a wrong code fails.
    if (codes != std::vector<std::string>{want}) {
      std::string got;
      for (const std::string& c : codes) got += (got.empty() ? "" : " ") + c;
      r.Fail("cell " + std::to_string(slot + 1) + " wants " + want + ", reads [" + got + "]");
    }
  }
  return r;
}

// The words of each cell hold its record's code, name and price with " €".
Result CheckTexts(const std::vector<PdfWord>& words, const ArticleRecord* records, int count) {
  Result r;
  std::map<int, QString> cells;
  for (const PdfWord& w : words) {
    // A word belongs to the cell that holds its centre, and words outside every cell are dropped.
    const int slot = SlotAt((w.Left + w.Right) / 2, (w.Top + w.Bottom) / 2);
    if (slot < 0) continue;
    QString& text = cells[slot];
    if (!text.isEmpty()) text += u' ';
    text += QString::fromStdU16String(w.Text);
  }
  for (int slot = 0; slot < count; ++slot) {
    const ArticleRecord& record = records[slot];
    // operator[] gives an empty text for a cell with no words, so all three of its wants are
    // reported missing.
    const QString text = cells[slot];
    std::string missing;
    // Each want is a substring test on the words joined by single spaces, so a wrapped name passes
    // only if its words come out in reading order.
    for (const std::string& want : {record.codigo, record.nombre, record.precio + " €"}) {
      if (!text.contains(QString::fromStdString(want))) missing += " \"" + want + "\"";
    }
    if (!missing.empty())
      r.Fail("cell " + std::to_string(slot + 1) + " lacks" + missing + " in \"" +
             text.left(60).toStdString() + "\"");
  }
  return r;
}

}  // namespace

bool CheckLabelSheets(const std::string& name, const std::filesystem::path& pdf,
                      const std::vector<ArticleRecord>& records) {
  const int total = static_cast<int>(records.size());
  // Rounds up: if kPerPage were 24, 50 records would need 3 pages.
  const int wantPages = (total + kPerPage - 1) / kPerPage, pages = PageCount(pdf);
  Result count;
  if (pages != wantPages) count.Fail("pdfinfo reads " + std::to_string(pages));
  Report(name, count, std::to_string(wantPages) + " pages");
  bool ok = count.ok;
  const std::vector<std::vector<PdfWord>> words = PdfWords(pdf);
  // Only the first page and the last page are checked, and a single-page sheet is checked once.
  for (int page : wantPages > 1 ? std::vector<int>{1, wantPages} : std::vector<int>{1}) {
    // When the PDF is short, or pdfinfo failed, the pages it lacks are skipped, because the
    // page-count line has already failed.
    if (page > pages) break;
    // The last page can be partial: with 24 per page and 50 records, page 3 starts at record 48
    // and has 2 cells.
    const int first = (page - 1) * kPerPage, cells = std::min(kPerPage, total - first);
    const std::string where = "page " + std::to_string(page) + ", ";
    const Result codes = CheckCodes(pdf, page, records.data() + first, cells);
    Report(name, codes,
           where + std::to_string(cells - codes.failures) + "/" + std::to_string(cells) +
               " cells read back their own bar code");
    // A page that PdfWords did not return is checked against no words, so every one of its cells
    // fails.
    const Result texts =
        CheckTexts(page <= static_cast<int>(words.size()) ? words[page - 1] : std::vector<PdfWord>{},
                   records.data() + first, cells);
    Report(name, texts,
           where + std::to_string(cells - texts.failures) + "/" + std::to_string(cells) +
               " cells show their code, name and price €");
    ok = ok && codes.ok && texts.ok;
  }
  return ok;
}
