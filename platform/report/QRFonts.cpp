/*
 * Registers the two bar-code font files held in the Qt resources with QFontDatabase on the first
 * successful call and keeps their family names in function statics; later calls return the kept
 * list.
 */
#include "platform/report/QRFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include "platform/rtl/Exception.h"

// Q_INIT_RESOURCE must not be used inside a namespace, hence this file-scope helper.
static void InitFontResources() {
  Q_INIT_RESOURCE(QRFonts);
}

const std::vector<UnicodeString>& QRFonts::RegisterShippedFonts() {
  static std::vector<UnicodeString> families;
  static bool done = false;
  if (done) return families;
  if (QGuiApplication::instance() == nullptr) {
    throw Exception(u"Report fonts need a running application");
  }
  InitFontResources();
  for (const char* file : {":/report/fonts/EAN13HalfHeight.ttf", ":/report/fonts/EAN13.ttf"}) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    if (id < 0)
      throw Exception(u"Cannot register the report font " + QString::fromLatin1(file).toStdU16String());
    for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
      families.push_back(family.toStdU16String());
    }
  }
  done = true;
  return families;
}
