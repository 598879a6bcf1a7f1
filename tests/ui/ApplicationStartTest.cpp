// Qt's own windows in Spanish whatever the process locale, once the system's
// first window is about to open; a program that brought a Qt translation of
// its own keeps it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <clocale>

#include "platform/ui/TApplicationStart.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// A host's own translation of Qt: French buttons.
class HostTranslator : public QTranslator {
 public:
  // Answers only the Yes button of QPlatformTheme, with &Oui, and returns an empty string for
  // every other text, which leaves those texts to the other translators or the source.
  QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
    if (QLatin1String(context) == QLatin1String("QPlatformTheme") &&
        QLatin1String(source) == QLatin1String("&Yes"))
      return QStringLiteral("&Oui");
    return {};
  }
  bool isEmpty() const override { return false; }
};

QString YesButton() {
  // The button's text goes through the installed translators, so it shows which translation
  // answered.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmación"), QString(), QMessageBox::Yes);
  return box.button(QMessageBox::Yes)->text();
}

QStringList LabelTexts(QWidget& window) {
  QStringList texts;
  // findChildren searches recursively by default, so labels inside nested layouts' widgets are
  // included.
  for (QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

TEST(ApplicationStart, QtSpeaksSpanishWhateverTheLocaleAndAHostKeepsItsOwnTranslation) {
  // The process runs under an English locale.
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QtTestApp();

  {
    HostTranslator host;
    // Installed before PrepareWindows, so the host's translation is already in force when it runs.
    QCoreApplication::installTranslator(&host);
    TApplicationStart::PrepareWindows();
    EXPECT_EQ(YesButton(), QStringLiteral("&Oui")) << "the host's translation stays in force";
    // Removed inside the block, before host is destroyed at its end.
    QCoreApplication::removeTranslator(&host);
  }
  // The call made while the host's translator was in force left Qt without Spanish, and removing
  // the host does not bring it.
  EXPECT_FALSE(TApplicationStart::QtSpeaksSpanish());

  TApplicationStart::PrepareWindows();
  TApplicationStart::PrepareWindows();  // once is enough; again changes nothing
  // The message names the package to install when the Spanish Qt translation is absent.
  ASSERT_TRUE(TApplicationStart::QtSpeaksSpanish()) << "qtbase_es of qt6-translations-l10n is missing";

  // Four standard buttons, each checked below for its Spanish text.
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Aviso"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sí"));
  EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&No"));
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("Aceptar"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));

  QFontDialog fonts;
  EXPECT_EQ(fonts.windowTitle(), QStringLiteral("Seleccionar un tipo de letra"));
  const QStringList fontLabels = LabelTexts(fonts);
  EXPECT_TRUE(fontLabels.contains(QStringLiteral("&Tipo de letra"))) << fontLabels.join('|').toStdString();
  EXPECT_TRUE(fontLabels.contains(QStringLiteral("&Tamaño"))) << fontLabels.join('|').toStdString();

  QFileDialog files;
  // Qt's own dialog rather than the platform's, so its labels are QLabel children that can be
  // searched.
  files.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList fileLabels = LabelTexts(files);
  EXPECT_TRUE(fileLabels.contains(QStringLiteral("Ver en:"))) << fileLabels.join('|').toStdString();
  EXPECT_TRUE(fileLabels.contains(QStringLiteral("Ficheros de tipo:"))) << fileLabels.join('|').toStdString();
  // Save mode turns the accept button into Guardar.
  files.setAcceptMode(QFileDialog::AcceptSave);
  auto* buttons = files.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  QStringList buttonTexts;
  for (QAbstractButton* b : buttons->buttons()) buttonTexts << b->text();
  EXPECT_TRUE(buttonTexts.contains(QStringLiteral("&Guardar"))) << buttonTexts.join('|').toStdString();
}

}  // namespace
