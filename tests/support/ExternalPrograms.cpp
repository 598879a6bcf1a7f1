/*
 * Runs the external readers through QProcess and turns their output into values for the tests.
 * RunProgram is the one place a process is started. ScanImage splits zbarimg's lines, and PdfWords
 * reads pdftotext's -bbox XHTML into words per page. PdfPageBarcodes renders one page to a PNG in
 * a temporary folder and scans it.
 */
#include "tests/support/ExternalPrograms.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include "tests/support/TempDir.h"

int RunProgram(const QString& program, const QStringList& args, std::string* out) {
  QProcess p;
  // Standard error is kept apart, so only standard output reaches out.
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(program, args);
  if (!p.waitForStarted(10000)) return -1;
  p.waitForFinished(120000);
  if (out != nullptr) *out = p.readAllStandardOutput().toStdString();
  // A crashed program gives -1, like one that never started.
  if (p.exitStatus() != QProcess::NormalExit) return -1;
  return p.exitCode();
}

bool HaveProgram(const QString& program) {
  return !QStandardPaths::findExecutable(program).isEmpty();
}

std::vector<std::string> ScanImage(const std::string& pngPath) {
  std::string out;
  RunProgram("zbarimg", {"-q", QString::fromStdString(pngPath)}, &out);
  std::vector<std::string> codes;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    // Empty lines give no code.
    if (end > start) codes.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return codes;
}

std::vector<std::vector<PdfWord>> PdfWords(const std::filesystem::path& pdf) {
  std::string html;
  if (RunProgram("pdftotext", {"-bbox", QString::fromStdString(pdf.string()), "-"}, &html) != 0) return {};
  // pdftotext gives points of 1/72 inch, so an xMin of 72 becomes 25.4 mm.
  constexpr double kMmPerPoint = 25.4 / 72;
  std::vector<std::vector<PdfWord>> pages;
  QXmlStreamReader xml(QByteArray::fromStdString(html));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"page") {
      pages.emplace_back();
    } else if (xml.name() == u"word" && !pages.empty()) {
      const QXmlStreamAttributes a = xml.attributes();
      PdfWord word;
      word.Left = a.value("xMin").toDouble() * kMmPerPoint;
      word.Top = a.value("yMin").toDouble() * kMmPerPoint;
      word.Right = a.value("xMax").toDouble() * kMmPerPoint;
      word.Bottom = a.value("yMax").toDouble() * kMmPerPoint;
      word.Text = xml.readElementText().toStdU16String();
      pages.back().push_back(word);
    }
  }
  return pages;
}

std::vector<std::string> PdfPageBarcodes(const std::filesystem::path& pdf, int page) {
  TempDir dir;
  const QString number = QString::number(page);
  // Giving the same page as first and last renders one page, and -singlefile names the file
  // page.png with no page number.
  if (RunProgram("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", "-f", number, "-l", number,
                              QString::fromStdString(pdf.string()),
                              QString::fromStdString((dir / "page").string())}) != 0)
    return {};
  return ScanImage((dir / "page.png").string());
}
