// The text of a PDF the engine writes reads back as the letters it was made
// of: a search or a copy from the PDF finds the names as they were typed. Text
// shaping would put ligatures there instead ("graﬁto" with U+FB01).

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/QRPage.h"
#include "platform/report/QRPageOutput.h"
#include "tests/report/support/ReportTestApp.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(PdfText, ReadsBackAsTheLettersThatWereDrawn) {
  EnsureReportTestApp();
  if (!HaveProgram("pdftotext")) GTEST_SKIP() << "needs poppler-utils";
  struct Case {
    const char16_t* text;
    QRFontSpec font;
  };
  const std::vector<Case> cases{
      {u"Lápiz de grafito", {u"DejaVu Sans", 9}},
      {u"Suflé de queso", {u"DejaVu Sans", 9}},
      {u"Café office efficient", {u"DejaVu Sans", 12, true}},
      {u"Pañuelos affine 1.046,60 €", {u"DejaVu Serif", 10, false, true}},
      {u"fi fl ff ffi ffl", {u"DejaVu Sans", 13, true}},
  };
  QRPage page;
  for (size_t i = 0; i < cases.size(); ++i) {
    QRTextItem t;
    t.Box = QRRectMm{Mm(10), Mm(10 + 12.0 * static_cast<double>(i)), Mm(190), Mm(10)};
    t.Text = cases[i].text;
    t.Font = cases[i].font;
    page.Items.push_back(t);
  }
  TempDir dir;
  QRPageOutput::WritePdf({page}, dir / "texts.pdf");
  std::string text;
  ASSERT_EQ(RunProgram("pdftotext",
                       {"-enc", "UTF-8", QString::fromStdString((dir / "texts.pdf").string()), "-"}, &text),
            0);
  const QString read = QString::fromUtf8(text);
  for (const Case& c : cases) {
    EXPECT_TRUE(read.contains(QString::fromStdU16String(c.text)))
        << QString::fromStdU16String(c.text).toStdString() << " not in:\n"
        << text;
  }
  for (char16_t ligature = 0xFB00; ligature <= 0xFB06; ++ligature)
    EXPECT_FALSE(read.contains(QChar(ligature))) << "ligature U+" << std::hex << int(ligature) << " in:\n"
                                                 << text;
}

}  // namespace
