// The shipped EAN fonts: registered under the family names formats use, made
// from the generator in the tree, and drawing bars that a scanner reads back
// from a PDF.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/report/QRFonts.h"
#include "platform/report/QRPage.h"
#include "platform/report/QRPageOutput.h"
#include "platform/report/QRPageRenderer.h"
#include "tests/report/support/ReportTestApp.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path SourceDir() {
  return fs::path(TEST_SOURCE_DIR).parent_path().parent_path();
}

class BarcodeFont : public ::testing::Test {
 protected:
  void SetUp() override { EnsureReportTestApp(); }
};

TEST_F(BarcodeFont, RegistersTheFamiliesFormatsName) {
  const auto& families = QRFonts::RegisterShippedFonts();
  for (const char16_t* family : {u"EAN-13 Half Height", u"EAN-13"}) {
    EXPECT_NE(std::find(families.begin(), families.end(), family), families.end());
    const QFont f = QRPageRenderer::MakeFont(QRFontSpec{family, 24});
    EXPECT_EQ(QFontInfo(f).family(), QString::fromStdU16String(family));
  }
}

TEST_F(BarcodeFont, EveryCodeOfTheGlyphTableHasItsGlyph) {
  QRFonts::RegisterShippedFonts();
  QRawFont raw = QRawFont::fromFont(QRPageRenderer::MakeFont(QRFontSpec{u"EAN-13 Half Height", 24}));
  ASSERT_TRUE(raw.isValid());
  std::vector<char16_t> codes{u'|'};
  for (char16_t base : {0x21, 0x60, 0x30, 0x40, 0x50, 0x70}) {
    for (int d = 0; d < 10; ++d) codes.push_back(char16_t(base + d));
  }
  for (char16_t c : codes) EXPECT_TRUE(raw.supportsCharacter(QChar(c))) << std::hex << int(c);
  // Glyph widths in modules: a left or right digit is 7, the centre guard 5;
  // a full EAN-13 is wider than its 95 modules by the quiet zones only.
  const auto advance = [&](char16_t c) {
    const auto idx = raw.glyphIndexesForString(QString(QChar(c)));
    return raw.advancesForGlyphIndexes(idx).front().x();
  };
  EXPECT_NEAR(advance(u'|') / advance(u'5'), 5.0 / 7.0, 1e-3);
  EXPECT_DOUBLE_EQ(advance(u'5'), advance(0x45));
  EXPECT_DOUBLE_EQ(advance(0x45), advance(0x55));
}

// Formats made for the usual EAN fonts give a 28-point bar-code field a box
// of about 40 x 10.6 mm: the whole symbol must fit in it, at its nominal size.
TEST_F(BarcodeFont, TwentyEightPointsIsTheNominalSizeAndFitsTheUsualField) {
  QRFonts::RegisterShippedFonts();
  const QFontMetricsF fm(QRPageRenderer::MakeFont(QRFontSpec{u"EAN-13 Half Height", 28}));
  const double k = QRPageRenderer::kUnitsPerMm;
  const double width = fm.horizontalAdvance(QString::fromStdU16String(EanFontText("5901234123457"))) / k;
  EXPECT_NEAR(width, 113 * 0.33, 0.6);  // 95 modules and the quiet zones, 0.33 mm each
  EXPECT_LE(width, 39.7);
  EXPECT_LE(fm.height() / k, 10.6);
}

TEST_F(BarcodeFont, ShippedFontsAreWhatTheGeneratorMakes) {
  const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  TempDir dir;
  const fs::path script = SourceDir() / "tools/barcodefont/make_ean_font.py";
  ASSERT_EQ(RunProgram(python, {QString::fromStdString(script.string()),
                                QString::fromStdString(dir.Path().string())}),
            0)
      << "the generator needs python3 with fontTools";
  for (const char* name : {"EAN13HalfHeight.ttf", "EAN13.ttf"}) {
    EXPECT_EQ(ReadAll(dir / name), ReadAll(SourceDir() / "fonts" / name))
        << name << " differs from the generator's";
  }
}

std::set<std::string> Scan(const fs::path& png) {
  const auto codes = ScanImage(png.string());
  return {codes.begin(), codes.end()};
}

TEST_F(BarcodeFont, CodesPrintedToPdfScanBack) {
  if (!HaveProgram("pdftoppm") || !HaveProgram("zbarimg"))
    GTEST_SKIP() << "needs poppler-utils and zbar-tools";
  struct Case {
    std::string digits;
    const char16_t* family;
    double sizePt;
    std::set<std::string> expect;  // what the scanner may answer (UPC-A reads as EAN-13 or UPC-A)
  };
  const std::vector<Case> cases{
      {"5901234123457", u"EAN-13 Half Height", 28, {"EAN-13:5901234123457"}},
      {"8412345000010", u"EAN-13 Half Height", 20, {"EAN-13:8412345000010"}},
      {"036000291452", u"EAN-13 Half Height", 28, {"EAN-13:0036000291452", "UPC-A:036000291452"}},
      {"96385074", u"EAN-13 Half Height", 28, {"EAN-8:96385074"}},
      {"4006381333931", u"EAN-13", 24, {"EAN-13:4006381333931"}},
  };
  TempDir dir;
  QRPage page;
  // One code per row, well apart, so each scans on its own strip too.
  for (size_t i = 0; i < cases.size(); ++i) {
    QRTextItem t;
    t.Box = QRRectMm{Mm(20), Mm(15 + 50.0 * static_cast<double>(i)), Mm(150), Mm(35)};
    t.Text = EanFontText(cases[i].digits);
    t.Font = QRFontSpec{cases[i].family, cases[i].sizePt};
    page.Items.push_back(t);
  }
  const fs::path pdf = dir / "codes.pdf";
  QRPageOutput::WritePdf({page}, pdf);
  ASSERT_EQ(RunProgram("pdftoppm",
                       {"-r", "300", "-gray", "-png", "-singlefile", QString::fromStdString(pdf.string()),
                        QString::fromStdString((dir / "codes").string())}),
            0);
  const std::set<std::string> found = Scan(dir / "codes.png");
  for (const Case& c : cases) {
    const bool hit =
        std::any_of(c.expect.begin(), c.expect.end(), [&](const std::string& e) { return found.count(e); });
    EXPECT_TRUE(hit) << c.digits << " not read back; scanner found " << found.size() << " codes";
  }
  EXPECT_EQ(found.size(), cases.size());
}

TEST_F(BarcodeFont, PreviewImageScansToo) {
  if (!HaveProgram("zbarimg")) GTEST_SKIP() << "needs zbar-tools";
  QRPage page;
  page.Width = Mm(80);
  page.Height = Mm(40);
  QRTextItem t;
  t.Box = QRRectMm{Mm(5), Mm(5), Mm(70), Mm(30)};
  t.Text = EanFontText("5901234123457");
  t.Font = QRFontSpec{u"EAN-13 Half Height", 28};
  page.Items.push_back(t);
  TempDir dir;
  ASSERT_TRUE(QRPageOutput::RenderImage(page, 200).save(QString::fromStdString((dir / "p.png").string())));
  EXPECT_EQ(Scan(dir / "p.png"), std::set<std::string>{"EAN-13:5901234123457"});
}

}  // namespace
