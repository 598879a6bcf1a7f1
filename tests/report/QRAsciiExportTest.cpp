// The text export: page texts on a character grid, in the ANSI code page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/TQRAsciiExportFilter.h"
#include "platform/report/TQRPrinter.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TempDir.h"

namespace {

// A text whose box starts at grid cell (col, row), `cols` characters wide.
QRTextItem At(int col, int row, UnicodeString text, int cols = 20, QRHAlign align = QRHAlign::Left) {
  // The box is built from grid cells times the filter's cell size, so PageLines can map it back to
  // column col and row row. For example, At(2, 0, ...) lands on column 2 of the first line. The
  // width is `cols` cells, and the height is a fixed 4 mm.
  QRTextItem t;
  t.Box =
      QRRectMm{Mm(col * TQRAsciiExportFilter::kCharWidthMm), Mm(row * TQRAsciiExportFilter::kLineHeightMm),
               Mm(cols * TQRAsciiExportFilter::kCharWidthMm), Mm(4)};
  t.Text = std::move(text);
  t.HAlign = align;
  return t;
}

// A shape item always follows the texts, so every case also checks that a non-text item adds
// nothing to the lines.
QRPage PageOf(std::vector<QRTextItem> texts) {
  QRPage p;
  for (auto& t : texts) p.Items.push_back(std::move(t));
  QRShapeItem s;  // shapes leave no trace in text
  p.Items.push_back(s);
  return p;
}

TEST(QRAsciiExport, TextsLandOnTheirGridCells) {
  struct Case {
    const char* name;
    std::vector<QRTextItem> texts;
    std::vector<UnicodeString> lines;
  };
  // Worked cases: right-aligned "12,50" in 10 cells gets 10 - 5 = 5 leading spaces, and centred
  // "ab" in 10 cells gets (10 - 2) / 2 = 4. "Jamón ibérico" takes columns 0 to 12, so the text
  // placed at column 5 moves past it and starts at 14 after one space. A page whose only text is
  // empty yields no lines at all, not even a blank one.
  const std::vector<Case> cases{
      {"placed", {At(2, 0, u"abc"), At(0, 2, u"x")}, {u"  abc", u"", u"x"}},
      {"right aligned", {At(0, 0, u"12,50", 10, QRHAlign::Right)}, {u"     12,50"}},
      {"centred", {At(0, 0, u"ab", 10, QRHAlign::Center)}, {u"    ab"}},
      {"several lines", {At(1, 1, u"one\ntwo")}, {u"", u" one", u" two"}},
      {"same row, sorted by column", {At(10, 0, u"right"), At(0, 0, u"left")}, {u"left      right"}},
      // A text that would run into its neighbour is moved right, never cut.
      {"overlap kept", {At(0, 0, u"Jamón ibérico"), At(5, 0, u"12,50")}, {u"Jamón ibérico 12,50"}},
      {"empty texts skipped", {At(3, 0, u"")}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TQRAsciiExportFilter::PageLines(PageOf(c.texts)), c.lines) << c.name;
  }
}

TEST(QRAsciiExport, FileIsAnsiWithCrLfAndFormFeedsBetweenPages) {
  TempDir dir;
  TQRPrinter printer;
  printer.BeginDoc();
  printer.AddPage(PageOf({At(0, 0, u"Página 1 €")}));
  printer.AddPage(PageOf({At(0, 0, u"Página 2")}));
  printer.EndDoc();
  const auto path = dir / "etiquetas.txt";
  TQRAsciiExportFilter filter(Utf8ToUnicode(path.string()));
  printer.ExportToFilter(&filter);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  // Each line ends with CR LF, and a form feed opens each page after the first; the last page ends
  // with no form feed. The letters are written as single bytes of the code page.
  EXPECT_EQ(s.str(), std::string("P\xE1gina 1 \x80\r\n\fP\xE1gina 2\r\n"));
}

TEST(QRAsciiExport, UnwritableFileIsACreateError) {
  TempDir dir;
  // The "missing" directory is never created, so the file cannot be opened and ExportPages must
  // raise EFCreateError rather than fail silently.
  TQRAsciiExportFilter filter(Utf8ToUnicode((dir / "missing" / "x.txt").string()));
  EXPECT_THROW(filter.ExportPages({PageOf({At(0, 0, u"a")})}), EFCreateError);
}

class QRAsciiExportFault : public ::testing::TestWithParam<SaveFault> {};

TEST_P(QRAsciiExportFault, IsACreateErrorAndKeepsTheOldFile) {
  TempDir dir;
  const auto path = dir / "etiquetas.txt";
  TQRPrinter printer;
  printer.BeginDoc();
  printer.AddPage(PageOf({At(0, 0, u"Una página que no cabe en ningún sitio")}));
  printer.EndDoc();
  // SaveUnder runs the export under the fault, with "old export\r\n" given as the path's earlier
  // content. RaisedBy turns whatever the export throws into the outcome that ExpectRefusedAndKept
  // checks. A fault that cannot be set up here comes back as a skip reason instead.
  const SaveFaultOutcome o = SaveUnder(GetParam(), path, "old export\r\n", [&] {
    return RaisedBy([&] {
      TQRAsciiExportFilter filter(Utf8ToUnicode(path.string()));
      printer.ExportToFilter(&filter);
    });
  });
  if (!o.skipped.empty()) GTEST_SKIP() << o.skipped;
  ExpectRefusedAndKept(o, "EFCreateError: Cannot create file");
}

INSTANTIATE_TEST_SUITE_P(EveryFault, QRAsciiExportFault, ::testing::ValuesIn(kSaveFaults), SaveFaultTestName);

}  // namespace
