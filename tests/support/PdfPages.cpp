#include "tests/support/PdfPages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>

int PdfPageCount(const std::filesystem::path& pdf) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
  if (!info.waitForFinished(60000) || info.exitStatus() != QProcess::NormalExit || info.exitCode() != 0)
    return -1;
  const QRegularExpressionMatch pages =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(QString::fromUtf8(info.readAllStandardOutput()));
  return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}
