// Word wrap of texts in their boxes: lines break at blanks and after a
// hyphen only, as the class library breaks them, so that a bar code (one word
// of glyphs) is never split across lines.

#include "platform/report/QRWordWrap.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <set>

#include "platform/report/QRPage.h"
#include "platform/report/QRPageOutput.h"
#include "platform/report/QRPageRenderer.h"
#include "tests/report/support/ReportTestApp.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(QRWordWrap, BreaksAtBlanksAndAfterAHyphenOnly) {
  EnsureReportTestApp();
  const QFontMetricsF fm(QRPageRenderer::MakeFont(QRFontSpec{u"DejaVu Sans", 10}));
  struct Case {
    const char* text;
    const char* widthOf;  // the line is as wide as this text
    const char* lines;    // joined by '\n'
  };
  const Case cases[] = {
      {"uno dos tres", "uno dos tres", "uno dos tres"},
      {"uno dos tres", "uno dos", "uno dos\ntres"},
      {"uno dos tres", "uno do", "uno\ndos\ntres"},
      // The blanks at a break are used up.
      {"uno    dos", "uno  ", "uno\ndos"},
      {"uno dos   ", "uno dos", "uno dos"},
      // Blanks that start a paragraph stay.
      {"  uno dos", "  uno dos", "  uno dos"},
      // After a hyphen, which stays on the line.
      {"bien-estar social", "bien-estar", "bien-estar\nsocial"},
      {"bien-estar", "bien-es", "bien-\nestar"},
      // Nowhere else: not after the marks where the platform's line breaking would.
      {"a|b!c/d%e?f}g", "a|b", "a|b!c/d%e?f}g"},
      {"uno a|b!c/d%e?f", "uno a|b", "uno\na|b!c/d%e?f"},
      // A word wider than the line keeps a line of its own.
      {"xx supercalifragilistico yy", "xx super", "xx\nsupercalifragilistico\nyy"},
      // The text's own line breaks stay, each paragraph wrapped alone.
      {"uno\r\ndos tres", "dos", "uno\ndos\ntres"},
      {"uno\n\ndos", "uno", "uno\n\ndos"},
      {"", "x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double width = fm.horizontalAdvance(QString::fromUtf8(c.widthOf)) + 0.01;
    EXPECT_EQ(QRWordWrap::Wrap(QString::fromUtf8(c.text), width, fm).toStdString(), c.lines);
  }
}

// A bar-code field a character narrower than its code prints the code on one
// line, clipped: only the quiet zone behind the end guard is lost, and the
// printed code still scans.
TEST(QRWordWrap, BarCodeFieldTooNarrowStillPrintsAWholeCode) {
  EnsureReportTestApp();
  if (!HaveProgram("pdftoppm") || !HaveProgram("zbarimg"))
    GTEST_SKIP() << "needs poppler-utils and zbar-tools";
  const QRFontSpec font{u"EAN-13 Half Height", 28};
  const QFontMetricsF fm(QRPageRenderer::MakeFont(font));
  const double k = QRPageRenderer::kUnitsPerMm;
  const std::u16string code = EanFontText("5901234123457");
  const double codeWidth = fm.horizontalAdvance(QString::fromStdU16String(code)) / k;
  const double digitWidth = fm.horizontalAdvance(QStringLiteral("5")) / k;
  struct Case {
    const char* what;
    double width;
  };
  const Case cases[] = {
      {"as wide as its code", codeWidth},
      {"one character too narrow", codeWidth - digitWidth},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QRPage page;
    page.Width = Mm(80);
    page.Height = Mm(30);
    QRTextItem t;
    t.Box = QRRectMm{Mm(5), Mm(5), Mm(c.width), Mm(fm.height() / k)};
    t.Text = code;
    t.Font = font;
    t.WordWrap = true;
    EXPECT_EQ(QRPageRenderer::DrawnText(t, fm).toStdU16String(), code);
    page.Items.push_back(t);
    QRPageOutput::WritePdf({page}, dir / "code.pdf");
    ASSERT_EQ(RunProgram("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile",
                                      QString::fromStdString((dir / "code.pdf").string()),
                                      QString::fromStdString((dir / "code").string())}),
              0);
    const auto codes = ScanImage((dir / "code.png").string());
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()), std::set<std::string>{"EAN-13:5901234123457"});
  }
}

}  // namespace
