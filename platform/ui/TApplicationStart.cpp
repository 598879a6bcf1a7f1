#include "platform/ui/TApplicationStart.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "platform/report/QRFonts.h"

namespace {

// A text that every Qt translation renders: the Yes button of a message box.
const char* const kProbeContext = "QPlatformTheme";
const char* const kProbeText = "&Yes";

bool QtTranslated() {
  return QCoreApplication::translate(kProbeContext, kProbeText) != QLatin1String(kProbeText);
}

}  // namespace

void TApplicationStart::LoadQtTranslation() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  // Owned by the application: a new application (a host may make another)
  // loads it again.
  static QPointer<QTranslator> installed;
  if (!installed.isNull() || QtTranslated()) return;
  auto* translator = new QTranslator(app);
  if (!translator->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return;
  }
  installed = translator;
}

void TApplicationStart::PrepareWindows() {
  LoadQtTranslation();
  QRFonts::RegisterShippedFonts();
}

bool TApplicationStart::QtSpeaksSpanish() {
  return QCoreApplication::translate(kProbeContext, kProbeText) == QStringLiteral("&Sí");
}
