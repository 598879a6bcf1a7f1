/*
 * Reads PDF files through external tools. PdfPageCount takes the number from pdfinfo's Pages line;
 * PdfPageCodes renders one page as a gray PNG in a temporary folder with pdftoppm and returns
 * zbarimg's output lines.
 */
#include "tests/support/PdfPages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "tests/support/TempDir.h"

namespace {

// The program's standard output; empty when it does not run to a good end.
QString Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  // A run that times out after two minutes or crashes gives an empty string, which yields -1 or no
  // codes; the exit code itself is not checked.
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

int PdfPageCount(const std::filesystem::path& pdf) {
  // Multiline mode lets ^ match at the start of any line of pdfinfo's output.
  const QRegularExpressionMatch pages =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(Run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())}));
  return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

std::vector<std::string> PdfPageCodes(const std::filesystem::path& pdf, int page) {
  TempDir dir;
  const QString number = QString::number(page);
  // -singlefile makes pdftoppm write dir/page.png without a page suffix, and the equal -f and -l
  // values pick the one page.
  Run(QStringLiteral("pdftoppm"), {"-r", "300", "-gray", "-png", "-singlefile", "-f", number, "-l", number,
                                   QString::fromStdString(pdf.string()),
                                   QString::fromStdString((dir / "page").string())});
  std::vector<std::string> codes;
  const QString found = Run(QStringLiteral("zbarimg"), {"-q", QString::fromStdString((dir / "page.png").string())});
  // Empty lines are skipped, and trimming removes stray carriage returns and spaces.
  for (const QString& line : found.split(u'\n', Qt::SkipEmptyParts)) codes.push_back(line.trimmed().toStdString());
  return codes;
}
