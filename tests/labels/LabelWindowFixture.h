#pragma once
// The label window on a real database, for the tests of the window, its
// print run and the dialogs it opens: the labels folder in a temporary
// folder, a host table with a few articles, format files and the catalogue
// written as files, and helpers that answer the modal windows a handler opens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "labels/EtiquetasLIB.h"
#include "labels/TIniEtiquetas.h"
#include "labels/VistaPaths.h"
#include "labels/uFConfigEtiqueta.h"
#include "labels/uFDetalleEtiqueta.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TScriptedServices.h"
#include "tests/labels/LabelFormFixture.h"
#include "tests/support/FirebirdTestDb.h"
#include "tests/support/TempDir.h"
#include "tests/ui/support/QtTestApp.h"

// The host's rows: NUMBULTOS gives the number of labels of the generic fill.
inline std::vector<std::string> HostTableStatements(int rows) {
  std::vector<std::string> sql = {
      "create table filas (orden integer not null, articulo_ varchar(20), nombre varchar(40), "
      "codigo_ varchar(20), tarifa1 double precision, numbultos integer)"};
  for (int i = 1; i <= rows; ++i) {
    const std::string n = std::to_string(i);
    sql.push_back("insert into filas values (" + n + ", 'A-" + n + "', 'Artículo " + n + "', '84000000000" +
                  n + "', " + n + ".5, 1)");
  }
  return sql;
}

inline const char16_t* kHostSelect =
    u"select articulo_, nombre, codigo_, tarifa1, numbultos from filas order by orden";

// A format: its name in the catalogue, its file, what the file says.
inline FormatSpec SheetFormat(const std::u16string& title, int columns, double labelWidthMm,
                              double labelHeightMm) {
  FormatSpec spec;
  spec.title = title;
  spec.columns = columns;
  spec.bandWidth = labelWidthMm * 10;
  spec.bandHeight = labelHeightMm * 10;
  // The report's Hint is read back with the locale's decimal separator.
  spec.hint =
      QString::number(labelHeightMm).replace(u'.', QChar(FormatSettings().DecimalSeparator)).toStdU16String();
  spec.controls = {{"TQRDBText", "Nombre", 0, u"NOMBRE", u""}};
  return spec;
}

class LabelWindowTest {
 public:
  LabelWindowTest() {
    QtTestApp();
    EnsureGuiApp();
    std::filesystem::create_directories(LabelSandbox::LabelsFolder());
    std::filesystem::remove(LabelSandbox::LabelsFolder() / "etiquetas.ini");
    // A modal window that nobody answers fails the test instead of hanging it.
    QObject::connect(&watchdog_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal != nullptr && modal == lastModal_) {
        ADD_FAILURE() << "a modal " << modal->metaObject()->className() << " was left open";
        modal->close();
        modal = nullptr;
      }
      lastModal_ = modal;
    });
    watchdog_.start(3000);
  }
  virtual ~LabelWindowTest() = default;

  TIniEtiquetas& Catalogue() {
    if (!catalogue_)
      catalogue_ = std::make_unique<TIniEtiquetas>(TVistaPaths::Instance()->LabelsFilePath("etiquetas.ini"));
    return *catalogue_;
  }

  // Writes the format file and names it in the catalogue.
  void AddFormat(const std::string& name, const FormatSpec& spec) {
    const AnsiString ansiName(name.c_str());
    const AnsiString file = TIniEtiquetas::FormatFileName(ansiName);
    WriteTextFile(LabelSandbox::LabelsFolder() / file.ToUtf8(), FormatFileText(spec));
    Catalogue().WriteFormat(ansiName, file);
  }

  std::unique_ptr<TFEtiquetasLIB> MakeWindow(int mode = 1, const char16_t* sql = kHostSelect) {
    return std::make_unique<TFEtiquetasLIB>(nullptr, db.DatabaseName(), sql, mode);
  }

  // Runs `answer` on the next modal window that opens (polled for about ten
  // seconds); the window is rejected afterwards unless `answer` closed it.
  static void OnNextModal(std::function<void(QWidget&)> answer, int triesLeft = 2000) {
    QTimer::singleShot(5, qApp, [answer = std::move(answer), triesLeft]() mutable {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) {
        if (triesLeft > 0) OnNextModal(std::move(answer), triesLeft - 1);
        return;
      }
      answer(*modal);
      if (modal->isVisible()) modal->close();
    });
  }

  // `action` ("&Nueva" or "&Modificar") through the dialogs as a user goes:
  // `inDialog` in the geometry dialog, then "Detalle Etiqueta" with
  // `inDesigner`, and "Aceptar" in both.
  static void ThroughTheDialogs(TAction* action, const std::function<void(TFConfigEtiqueta&)>& inDialog,
                                const std::function<void(TFDetalleEtiqueta&)>& inDesigner) {
    const auto flushDeletes = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    bool designed = false;
    QTimer::singleShot(0, [&] {
      ASSERT_NE(FConfigEtiqueta, nullptr);
      TFConfigEtiqueta& d = *FConfigEtiqueta;
      ShowActive(&d);
      inDialog(d);
      QTimer::singleShot(0, [&] {
        ASSERT_NE(FDetalleEtiqueta, nullptr);
        TFDetalleEtiqueta& designer = *FDetalleEtiqueta;
        ShowActive(&designer);
        inDesigner(designer);
        designed = true;
        designer.acAceptar->Execute();
      });
      d.acDetalleEtiqueta->Execute();
      flushDeletes();
      ShowActive(&d);
      d.acAceptar->Execute();
    });
    action->Execute();
    flushDeletes();
    ASSERT_TRUE(designed);
  }

  // The class names of the modal windows a call opened (each closed at once).
  static std::vector<std::string> ModalsOpenedBy(const std::function<void()>& call) {
    std::vector<std::string> seen;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&seen] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) return;
      seen.push_back(modal->metaObject()->className());
      modal->close();
    });
    timer.start();
    call();
    timer.stop();
    return seen;
  }

  FirebirdTestDb db{HostTableStatements(3)};
  TScriptedServices services;

 private:
  std::unique_ptr<TIniEtiquetas> catalogue_;
  QTimer watchdog_;
  QWidget* lastModal_ = nullptr;
};
