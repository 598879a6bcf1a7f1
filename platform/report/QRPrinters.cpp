#include "platform/report/QRPrinters.h"

#include <QDateTime>
#include <QPrinterInfo>
#include <QString>
#include <cstdlib>
#include <system_error>

#include "platform/report/QRPdfDocument.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/ShellFolders.h"

std::vector<UnicodeString> QRPrinters::Names() {
  std::vector<UnicodeString> names{kPdfPrinterName};
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdU16String());
  return names;
}

int QRPrinters::DefaultIndex() {
  const std::vector<UnicodeString> names = Names();
  const UnicodeString def = QPrinterInfo::defaultPrinterName().toStdU16String();
  for (size_t i = kPdfPrinterIndex + 1; i < names.size(); ++i) {
    if (names[i] == def) return static_cast<int>(i);
  }
  return kPdfPrinterIndex;
}

int QRPrinters::IndexOf(const UnicodeString& name) {
  if (name == kPdfPrinterName) return kPdfPrinterIndex;
  const std::vector<UnicodeString> names = Names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int QRPrinters::Resolve(int index) {
  if (index == kPdfPrinterIndex) return index;
  const int count = static_cast<int>(Names().size());
  return (index < 0 || index >= count) ? DefaultIndex() : index;
}

bool QRPrinters::IsPdfPrinter(int index) {
  return Resolve(index) == kPdfPrinterIndex;
}

UnicodeString QRPrinters::NameOf(int index) {
  const int resolved = Resolve(index);
  if (resolved == kPdfPrinterIndex) return kPdfPrinterName;
  const std::vector<UnicodeString> names = Names();
  // The list may have changed since Resolve read it.
  return resolved < static_cast<int>(names.size()) ? names[static_cast<size_t>(resolved)] : UnicodeString();
}

std::filesystem::path QRPrinters::PdfFolder() {
  if (const char* dir = std::getenv("PELLUCOR_PDF_DIR"); dir != nullptr && *dir != '\0') {
    return std::filesystem::path(dir);
  }
  // Without a documents folder (no home) there is none: printing to PDF then
  // fails rather than write below the current folder.
  const std::string docs = ShellFolders::Documents();
  return docs.empty() ? std::filesystem::path() : std::filesystem::path(docs) / "Pellucor PDF";
}

std::filesystem::path QRPrinters::NewPdfPath(const UnicodeString& title) {
  // The title comes from a format file: only letters, digits, blanks and a
  // few marks reach the file name, so it can never leave the folder.
  QString safe;
  for (QChar c : QString::fromStdU16String(title)) {
    if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_') safe += c;
  }
  safe = safe.trimmed().left(80);
  if (safe.isEmpty()) safe = QStringLiteral("Informe");
  const std::filesystem::path folder = PdfFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) {
    throw EFCreateError(u"Cannot create the PDF folder \"" + Utf8ToUnicode(folder.string()) + u"\"");
  }
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  for (int n = 1;; ++n) {
    QString name = safe + u' ' + stamp;
    if (n > 1) name += u'-' + QString::number(n);
    const std::filesystem::path p = folder / (name + QStringLiteral(".pdf")).toStdString();
    // A document still being written has taken its name too.
    if (!std::filesystem::exists(p, ec) && !std::filesystem::exists(QRPdfDocument::TemporaryPath(p), ec))
      return p;
  }
}
